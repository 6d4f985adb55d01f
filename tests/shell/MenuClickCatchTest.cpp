// The click meant for the Menu button, by itself: what the pointer does on the strip and on the
// game window after pointing at Menu opened the strip, and which presses run.
#include "shell/MenuClickCatch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

namespace ui = platform::ui;
using Type = ui::PointerEvent::Type;

// Menu's place on the screen, in twips, a point inside it, one on the strip beside it and one on
// the board below the strip.
const ui::Rect MenuPlace{1500, 300, 2000, 600};
// The In point lies inside MenuPlace, while the Beside and Board points lie outside it; the
// asserts at the start of the test check this.
constexpr int InX = 2000, InY = 500;
constexpr int BesideX = 6000, BesideY = 500;
constexpr int BoardX = 2000, BoardY = 3000;
// Passed to pointer() with every strip event; one row retries at 2251 + 400 = 2651 ms, 401 ms
// after the second release at 2250.
constexpr std::int64_t DoubleClickMs = 400;

// Where an event arrives: the strip, the game window, or the Menu button's own click.
enum class On { Strip, Game, MenuButton };

struct Step {
    std::int64_t at;      // ms after the opening
    On on;
    Type type;
    int x, y;
    bool refused;         // for presses on the strip, and the Menu button's own click: taken as meant for Menu
};

// By default, press makes a refused press at the point inside Menu; runs makes the same press but
// expects it to go through.
Step press(std::int64_t at, int x = InX, int y = InY, bool refused = true) { return {at, On::Strip, Type::Press, x, y, refused}; }
Step runs(std::int64_t at, int x = InX, int y = InY) { return press(at, x, y, false); }
Step release(std::int64_t at, int x = InX, int y = InY) { return {at, On::Strip, Type::Release, x, y, false}; }
Step move(std::int64_t at, int x, int y) { return {at, On::Strip, Type::Move, x, y, false}; }
Step enter(std::int64_t at, int x, int y) { return {at, On::Strip, Type::Enter, x, y, false}; }
// A leave carries no position, so it uses 0,0.
Step leave(std::int64_t at) { return {at, On::Strip, Type::Leave, 0, 0, false}; }
// Game steps go to pointerOnGame, which returns nothing to check.
Step onGame(std::int64_t at, int x, int y) { return {at, On::Game, Type::Move, x, y, false}; }
// For a Menu button click, meant is the expected result of menuButtonClicked.
Step menuButton(std::int64_t at, bool meant) { return {at, On::MenuButton, Type::Press, 0, 0, meant}; }

struct Row {
    std::string name;
    // True opens the strip with pointerOpened at time 0 and Menu's place; false opens it with
    // clickOpened.
    bool byPointer;
    std::vector<Step> steps;
};

} // namespace

// Each row runs its steps in order against its own catcher. In "a click at 2 s", the press at 2000
// is refused, the release at 2050 returns false, and the press at 2800 runs, so only the first
// click over Menu is swallowed.
TEST(MenuClickCatch, TheFirstClickOverMenuRunsNothingHoweverLateUntilThePointerIsSeenElsewhere) {
    const std::vector<Row> rows = {
        {"a click at 2 s, then the next click", true, {press(2000), release(2050), runs(2800)}},
        {"a click at 10 s", true, {press(10000), release(10080), runs(12000)}},
        {"a glide within the place, then a click at 1 s", true,
         {move(100, 3400, 500), move(300, 2600, 700), move(500, InX, InY), press(1000)}},
        {"a double click at 2 s, then a click after the double-click time", true,
         {press(2000), release(2050), press(2200), release(2250), runs(2251 + DoubleClickMs)}},
        {"a click 0.8 s after a click swallowed at 3 s", true, {press(3000), release(3060), runs(3800)}},
        {"out onto the strip at 1 s and back, a click at 2 s", true,
         {move(1000, BesideX, BesideY), move(1500, InX, InY), runs(2000)}},
        {"the pointer leaves the strip and comes back", true, {leave(300), move(500, InX, InY), runs(700)}},
        {"the strip comes up under the pointer", true, {enter(50, InX, InY), press(3000)}},
        {"the pointer comes onto the strip beside Menu", true, {enter(800, BesideX, BesideY), move(900, InX, InY), runs(3000)}},
        {"the pointer rests on Menu on the game window before the strip shows", true, {onGame(30, InX, InY), press(2000)}},
        {"down onto the board, then a jump onto the strip inside the place", true,
         {onGame(400, BoardX, BoardY), enter(600, InX, InY), runs(3000)}},
        {"a click beside Menu in the first half second, then one over it", true,
         {press(300, BesideX, BesideY), release(350, BesideX, BesideY), runs(1000)}},
        {"a click beside Menu after the first half second", true, {runs(600, BesideX, BesideY)}},
        {"the click reaches the Menu button itself at 5 s", true, {menuButton(5000, true), runs(6000), menuButton(7000, false)}},
        {"the Menu button's own click once the pointer has been elsewhere", true,
         {onGame(200, BoardX, BoardY), menuButton(1000, false)}},
        {"a strip opened by a click", false, {runs(100), menuButton(1000, false)}},
    };
    // Makes sure the points sit where the rows assume, since a wrong constant would quietly change
    // what a row checks.
    ASSERT_TRUE(MenuPlace.contains(InX, InY));
    ASSERT_TRUE(MenuPlace.contains(3400, 500) && MenuPlace.contains(2600, 700));
    ASSERT_FALSE(MenuPlace.contains(BesideX, BesideY));
    ASSERT_FALSE(MenuPlace.contains(BoardX, BoardY));
    for (const Row& row : rows) {
        // A new catcher for each row, so no row's state carries into the next.
        shell::MenuClickCatch catcher;
        if (row.byPointer) catcher.pointerOpened(0, MenuPlace);
        else catcher.clickOpened();
        for (const Step& step : row.steps) {
            const std::string where = row.name + ", at " + std::to_string(step.at) + " ms";
            switch (step.on) {
            case On::Game:
                catcher.pointerOnGame(step.x, step.y);
                break;
            case On::MenuButton:
                EXPECT_EQ(catcher.menuButtonClicked(step.at), step.refused) << where;
                break;
            case On::Strip: {
                const bool refused = catcher.pointer({step.type, step.x, step.y}, step.at, DoubleClickMs);
                // Only presses are checked against the expected refusal; any other strip event
                // must return false.
                if (step.type == Type::Press) EXPECT_EQ(refused, step.refused) << where;
                else EXPECT_FALSE(refused) << where;
                break;
            }
            }
        }
    }
}
