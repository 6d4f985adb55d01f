// The game-over dialog on a screen (the offscreen platform), after an Internet game: it stays
// above the main window, but a player who clicks into the chat box types into the chat box. After
// a game against the computer: a dialog's frame, where its title bar lies, and the button the
// space bar would press.
#include "engine/GameOverSeam.h"
#include "engine/Round.h"
#include "engine/State.h"
#include "platform/ui/qt/QtBinding.h"
#include "shell/PlayMore.h"
#include "tests/support/GameScene.h"
#include "tests/support/QtApp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QPoint>
#include <QWidget>
#include <QRect>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

void settle() {
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
}

// A key as the keyboard delivers it: to the widget that has the focus.
void press(int key, const QString& text) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    if (QWidget* now = QApplication::focusWidget()) {
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(now, &up);
    }
}

// The tiles as whole pictures a screen can decode, not just their headers.
void writeDecodableTiles(const testing_support::GameScene& scene) {
    std::string bmp = testing_support::tinyBmp(8, 8);
    bmp.append(8 * 8 * 3, '\x40');
    for (const char* colour : {"blue", "red", "yel"})
        for (char c = 'a'; c <= 'z'; ++c) scene.folder.write(std::string("pics/") + colour + "_" + c + ".bmp", bmp);
}

// "w o r" lie along the bottom row; the rack's first tile, a "d", completes "word" and opens the
// game-over dialog.
shell::PlayMore* completeWord(window::MainWindow& w) {
    for (int cell = 0; cell < 3; ++cell) {
        w.Hole(cell).Picture = w.Pics.blue("wor"[cell] - 'a').Picture.get();
        w.Hole(cell).Tag = std::string(1, "wor"[cell]);
    }
    w.Image1.Visible = false;
    w.Hole_DragDrop(45, w.Image1, 0, 0);
    settle();
    return shell::playmoreIfLoaded();
}

// A game against the computer that the player has just won, on the screen: the game-over dialog
// is open.
struct WonComputerGame {
    bool app = (testing_support::qtApp(), true);
    testing_support::GameScene scene;
    platform::ui::qt::QtBinding binding;
    bool prepared = prepare();
    window::MainWindow& w = scene.main();
    shell::PlayMore* dialog = nullptr;

    // The main window's place, in twips; none: where it opens.
    explicit WonComputerGame(std::optional<QPoint> at = std::nullopt) {
        if (at) {
            w.Left = at->x();
            w.Top = at->y();
        }
        w.Show();
        scene.startComputerGame("dkkkkkkk");
        dialog = completeWord(w);
    }
    // Before the main window loads.
    bool prepare() {
        // The computer's turns wait for the test's clock, not the screen's.
        platform::ui::Desktop::instance().setTimerHost(&scene.timers);
        engine::setGameOverDialog(&shell::playMoreDialog());
        writeDecodableTiles(scene);
        return true;
    }
    ~WonComputerGame() {
        if (shell::playmoreIfLoaded()) dialog->Command2.click();
        w.Unload();
        settle();
    }
};

} // namespace

TEST(GameOverDialogScreen, AChatLineTypedAtGameOverIsSentWholeAndTheDialogStillAsks) {
    testing_support::qtApp();
    testing_support::GameScene scene;
    platform::ui::qt::QtBinding binding;
    engine::setGameOverDialog(&shell::playMoreDialog());
    writeDecodableTiles(scene);
    scene.doubles.http.handler = [](const std::string&) { return testing_support::FakeHttp::okBody("TS:WRITE*OK"); };
    window::MainWindow& w = scene.main();
    w.Show();

    // An Internet game in which Alice completes "word" along the bottom row.
    engine::State& s = engine::state();
    s.InetState = engine::InetPlaying;
    s.Player1Name = "Alice";
    s.Player2Name = "Bob";
    s.MyColour = "blue";
    s.PlayerNumber = 1;
    s.OutboxKey = "c7";
    s.InboxKey = "s7";
    scene.dealNext("dkkkkkkk");
    engine::StartRound();
    shell::PlayMore* dialog = completeWord(w);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(QApplication::activeWindow(), binding.widgetOf(*dialog));
    // A dialog of the main window from the moment it appears: window managers keep it above.
    // Where the program put it: the chat box below it stays free.
    const QWindow* shown = binding.widgetOf(*dialog)->windowHandle();
    EXPECT_EQ(shown->type(), Qt::Dialog);
    EXPECT_EQ(shown->transientParent(), binding.widgetOf(w)->windowHandle());
    EXPECT_EQ(binding.widgetOf(*dialog)->geometry(),
              QRect(dialog->Left / 15, dialog->Top / 15, dialog->Width / 15, dialog->Height / 15));

    // The player clicks into the chat box and types a line.
    QWidget* chat = binding.widgetOf(w.ChatText);
    ASSERT_NE(chat, nullptr);
    binding.widgetOf(w)->activateWindow();
    chat->setFocus(Qt::MouseFocusReason);
    settle();
    EXPECT_EQ(QApplication::activeWindow(), binding.widgetOf(w));
    for (const QChar c : QString("gg after game 3")) {
        press(c == ' ' ? Qt::Key_Space : Qt::Key_A, QString(c));
        if (::testing::Test::HasFatalFailure()) break;
        settle();
    }
    press(Qt::Key_Return, "\r");
    settle();

    const auto& lines = w.StatusText.items();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Sent: gg after game 3"), lines.end());
    EXPECT_EQ(shell::playmoreIfLoaded(), dialog) << "the dialog still asks";
    EXPECT_EQ(s.GameOver, 1) << "no round was dealt that the player did not choose";
    EXPECT_TRUE(binding.widgetOf(*dialog)->isVisible());
    dialog->Command2.click();
    w.Unload();
    settle();
}

TEST(GameOverDialogScreen, AfterAComputerGameTheDialogHasOnlyCloseKeepsItsSizeAndMarksTheFocusedButton) {
    WonComputerGame game;
    shell::PlayMore* dialog = game.dialog;
    ASSERT_NE(dialog, nullptr);
    QWidget* shown = game.binding.widgetOf(*dialog);
    ASSERT_EQ(QApplication::activeWindow(), shown);

    // Title bar and close only: minimised it would take the game along, maximised cover the board.
    const Qt::WindowFlags flags = shown->windowHandle()->flags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    const QSize size(dialog->Width / 15, dialog->Height / 15);
    EXPECT_EQ(shown->minimumSize(), size);
    EXPECT_EQ(shown->maximumSize(), size);
    // Its close button still does not close it: only an answer does.
    QCloseEvent close;
    QApplication::sendEvent(shown, &close);
    EXPECT_EQ(shell::playmoreIfLoaded(), dialog);

    // The focus came with the activation, not with Tab: the space bar would press the button that
    // has it, so the player sees which one that is.
    QWidget* yes = game.binding.widgetOf(dialog->Command1);
    QWidget* no = game.binding.widgetOf(dialog->Command2);
    ASSERT_EQ(QApplication::focusWidget(), yes);
    const QImage onYes = shown->grab().toImage();
    no->setFocus(Qt::MouseFocusReason);
    settle();
    const QImage onNo = shown->grab().toImage();
    EXPECT_TRUE(onYes != onNo) << "the dialog looks the same with the focus on Yes and on No";
    yes->setFocus(Qt::MouseFocusReason);
    settle();
    EXPECT_TRUE(shown->grab().toImage() == onYes) << "the mark does not follow the focus back";
}

TEST(GameOverDialogScreen, TheTitleBarLiesJustBelowTheBoardClearOfItsBottomRowAndOfTheChatLine) {
    WonComputerGame game(QPoint(1500, 900));
    ASSERT_NE(game.dialog, nullptr);

    // The board's bottom row ends 299 pixels below the main window's top: the dialog's frame,
    // title bar and all, begins on the next pixel but one, and ends above the chat line.
    const QRect frame = game.binding.widgetOf(*game.dialog)->frameGeometry();
    const QRect main = game.binding.widgetOf(game.w)->frameGeometry();
    ASSERT_NE(frame, game.binding.widgetOf(*game.dialog)->geometry()) << "the dialog has a frame";
    EXPECT_EQ(frame.top(), main.top() + 300);
    const QWidget* chat = game.binding.widgetOf(game.w.ChatText);
    ASSERT_NE(chat, nullptr);
    EXPECT_LT(frame.bottom(), chat->mapToGlobal(QPoint(0, 0)).y());
}

TEST(GameOverDialogScreen, TheGameMinimisesAndComesBackWithItsDialogWhileTheDialogAloneStays) {
    WonComputerGame won;
    shell::PlayMore* dialog = won.dialog;
    ASSERT_NE(dialog, nullptr);
    QWidget* game = won.binding.widgetOf(won.w);
    QWidget* shown = won.binding.widgetOf(*dialog);
    const QRect place = shown->geometry();

    // By the game's own minimise button, and as a window manager or the task bar would.
    for (const bool byButton : {true, false}) {
        const char* row = byButton ? "the game's button" : "the window manager";
        if (byButton) won.w.MinButton.click();
        else game->showMinimized();
        settle();
        ASSERT_TRUE(game->isMinimized()) << row;
        EXPECT_TRUE(shown->isMinimized()) << row << ": the dialog stayed on the screen";
        settle();
        EXPECT_TRUE(shown->isMinimized()) << row << ": the dialog came back on its own";
        EXPECT_TRUE(game->isMinimized()) << row << ": the dialog brought the game back";

        game->showNormal();
        settle();
        EXPECT_FALSE(game->isMinimized()) << row;
        EXPECT_FALSE(shown->isMinimized()) << row;
        EXPECT_TRUE(shown->isVisible()) << row;
        EXPECT_EQ(QApplication::activeWindow(), shown) << row;
        EXPECT_EQ(shown->windowHandle()->transientParent(), game->windowHandle()) << row;
        EXPECT_EQ(shown->geometry(), place) << row;
    }

    // The dialog alone, minimised or maximised by a window manager, comes back as it was.
    for (const bool minimise : {true, false}) {
        if (minimise) shown->showMinimized();
        else shown->showMaximized();
        settle();
        EXPECT_FALSE(shown->isMinimized() || shown->isMaximized()) << (minimise ? "minimised" : "maximised");
        EXPECT_FALSE(game->isMinimized());
        EXPECT_EQ(shown->geometry(), place);
    }
    EXPECT_EQ(shell::playmoreIfLoaded(), dialog);
}

// Answered either way, the dialog hands the program back to the game window, whose Menu then
// answers the pointer again: the window system alone may give the focus to another program.
TEST(GameOverDialogScreen, AnsweringTheDialogMakesTheGameWindowActiveWithMenuLive) {
    for (const bool playAgain : {true, false}) {
        const char* row = playAgain ? "Yes" : "No";
        WonComputerGame won;
        ASSERT_NE(won.dialog, nullptr) << row;
        ASSERT_FALSE(won.w.MenuButton.Enabled) << row << ": the dialog is the active window";
        (playAgain ? won.dialog->Command1 : won.dialog->Command2).click();
        settle();
        EXPECT_EQ(shell::playmoreIfLoaded(), nullptr) << row;
        EXPECT_EQ(QApplication::activeWindow(), won.binding.widgetOf(won.w)) << row;
        EXPECT_EQ(platform::ui::Desktop::instance().activeForm(), &won.w) << row;
        EXPECT_TRUE(won.w.MenuButton.Enabled) << row;
    }
}
