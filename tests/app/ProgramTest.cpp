// The program's own wiring of the outside world: the windows and the game's pauses read one
// clock, so a press that arrives just after a pause is known as made during it.
#include "app/Program.h"
#include "engine/State.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Form.h"
#include "platform/ui/LinePrompt.h"
#include "platform/ui/qt/QtBinding.h"
#include "tests/support/QtApp.h"

#include <gtest/gtest.h>

#include <vector>

namespace ui = platform::ui;

TEST(ProgramWiring, TheWindowsKnowAPressMadeDuringOneOfTheGamesPauses) {
    testing_support::qtApp();
    {
        app::Program program;
        ui::Desktop& desktop = ui::Desktop::instance();
        ASSERT_NE(desktop.clock(), nullptr) << "the windows have no clock";
        EXPECT_EQ(desktop.clock(), engine::state().services.clock);
        EXPECT_EQ(desktop.viewHost(), &program.binding());
        EXPECT_NE(engine::state().services.dialogs, nullptr);
        EXPECT_NE(ui::linePrompt(), nullptr);

        // A flick across a narrow bar is walked, and the bar hears the tile pass; but a flick
        // whose press comes in just as one of the game's pauses ends was made during the pause:
        // its motions arrive squeezed into one, and nothing between hears of it.
        ui::Form f("f");
        ui::Label bar{"bar"};
        ui::Image tile{"tile"};
        bar.Move(600, 0, 150, 3000);
        tile.Move(0, 0, 480, 480);
        tile.DragMode = ui::vbAutomatic;
        f.add(bar);
        f.add(tile);
        int heard = 0;
        bar.onDragOver = [&](ui::Control&, float, float, int) { ++heard; };
        f.load();
        f.drag().press(240, 240);
        f.drag().move(1500, 240);
        f.drag().release(1500, 240);
        EXPECT_EQ(heard, 2);
        engine::state().services.clock->busyWaitEnded();
        f.drag().press(240, 240);
        f.drag().move(1500, 240);
        f.drag().release(1500, 240);
        EXPECT_EQ(heard, 2) << "the press right after the pause was taken for a new one";
        f.Unload();
    }
    // Gone with the program: nothing points at what it made.
    EXPECT_EQ(ui::Desktop::instance().clock(), nullptr);
    EXPECT_EQ(ui::Desktop::instance().viewHost(), nullptr);
    EXPECT_EQ(engine::state().services.clock, nullptr);
}
