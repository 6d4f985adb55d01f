// The profile editor on a screen (the offscreen platform), with the real message boxes: a box that
// follows another one in the same handler opens over the editor, not over the main window, which
// the window manager would bring up over the editor with it.
#include "platform/ui/qt/QtBinding.h"
#include "platform/ui/qt/QtDialogs.h"
#include "tests/shell/ShellScene.h"
#include "tests/support/BoxAnswerer.h"
#include "tests/support/QtApp.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace shelltest;

void settle() {
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
}

// The caption of the window a box opened over.
std::string over(const testing_support::BoxAnswerer::Seen& box) {
    return box.owner ? box.owner->windowTitle().toStdString() : "(no window)";
}

// Amy, who has a password, is logged on; her profile editor is open over the main window.
struct EditorOnScreen {
    bool app = (testing_support::qtApp(), true);
    ShellScene scene;
    platform::ui::qt::QtBinding binding;
    platform::ui::qt::QtDialogs dialogs{binding};

    EditorOnScreen() {
        scene.writePlayers({ShellScene::profile("Amy", "secret"), ShellScene::profile("Computer")});
        engine::state().UserName = "Amy";
        engine::state().services.dialogs = &dialogs;
        window::main().Show();
        settle();
        shell::settings().Show();
        settle();
    }
    ~EditorOnScreen() { engine::state().services.dialogs = &scene.doubles.dialogs; }

    QWidget* editor() { return binding.widgetOf(shell::settings()); }
    // The player clicks into the editor, then on "Delete this profile".
    void clickDelete() {
        editor()->activateWindow();
        settle();
        ASSERT_EQ(QApplication::activeWindow(), editor());
        qobject_cast<QPushButton*>(binding.widgetOf(shell::settings().Command3))->click();
        settle();
    }
};

} // namespace

TEST(SettingsScreen, ThePasswordBoxAfterTheDeleteQuestionOpensOverTheEditorAndALaterBoxOverTheMainWindow) {
    EditorOnScreen s;
    testing_support::BoxAnswerer answers;
    s.clickDelete();
    shell::settings().Text5.Text = "secrex";
    s.clickDelete();
    const auto& seen = answers.seen();
    ASSERT_EQ(seen.size(), 4u);
    const std::string titles[4] = {"Delete User?", "Need Password!", "Delete User?", "Password Incorrect"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(seen[i].title.toStdString(), titles[i]);
        EXPECT_EQ(over(seen[i]), "Tessarine - Settings") << titles[i];
    }
    ASSERT_NE(shell::settingsIfLoaded(), nullptr);

    // Offscreen no window gets the focus back after a box, and none is given it here: a box the
    // poll shows from its timer opens over the main window, not over the editor last in use.
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    QTimer::singleShot(0, [&s] {
        s.dialogs.msgBox("Your opponent has left the game.", platform::vbOKOnly, "Opponent Quit");
    });
    settle();
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[4].title.toStdString(), "Opponent Quit");
    EXPECT_EQ(over(seen[4]), "Tessarine v1.1 - Amy Logged On");
}
