// The menu strip on a screen (the offscreen platform): what a click meant for the Menu button
// does when the pointer has just opened the strip over it, and where the strip opens.
#include "platform/ui/qt/QtBinding.h"
#include "shell/MenuActions.h"
#include "tests/shell/ShellScene.h"
#include "tests/support/QtApp.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QStyleHints>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace shelltest;
namespace ui = platform::ui;

void settle() {
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
}

// The mouse as the window system delivers it: to the window under the pointer, at a screen point.
void mouse(QWidget* window, QEvent::Type type, QPoint screenAt) {
    ASSERT_NE(window, nullptr) << "no such window on the screen";
    QWindow* handle = window->windowHandle();
    ASSERT_NE(handle, nullptr);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent e(type, QPointF(handle->mapFromGlobal(screenAt)), QPointF(screenAt), button, held, Qt::NoModifier);
    QApplication::sendEvent(handle, &e);
}

void click(QWidget* window, QPoint screenAt) {
    mouse(window, QEvent::MouseButtonPress, screenAt);
    mouse(window, QEvent::MouseButtonRelease, screenAt);
    settle();
}

// The second click of a double click: its press, the double-click event, its release.
void secondClickOfDouble(QWidget* window, QPoint screenAt) {
    mouse(window, QEvent::MouseButtonPress, screenAt);
    mouse(window, QEvent::MouseButtonDblClick, screenAt);
    mouse(window, QEvent::MouseButtonRelease, screenAt);
    settle();
}

// The pointer comes onto a window at a screen point, as the window system reports it.
void enter(QWidget* window, QPoint screenAt) {
    ASSERT_NE(window, nullptr) << "no such window on the screen";
    QWindow* handle = window->windowHandle();
    const QPointF local(handle->mapFromGlobal(screenAt));
    QEnterEvent e(local, local, QPointF(screenAt));
    QApplication::sendEvent(handle, &e);
    settle();
}

// The pointer leaves a window; the offscreen platform reports none of its own.
void leave(QWidget* window) {
    ASSERT_NE(window, nullptr) << "no such window on the screen";
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(window->windowHandle(), &e);
    settle();
}

enum class Under { Toolbar, MenuBar, ToolbarSettings };

struct StripOnScreen {
    ShellScene scene;
    platform::ui::qt::QtBinding binding;

    explicit StripOnScreen(bool maximised) {
        scene.writePlayers({ShellScene::profile("Amy"), ShellScene::profile("Computer", "", 5, 2, 2, 1)});
        engine::state().UserName = "Amy";
        window::main().Show();
        settle();
        if (maximised) window::main().WindowState = ui::vbMaximized;
        settle();
    }

    QWidget* mainWindow() { return binding.widgetOf(window::main()); }
    QPoint menuButton() {
        QWidget* button = binding.widgetOf(window::main().MenuButton);
        return button->mapToGlobal(button->rect().center());
    }
    // The pointer comes onto the Menu button and rests there.
    void pointAtMenu() {
        mouse(mainWindow(), QEvent::MouseMove, menuButton());
        settle();
    }
    void clickMenu() { click(mainWindow(), menuButton()); }

    // Where on the screen the Menu button lies.
    QRect menuArea() {
        QWidget* button = binding.widgetOf(window::main().MenuButton);
        return QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
    }
    // Where on the screen the strip's "Play Computer" button, its "Settings" menu or its
    // "Settings" button lies.
    QRect commandArea(Under under) {
        shell::MenuForm& strip = shell::menuform();
        QWidget* window = binding.widgetOf(strip);
        if (under != Under::MenuBar) {
            auto* bar = static_cast<QToolBar*>(binding.widgetOf(strip.Toolbar1));
            const QString text = under == Under::Toolbar ? "Play Computer" : "Settings";
            for (QAction* action : bar->actions())
                if (action->text() == text) {
                    QWidget* button = bar->widgetForAction(action);
                    return QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
                }
        } else if (auto* menus = window->findChild<QMenuBar*>()) {
            const QRect item = menus->actionGeometry(binding.actionOf(strip.mnusettings));
            return QRect(menus->mapToGlobal(item.topLeft()), item.size());
        }
        ADD_FAILURE() << "no such command on the strip";
        return {};
    }
    QPoint commandOf(Under under) { return commandArea(under).center(); }
    // A point of the board, on the game window below the strip.
    QPoint boardBelowStrip() {
        const QRect below = strip()->frameGeometry();
        const QPoint at(menuArea().center().x(), below.bottom() + 60);
        EXPECT_TRUE(mainWindow()->geometry().contains(at));
        return at;
    }
    // A point of the command that lies over the Menu button.
    QPoint commandOverMenu(Under under) {
        const QRect both = commandArea(under) & menuArea();
        EXPECT_FALSE(both.isEmpty()) << "the command lies beside the Menu button";
        return both.center();
    }
    bool commandRan(Under under) {
        return under == Under::Toolbar ? engine::state().ComputerGame == 1 : shell::settingsIfLoaded() != nullptr;
    }
    QWidget* strip() {
        shell::MenuForm* form = shell::menuformIfLoaded();
        return form ? binding.widgetOf(*form) : nullptr;
    }
    // The strip as the pointer left it: open, nothing pressed, nothing dropped down.
    void expectUntouched(const std::string& row) {
        shell::MenuForm* form = shell::menuformIfLoaded();
        ASSERT_NE(form, nullptr) << row;
        EXPECT_TRUE(form->Visible) << row;
        EXPECT_EQ(engine::state().ComputerGame, 0) << row;
        EXPECT_EQ(shell::settingsIfLoaded(), nullptr) << row;
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << row << ": a menu dropped down";
        for (QToolButton* button : strip()->findChildren<QToolButton*>()) EXPECT_FALSE(button->isDown()) << row;
        EXPECT_EQ(shown(), (std::set<QWidget*>{mainWindow(), strip()})) << row;
    }
    // The windows the player sees.
    std::set<QWidget*> shown() {
        std::set<QWidget*> out;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) out.insert(w);
        return out;
    }
};

// A strip the pointer opened, coming onto Menu at the button's centre or its right edge; target
// is a point of the command that lies over the button.
struct PointedStrip : StripOnScreen {
    enum From { Centre, RightEdge };
    QPoint from;
    QPoint target;
    std::int64_t openedAt = 0;

    explicit PointedStrip(Under under, From where = Centre) : StripOnScreen(false) {
        const QRect menu = menuArea();
        from = where == Centre ? menuButton() : QPoint(menu.right(), menu.center().y());
        mouse(mainWindow(), QEvent::MouseMove, from);
        settle();
        openedAt = scene.doubles.clock.ms;
        if (strip()) target = commandOverMenu(under);
    }
    // The program clock, that long after the opening.
    void at(int ms) { scene.doubles.clock.ms = openedAt + ms; }
};

} // namespace

TEST(MenuStripScreen, AClickMeantForMenuRunsNothingOnAStripThePointerJustOpened) {
    testing_support::qtApp();
    for (const bool maximised : {false, true}) {
        for (const Under under : {Under::Toolbar, Under::MenuBar}) {
            const std::string row = std::string(maximised ? "maximised" : "normal") +
                                    (under == Under::Toolbar ? ", Play Computer" : ", Settings");
            StripOnScreen screen(maximised);
            platform::ui::qt::QtBinding& binding = screen.binding;
            screen.pointAtMenu();
            shell::MenuForm* strip = shell::menuformIfLoaded();
            ASSERT_NE(strip, nullptr) << row;
            const QPoint at = screen.commandOf(under);

            // The click the player meant for Menu lands on the strip a moment later.
            screen.scene.doubles.clock.ms += 200;
            QWidget* stripWindow = binding.widgetOf(*strip);
            click(stripWindow, at);
            EXPECT_FALSE(screen.commandRan(under)) << row;
            EXPECT_EQ(engine::state().ComputerGame, 0) << row;
            EXPECT_EQ(screen.shown(), (std::set<QWidget*>{screen.mainWindow(), stripWindow})) << row;
            ASSERT_EQ(shell::menuformIfLoaded(), strip) << row;
            EXPECT_TRUE(strip->Visible) << row;

            // A click once the player has had time to look at the strip runs its command.
            screen.scene.doubles.clock.ms += 600;
            click(binding.widgetOf(*strip), at);
            EXPECT_TRUE(screen.commandRan(under)) << row;
        }
    }
    // A strip opened by a click on Menu runs its first click at once.
    for (const Under under : {Under::Toolbar, Under::MenuBar}) {
        StripOnScreen screen(false);
        screen.clickMenu();
        shell::MenuForm* strip = shell::menuformIfLoaded();
        ASSERT_NE(strip, nullptr);
        click(screen.binding.widgetOf(*strip), screen.commandOf(under));
        EXPECT_TRUE(screen.commandRan(under)) << (under == Under::Toolbar ? "Play Computer" : "Settings");
    }
}

TEST(MenuStripScreen, TheStripOpensWholeOnTheScreenWhateverWindowWasMovedBefore) {
    testing_support::qtApp();
    for (const bool maximised : {true, false}) {
        const std::string row = maximised ? "maximised" : "normal at the top edge";
        StripOnScreen screen(maximised);
        window::MainWindow& m = window::main();
        if (!maximised) {
            m.Left = 100 * 15;
            m.Top = 0;
            settle();
        }
        const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
        const auto openStrip = [&] {
            m.MenuButton.click();
            settle();
            QWidget* strip = screen.binding.widgetOf(shell::menuform());
            return std::pair{strip->frameGeometry(), strip->geometry()};
        };
        const auto closeStrip = [&] {
            screen.mainWindow()->activateWindow();
            settle();
            ASSERT_EQ(shell::menuformIfLoaded(), nullptr) << row;
        };

        const auto [first, firstClient] = openStrip();
        ASSERT_NE(first, firstClient) << "windows get a frame here";
        EXPECT_TRUE(free.contains(first)) << row << ": frame " << first.x() << "," << first.y();
        // The menu bar starts at the game window's left edge, as close to its top as the screen lets it.
        const QRect game = screen.mainWindow()->geometry();
        EXPECT_EQ(firstClient.left(), game.left() + (maximised ? firstClient.left() - first.left() : 0)) << row;
        EXPECT_EQ(firstClient.top(), game.top() + firstClient.top() - first.top()) << row;
        closeStrip();

        // The player drags another framed window of the program, then opens the strip again.
        shell::ShowQuickRules();
        settle();
        QWidget* other = nullptr;
        for (ui::Form* form : ui::Desktop::instance().forms())
            if (form != &m && form->BorderStyle != ui::vbBSNone) other = screen.binding.widgetOf(*form);
        ASSERT_NE(other, nullptr);
        other->move(other->pos() + QPoint(40, 30));
        settle();
        screen.mainWindow()->activateWindow();
        settle();

        const auto [again, againClient] = openStrip();
        EXPECT_EQ(again, first) << row;
        EXPECT_TRUE(free.contains(again)) << row;
        closeStrip();
        EXPECT_EQ(screen.mainWindow()->geometry(), game) << row << ": the game window stays where it was";
    }
}

TEST(MenuStripScreen, TheClickMeantForMenuRunsNothingAtAnyPaceAndOnlyThatClickIsTaken) {
    testing_support::qtApp();
    const int doubleClickMs = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    ASSERT_LT(doubleClickMs, 500);
    for (const Under under : {Under::Toolbar, Under::MenuBar}) {
        const std::string item = under == Under::Toolbar ? "Play Computer" : "Settings";
        {
            // A glide from the button's right edge, a motion every 50 ms for 0.45 s, and the
            // click 0.15 s after the pointer stopped; a second click a little later is a choice.
            PointedStrip screen(under, PointedStrip::RightEdge);
            ASSERT_NE(screen.strip(), nullptr);
            const QRect menu = screen.menuArea();
            for (int step = 1; step <= 9; ++step) {
                screen.at(step * 50);
                const QPoint at = screen.from + (screen.target - screen.from) * step / 9;
                ASSERT_TRUE(menu.contains(at));
                mouse(screen.strip(), QEvent::MouseMove, at);
            }
            screen.at(600);
            click(screen.strip(), screen.target);
            screen.expectUntouched(item + ", glide then click");
            screen.at(1200);
            click(screen.strip(), screen.target);
            EXPECT_TRUE(screen.commandRan(under)) << item << ", second click";
        }
        for (const int ms : {700, 1200, 2000, 4000, 10000}) {
            // However long the player rested on Menu before clicking it.
            PointedStrip screen(under);
            ASSERT_NE(screen.strip(), nullptr);
            screen.at(ms);
            click(screen.strip(), screen.target);
            screen.expectUntouched(item + ", a click " + std::to_string(ms) + " ms after pointing");
        }
        for (const int ms : {350, 2000}) {
            // A double click: its first click, then the second press and the double click a
            // quarter second later; then a click after the double-click time runs.
            PointedStrip screen(under);
            ASSERT_NE(screen.strip(), nullptr);
            screen.at(ms);
            click(screen.strip(), screen.target);
            screen.at(ms + 250);
            secondClickOfDouble(screen.strip(), screen.target);
            screen.expectUntouched(item + ", double click at " + std::to_string(ms) + " ms");
            screen.at(ms + 250 + doubleClickMs + 1);
            click(screen.strip(), screen.target);
            EXPECT_TRUE(screen.commandRan(under)) << item << ", the click after the double click at " << ms << " ms";
        }
        for (const int ms : {200, 3000}) {
            // A swallowed click, and the retry 0.6 or 0.8 s later.
            PointedStrip screen(under);
            ASSERT_NE(screen.strip(), nullptr);
            screen.at(ms);
            click(screen.strip(), screen.target);
            screen.expectUntouched(item + ", swallowed at " + std::to_string(ms) + " ms");
            screen.at(ms + (ms < 500 ? 600 : 800));
            click(screen.strip(), screen.target);
            EXPECT_TRUE(screen.commandRan(under)) << item << ", retry after " << ms << " ms";
        }
        {
            // The pointer leaves the strip and comes back: the next click is a choice.
            PointedStrip screen(under);
            ASSERT_NE(screen.strip(), nullptr);
            screen.at(300);
            leave(screen.strip());
            screen.at(500);
            mouse(screen.strip(), QEvent::MouseMove, screen.target);
            screen.at(700);
            click(screen.strip(), screen.target);
            EXPECT_TRUE(screen.commandRan(under)) << item << ", after leaving";
        }
        {
            // Off Menu's place onto the toolbar's Settings and back: the click is a choice.
            PointedStrip screen(under);
            ASSERT_NE(screen.strip(), nullptr);
            const QPoint away = screen.commandOf(Under::ToolbarSettings);
            ASSERT_FALSE(screen.menuArea().contains(away));
            ASSERT_TRUE(screen.menuArea().contains(screen.target));
            screen.at(1000);
            mouse(screen.strip(), QEvent::MouseMove, away);
            screen.at(1500);
            mouse(screen.strip(), QEvent::MouseMove, screen.target);
            screen.at(2000);
            click(screen.strip(), screen.target);
            EXPECT_TRUE(screen.commandRan(under)) << item << ", after moving off Menu on the strip";
        }
        {
            // Down onto the board, where the game window hears the pointer, then a jump straight
            // onto the strip inside Menu's place: no motion on the strip lies between.
            PointedStrip screen(under);
            ASSERT_NE(screen.strip(), nullptr);
            const QPoint board = screen.boardBelowStrip();
            ASSERT_FALSE(screen.menuArea().contains(board));
            ASSERT_TRUE(screen.menuArea().contains(screen.target));
            screen.at(400);
            mouse(screen.mainWindow(), QEvent::MouseMove, board);
            screen.at(600);
            enter(screen.strip(), screen.target);
            screen.at(3000);
            click(screen.strip(), screen.target);
            EXPECT_TRUE(screen.commandRan(under)) << item << ", after the board";
        }
        {
            // From another program straight onto the strip beside Menu, then onto Menu's place.
            PointedStrip screen(under);
            ASSERT_NE(screen.strip(), nullptr);
            const QPoint beside = screen.commandOf(Under::ToolbarSettings);
            ASSERT_FALSE(screen.menuArea().contains(beside));
            screen.at(300);
            leave(screen.mainWindow());
            screen.at(800);
            enter(screen.strip(), beside);
            mouse(screen.strip(), QEvent::MouseMove, screen.target);
            screen.at(3000);
            click(screen.strip(), screen.target);
            EXPECT_TRUE(screen.commandRan(under)) << item << ", onto the strip beside Menu";
        }
        {
            // The strip comes up under the pointer resting on Menu; the click at 3 s is Menu's.
            PointedStrip screen(under);
            ASSERT_NE(screen.strip(), nullptr);
            ASSERT_TRUE(screen.menuArea().contains(screen.from));
            screen.at(50);
            enter(screen.strip(), screen.from);
            screen.at(3000);
            click(screen.strip(), screen.target);
            screen.expectUntouched(item + ", the strip came up under the pointer");
        }
    }
    {
        // A click beside the Menu button, once the first half second is over, is a choice.
        StripOnScreen screen(false);
        screen.pointAtMenu();
        ASSERT_NE(screen.strip(), nullptr);
        const QPoint beside = screen.commandOf(Under::ToolbarSettings);
        ASSERT_FALSE(screen.menuArea().contains(beside));
        screen.scene.doubles.clock.ms += 600;
        click(screen.strip(), beside);
        EXPECT_NE(shell::settingsIfLoaded(), nullptr) << "a click beside Menu at 0.6 s";
    }
    {
        // The click reaches the Menu button itself before the strip comes up: it stays open.
        StripOnScreen screen(false);
        ASSERT_TRUE(window::main().MenuButton.Enabled);
        const QPoint menu = screen.menuButton();
        mouse(screen.mainWindow(), QEvent::MouseMove, menu);
        mouse(screen.mainWindow(), QEvent::MouseButtonPress, menu);
        mouse(screen.mainWindow(), QEvent::MouseButtonRelease, menu);
        settle();
        screen.expectUntouched("a click on Menu right behind the pointer");
    }
}

TEST(MenuStripScreen, TheStripOffersNeitherMinimiseNorMaximiseAndKeepsItsSize) {
    testing_support::qtApp();
    StripOnScreen screen(false);
    screen.clickMenu();
    QWidget* strip = screen.strip();
    ASSERT_NE(strip, nullptr);
    const Qt::WindowFlags flags = strip->windowHandle()->flags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    const QRect place = strip->geometry();
    EXPECT_EQ(strip->minimumSize(), place.size());
    EXPECT_EQ(strip->maximumSize(), place.size());
    // A window manager that maximises it all the same (a double click on its title bar): back.
    strip->showMaximized();
    settle();
    ASSERT_EQ(screen.strip(), strip);
    EXPECT_FALSE(strip->isMaximized());
    EXPECT_EQ(strip->geometry(), place);
}
