// Whole Internet games against the real game server, run as a child process on 127.0.0.1 with a
// free port and a scratch database. First one program's side: it enters the waiting room through
// its windows and plays on its main window, the opponent played by plain requests of the wire
// from this test, from the empty waiting room to a won game. Then two programs, each a process of
// its own, through the passage from one game to the next and the ways of leaving one.
#include "engine/State.h"
#include "netplay/EnterWaitingRoom.h"
#include "netplay/InetReplies.h"
#include "netplay/InetRequests.h"
#include "netplay/WaitingRoomWindow.h"
#include "platform/inet/CurlHttpClient.h"
#include "platform/inet/Inet.h"
#include "tests/netplay/DriverProcess.h"
#include "tests/netplay/InetScene.h"
#include "tests/support/GameScene.h"
#include "tests/support/RecordingGameOver.h"
#include "tests/support/ServerChild.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>

using namespace inet_scene;
using wire::PostKind;
using wire::Script;

namespace {

// The opponent: another copy of the game, reduced to its requests.
class RawOpponent {
public:
    RawOpponent(platform::HttpClient& http, std::string server) : m_inet(http), m_server(std::move(server)) {}

    std::string request(Script script, const std::vector<std::string>& fields) {
        return m_inet.OpenURL(wire::requestUrl(m_server, script, fields));
    }
    std::string post(PostKind kind, const std::string& payload = "") {
        return request(Script::PostData, wire::postFields(outbox, kind, payload));
    }
    netplay::MailboxRead fetch() { return netplay::readMailbox(request(Script::GetData, {inbox})); }

    std::string inbox;
    std::string outbox;

private:
    platform::inet::Inet m_inet;
    std::string m_server;
};

class EndToEnd : public ::testing::Test {
protected:
    EndToEnd() {
        netplay::setServerAddress(server.address());
        netplay::setProgramToken("aliceprogram");
        engine::setGameOverDialog(&gameOver);
        engine::State& s = engine::state();
        s.UserLocation = "Lyon";
        addPlayer("Alice", "Lyon", 10, 6, 3, 1);
        w.Show();
    }

    ui::Image* rackTile(char letter) {
        for (ui::Image* tile : w.rack())
            if (tile->Visible && tile->Tag.get() == std::string(1, letter)) return tile;
        return nullptr;
    }
    // The program's player drags a tile of the rack onto a board cell.
    void play(char letter, int cell) {
        ui::Image* tile = rackTile(letter);
        ASSERT_NE(tile, nullptr) << letter;
        scene.dragTileTo(*tile, w.Hole(cell));
    }
    // The next poll of the program's main window.
    void nextPoll() { scene.timers.advance(w.inettimer.Interval); }

    testing_support::GameScene scene;
    testing_support::TempDir serverFolder;
    testing_support::ServerChild server{TESSARINE_SERVER_BINARY, (serverFolder / "server.db").string()};
    platform::inet::CurlHttpClient curl;
    testing_support::RecordingGameOver gameOver;
    window::MainWindow& w = [this]() -> window::MainWindow& {
        engine::state().services.http = &curl;   // before the window makes its transfer control
        return scene.main();
    }();
};

} // namespace

TEST_F(EndToEnd, FromTheWaitingRoomToAWonGame) {
    ASSERT_NE(server.port(), 0) << "tessarine-server did not start";
    engine::State& s = engine::state();
    RawOpponent bob(curl, server.address());

    // The waiting room is empty; the program enters its own name for five minutes.
    netplay::inetstart().Show();
    scene.timers.advance(500);
    ASSERT_NE(netplay::inetstartIfLoaded(), nullptr);
    EXPECT_EQ(netplay::inetstartIfLoaded()->List1.items(),
              std::vector<std::string>{"No Players Currently Waiting To Play."});
    netplay::inetstartIfLoaded()->Command2.click();
    ASSERT_NE(netplay::joinwaitroomIfLoaded(), nullptr);
    netplay::joinwaitroomIfLoaded()->Command1.click();
    ASSERT_EQ(s.InetState, engine::InetWaiting);
    EXPECT_EQ(w.Label13.Caption.get(), "Waiting for Player");

    // Nobody yet: the poll finds an empty mailbox.
    nextPoll();
    EXPECT_EQ(s.InetState, engine::InetWaiting);

    // Bob lists the room, finds Alice and joins.
    const auto listing = netplay::readListing(bob.request(Script::ReadWait, {}));
    ASSERT_EQ(listing.entries.size(), 1u);
    const wire::WaitingEntry& entry = listing.entries[0];
    EXPECT_EQ(entry.playerId, "Alice");
    EXPECT_EQ(entry.location, "Lyon");
    EXPECT_EQ("s" + entry.gameId, s.InboxKey);
    ASSERT_EQ(netplay::readJoin(bob.request(Script::JoinGame, {entry.gameId, "bobprogram", ""})),
              netplay::JoinOutcome::Joined);
    bob.inbox = wire::inboxKey(wire::Side::Joiner, entry.gameId);
    bob.outbox = wire::outboxKey(wire::Side::Joiner, entry.gameId);
    bob.post(PostKind::Start, wire::formatPlayerInfoBlock({"Bob", "Rome", "12", "7", "4", "1"}));

    // The program's next poll starts the game: Alice is blue and moves first.
    scene.dealNext("wordkkkk");
    nextPoll();
    ASSERT_EQ(s.InetState, engine::InetPlaying);
    EXPECT_EQ(w.Label7.Caption.get(), "Bob");
    EXPECT_EQ(w.Label8.Caption.get(), "Rome");
    EXPECT_EQ(w.Label13.Caption.get(), "Your Turn!");
    EXPECT_EQ(w.StatusText.items().back(), "Bob has joined game. YOUR TURN!!");

    // Bob receives Alice's details.
    const auto details = bob.fetch();
    ASSERT_TRUE(details.playData);
    EXPECT_EQ(details.playData->name, "Alice");
    EXPECT_EQ(details.playData->played, "10");

    // Three rounds of moves: Alice along the bottom row, Bob up the last column; a chat between.
    const char aliceLetters[] = {'w', 'o', 'r'};
    for (int turn = 0; turn < 3; ++turn) {
        play(aliceLetters[turn], 35 + turn);   // dropped on the top row, the tile falls to the bottom
        EXPECT_EQ(w.Label13.Caption.get(), "Opponents Turn");
        const auto atBob = bob.fetch();
        ASSERT_TRUE(atBob.move) << turn;
        EXPECT_EQ(atBob.move->letter, aliceLetters[turn] - 'a');
        EXPECT_EQ(atBob.move->cell, turn);

        EXPECT_TRUE(netplay::postWritten(bob.post(PostKind::Move, wire::movePayload('z', 6 + 7 * turn))));
        if (turn == 1) bob.post(PostKind::Chat, "nice one");
        nextPoll();
        EXPECT_EQ(w.Hole(6 + 7 * turn).Tag.get(), "z");
        EXPECT_EQ(w.Label13.Caption.get(), "Your Turn");
        EXPECT_EQ(w.inettimer.Interval.get(), 30000);
    }
    EXPECT_NE(std::find(w.StatusText.items().begin(), w.StatusText.items().end(), "From Bob: nice one"),
              w.StatusText.items().end());

    // The longest line Alice's chat box takes, in characters of three bytes each, reaches Bob
    // whole; lines of Bob's that merely look like the protocol reach her as typed.
    std::string longest;
    for (int i = 0; i < w.ChatText.MaxLength.get(); ++i) longest += "\xE2\x82\xAC";
    w.ChatText.Text = longest;
    w.SendButton.click();
    EXPECT_EQ(bob.fetch().chat, longest);
    for (const std::string line : {"Yessss", "a*b", "5$ or 6#?", "100%", "#1!", "C++ & C#", "QUIT early?",
                                   "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e", "\xF0\x9F\x98\x80 gg"}) {
        bob.post(PostKind::Chat, line);
        nextPoll();
        EXPECT_EQ(w.StatusText.items().back(), "From Bob: " + line);
    }

    // "d" on the fourth cell of the bottom row makes "word": Alice wins.
    play('d', 3);
    EXPECT_EQ(s.GameOver, 1);
    EXPECT_EQ(s.TurnName, "Alice");
    EXPECT_EQ(gameOver.shown.size(), 1u);
    EXPECT_EQ(countersOf("Alice"), (std::vector<int>{11, 7, 3, 1}));
    EXPECT_TRUE(w.Hole(0).Picture == w.Pics.yel('w' - 'a').Picture);

    // Bob's copy receives the winning move and can check the same word.
    const auto last = bob.fetch();
    ASSERT_TRUE(last.move);
    EXPECT_EQ(last.move->letter, 'd' - 'a');
    EXPECT_EQ(last.move->cell, 3);
}

// Two copies of the game, each a process of its own with its own players.dat, playing each other
// through the real server: Alice leaves a game against the computer for the waiting room, Bob
// joins her, and her next poll starts the game with Alice to move on both sides. Each copy prints its counters, which the tests show.
class TwoPrograms : public ::testing::Test {
protected:
    using Lines = std::vector<std::string>;
    struct Copy : testing_support::DriverProcess {
        explicit Copy(const std::string& name) : DriverProcess({GAME_DRIVER, name}) {}
    };

    void matchUp() {
        connectBoth();
        // Alice comes from an unfinished game against the computer, in which she moved first.
        alice.run("deal abcdefgh");
        alice.run("computer");
        alice.run("move a 3");
        alice.run("inetwait");
        const Lines waiting = alice.run("report");
        EXPECT_TRUE(testing_support::after(waiting, "CELL ").empty()) << "no tile of the computer game stays";
        EXPECT_TRUE(testing_support::has(waiting, "PANEL |"));
        EXPECT_TRUE(testing_support::has(waiting, "PHOTO other"));
        joinWaiting(alice, "Alice", "wordkkkk", bob, "zzzzzzzz");
    }
    // Bob enters the waiting room and Alice joins him: Bob moves first.
    void matchUpBobHosting() {
        connectBoth();
        bob.run("inetwait");
        joinWaiting(bob, "Bob", "zzzzzzzz", alice, "wordkkkk");
    }
    void connectBoth() {
        ASSERT_NE(server.port(), 0) << "tessarine-server did not start";
        alice.run("server " + server.address());
        bob.run("server " + server.address());
    }
    // The joiner joins the host waiting in the room; the host's next poll starts the game, with
    // the host to move, and the joiner's brings him the host's details.
    void joinWaiting(Copy& host, const std::string& hostName, const std::string& hostRack, Copy& joiner,
                     const std::string& joinerRack) {
        joiner.run("deal " + joinerRack);
        joiner.run("inetjoin " + hostName);
        host.run("deal " + hostRack);
        host.run("poll");
        joiner.run("poll");
        ASSERT_TRUE(testing_support::has(host.run("report"), "CAPTION Your Turn!"));
        ASSERT_TRUE(testing_support::has(joiner.run("report"), "CAPTION Opponents Turn!"));
    }
    // The players.dat counters a copy reports, shown in the test's output.
    std::string counters(Copy& copy, const std::string& name) {
        const std::string line = testing_support::after(copy.run("report"), "COUNTERS ");
        std::cout << name << "'s players.dat: " << line << std::endl;
        return line;
    }

    testing_support::TempDir serverFolder;
    testing_support::ServerChild server{TESSARINE_SERVER_BINARY, (serverFolder / "server.db").string()};
    Copy alice{"Alice"};
    Copy bob{"Bob"};
};

// Alice plays w o r d along the bottom row, Bob z in the last column, Bob first when he opens the
// round; Alice wins.
void playToAlicesWin(testing_support::DriverProcess& alice, testing_support::DriverProcess& bob, bool bobOpens = false) {
    const char letters[] = {'w', 'o', 'r', 'd'};
    for (int move = 0; move < 4; ++move) {
        if (bobOpens) {
            bob.run("move z " + std::to_string(6 + 7 * move));
            alice.run("poll");
        }
        alice.run(std::string("move ") + letters[move] + " " + std::to_string(move));
        bob.run("poll");
        if (move == 3 || bobOpens) continue;
        bob.run("move z " + std::to_string(6 + 7 * move));
        alice.run("poll");
    }
    ASSERT_TRUE(testing_support::has(bob.run("report"), "GAMEOVER 1"));
}

// Bob presses "Play Again" first and, as the new round is his to start, moves at once while
// Alice's game-over dialog is still open. Her poll holds his move back from the ended board; her
// "Play Again" deals the new round and then shows it, and the round goes on both ways.
TEST_F(TwoPrograms, AMoveOfTheNextRoundWaitsForPlayAgain) {
    matchUp();
    playToAlicesWin(alice, bob);
    bob.run("deal zzzzzzzz");
    bob.run("again");
    EXPECT_TRUE(testing_support::has(bob.run("report"), "CAPTION Your Turn!"));
    EXPECT_EQ(bob.run("move z 0"), Lines{});
    alice.run("poll");
    const Lines behind = alice.run("report");
    const std::vector<std::string> shown{"CAPTION", "CELL", "DIALOG", "INTERVAL"};
    testing_support::print("Alice, dialog open, after her poll", behind, shown);
    EXPECT_TRUE(testing_support::has(behind, "DIALOG open"));
    EXPECT_TRUE(testing_support::has(behind, "CELL 0 w")) << "the ended board keeps its tiles";

    alice.run("deal abcdefgh");
    alice.run("again");
    const Lines started = alice.run("report");
    testing_support::print("Alice, after Play Again", started, shown);
    EXPECT_EQ(testing_support::after(started, "CELL "), "0 z");
    EXPECT_TRUE(testing_support::has(started, "CAPTION Your Turn"));
    EXPECT_TRUE(testing_support::has(started, "INTERVAL 30000"));
    EXPECT_EQ(alice.run("move a 1"), Lines{});
    bob.run("poll");
    const Lines atBob = bob.run("report");
    testing_support::print("Bob, after Alice's move", atBob, shown);
    EXPECT_TRUE(testing_support::has(atBob, "CELL 1 a"));
    EXPECT_TRUE(testing_support::has(atBob, "CAPTION Your Turn"));
}

// Bob gives up; his quit reaches Alice's poll while her own "Quit Game In Play!" question is open.
// The game is counted once on each side: a win for Alice, a loss for Bob, and Alice's Yes neither
// counts a loss nor posts a quit for a game that has already ended.
TEST_F(TwoPrograms, AQuitArrivingWhileTheQuitQuestionIsOpenCountsTheGameOnce) {
    matchUp();
    alice.run("move w 0");
    bob.run("poll");
    bob.run("computer");
    const Lines atBob = bob.run("report");
    EXPECT_TRUE(testing_support::after(atBob, "CELL ").empty()) << "the computer game starts on a blank board";
    EXPECT_TRUE(testing_support::has(atBob, "PHOTO computer"));

    alice.run("pollwhileasking");
    const Lines asked = alice.run("computer");
    EXPECT_EQ(asked, (Lines{"ASKED Quit Game In Play!", "BOX Opponent Left!"}));
    EXPECT_EQ(counters(alice, "Alice"), "played 1 won 1 lost 0 tied 0");
    EXPECT_EQ(counters(bob, "Bob"), "played 1 won 0 lost 1 tied 0");
}

// Every way of leaving around a game's end, each played by two copies from a fresh match-up. In
// each, one copy's win is the other's loss, or neither counts; the two marked exceptions are the
// paths no copy can tell apart without a record the wire does not have. The counters of both
// players.dat files are printed as a table row.
struct Leaving {
    const char* name;
    bool afterAlicesWin;               // the first game is played to Alice's win first
    std::vector<std::string> before;   // "a <command>" for Alice, "b <command>" for Bob
    char leaver;
    std::vector<std::string> leave;    // the leaver's commands
    bool asked;                        // the leaver was asked "Quit Game In Play!"
    const char* told;                  // the box the other copy shows
    const char* alice;                 // the counters of both players.dat files afterwards
    const char* bob;
    const char* exception = nullptr;   // why the two cannot agree
};

constexpr const char* Won1 = "played 1 won 1 lost 0 tied 0";
constexpr const char* Lost1 = "played 1 won 0 lost 1 tied 0";
constexpr const char* Split2 = "played 2 won 1 lost 1 tied 0";
constexpr const char* Left = "Opponent Left!";
constexpr const char* Quit = "Opponent Quit";

// Both pressed "Play Again"; the round is Bob's to start.
const std::vector<std::string> BothAgain{"b deal zzzzzzzz", "b again", "a deal wordkkkk", "a again", "b move z 0", "a poll"};
std::vector<std::string> bothAgainAnd(std::vector<std::string> more) {
    std::vector<std::string> steps = BothAgain;
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}
const std::vector<std::string> AliceMoved{"a move w 1", "b poll", "b move z 7", "a poll"};

const Leaving Leavings[] = {
    {"StopWhileTheOthersDialogIsOpen", true, {}, 'a', {"stop"}, false, Quit, Won1, Lost1},
    {"StopAfterTheOtherPressedPlayAgain", true, {"b again"}, 'a', {"stop"}, false, Quit, Won1, Lost1},
    {"StopAfterTheOtherPressedPlayAgainAndMoved", true, {"b deal zzzzzzzz", "b again", "b move z 0", "a poll"}, 'a',
     {"stop"}, false, Quit, Won1, Lost1},
    {"ExitWithTheOwnDialogOpen", true, {}, 'a', {"exit"}, false, Quit, Won1, Lost1},
    {"ChangeUserWithTheOwnDialogOpenAfterTheOtherMoved", true, {"b deal zzzzzzzz", "b again", "b move z 0", "a poll"},
     'a', {"changeuser"}, false, Quit, Won1, Lost1},
    {"BothPlayAgainExitBeforeMoving", true, BothAgain, 'a', {"exit"}, false, Quit, Won1, Lost1},
    {"BothPlayAgainComputerGameBeforeMoving", true, BothAgain, 'a', {"computer"}, false, Quit, Won1, Lost1},
    {"BothPlayAgainChangeUserBeforeMoving", true, BothAgain, 'a', {"changeuser"}, false, Quit, Won1, Lost1},
    {"BothPlayAgainCloseTheWindowBeforeMoving", true, BothAgain, 'a', {"close"}, false, Quit, Won1, Lost1},
    {"BothPlayAgainNoToTransferFailedOnTheFirstMove", true, BothAgain, 'a', {"failposts 3", "answer no", "move w 1"},
     false, Quit, Won1, Lost1},
    {"BothPlayAgainExitAfterMoving", true, bothAgainAnd(AliceMoved), 'a', {"exit"}, true, Left, Split2, Split2},
    {"BothPlayAgainComputerGameAfterMoving", true, bothAgainAnd(AliceMoved), 'a', {"computer"}, true, Left, Split2, Split2},
    {"BothPlayAgainChangeUserAfterMoving", true, bothAgainAnd(AliceMoved), 'a', {"changeuser"}, true, Left, Split2, Split2},
    {"BothPlayAgainCloseTheWindowAfterMoving", true, bothAgainAnd(AliceMoved), 'a', {"close"}, true, Left, Split2, Split2},
    {"BothPlayAgainNoToTransferFailedOnTheSecondMove", true, bothAgainAnd(AliceMoved), 'a',
     {"failposts 3", "answer no", "move o 2"}, false, Left, Split2, Split2},
    {"BothPlayAgainExitRightAfterTheMoveGoesOut", true, bothAgainAnd({"a move w 1"}), 'a', {"exit"}, true, Left, Split2,
     Split2},
    {"FirstRoundTheJoinerLeavesBeforeMoving", false, {"a move w 0", "b poll"}, 'b', {"computer"}, true, Left, Won1, Lost1},
    {"FirstRoundNoToTransferFailed", false, {}, 'a', {"failposts 3", "answer no", "move w 0"}, false, Left, Lost1, Won1},
    {"ExceptionAMoveStoredWhoseReplyWasLost", true, BothAgain, 'a', {"losereplies 3", "answer no", "move w 1"}, false, Left,
     Won1, Split2, "the move reached the server, its reply did not: Alice believes it undelivered"},
};

void PrintTo(const Leaving& row, std::ostream* out) { *out << row.name; }

class LeavingAroundGameOver : public TwoPrograms, public ::testing::WithParamInterface<Leaving> {};

TEST_P(LeavingAroundGameOver, OneSidesWinIsTheOthersLossOrNeitherCounts) {
    const Leaving& row = GetParam();
    matchUp();
    if (row.afterAlicesWin) playToAlicesWin(alice, bob);
    for (const std::string& step : row.before) (step[0] == 'a' ? alice : bob).run(step.substr(2));
    Copy& leaver = row.leaver == 'a' ? alice : bob;
    Copy& other = row.leaver == 'a' ? bob : alice;
    Lines said;
    for (const std::string& command : row.leave)
        for (const std::string& line : leaver.run(command)) said.push_back(line);
    EXPECT_EQ(testing_support::has(said, "ASKED Quit Game In Play!"), row.asked) << ::testing::PrintToString(said);

    std::string told;
    for (int poll = 0; poll < 4 && told.empty(); ++poll) told = testing_support::after(other.run("poll"), "BOX ");
    EXPECT_EQ(told, row.told);
    const std::string a = testing_support::after(alice.run("report"), "COUNTERS ");
    const std::string b = testing_support::after(bob.run("report"), "COUNTERS ");
    std::cout << "| " << row.name << " | " << (row.asked ? "asked" : "not asked") << " | " << told << " | " << a << " | "
              << b << " | " << (row.exception ? row.exception : "") << " |" << std::endl;
    EXPECT_EQ(a, row.alice);
    EXPECT_EQ(b, row.bob);
}

INSTANTIATE_TEST_SUITE_P(TwoPrograms, LeavingAroundGameOver, ::testing::ValuesIn(Leavings),
                         [](const ::testing::TestParamInfo<Leaving>& info) { return std::string(info.param.name); });

// Alice has won. While Bob's game-over dialog still asks, she leaves, or plays again and makes
// the first move of the next round. Bob answers Yes: his copy reads the mailbox as soon as the
// click is over, not an interval later, so within three seconds he is told she has gone (and no
// round is left on his board) or sees her move; nothing else changes, and nothing is counted.
struct Rematch {
    const char* name;
    bool bobHosts;                     // Bob opens the first round, so Alice opens the next
    std::vector<std::string> alice;    // what Alice does before Bob answers
    const char* told;                  // the box Bob is shown, "" for none
    std::vector<std::string> board;    // the cells Bob sees afterwards
};

const Rematch Rematches[] = {
    {"AliceClosesTheGame", false, {"close"}, "Opponent Quit", {}},
    {"AliceAnswersNo", false, {"stop"}, "Opponent Quit", {}},
    {"AliceAnswersYesAndMovesFirst", true, {"deal wordkkkk", "again", "move w 3"}, "", {"CELL 3 w"}},
};

void PrintTo(const Rematch& row, std::ostream* out) { *out << row.name; }

class PlayAgainReadsTheMailboxAtOnce : public TwoPrograms, public ::testing::WithParamInterface<Rematch> {};

TEST_P(PlayAgainReadsTheMailboxAtOnce, BobKnowsWithinThreeSecondsThatAliceLeftOrMoved) {
    using testing_support::after;
    using testing_support::has;
    const Rematch& row = GetParam();
    if (row.bobHosts) ASSERT_NO_FATAL_FAILURE(matchUpBobHosting());
    else ASSERT_NO_FATAL_FAILURE(matchUp());
    ASSERT_NO_FATAL_FAILURE(playToAlicesWin(alice, bob, row.bobHosts));
    const std::string alicesCounters = after(alice.run("report"), "COUNTERS ");
    for (const std::string& step : row.alice) alice.run(step);

    // Otherwise the poll's own tick would tell Bob all the same: his dialog still asks, and that
    // tick is more than three seconds away.
    const Lines asking = bob.run("report");
    ASSERT_TRUE(has(asking, "DIALOG open"));
    ASSERT_GT(std::stoi(after(asking, "NEXTPOLL ")), 3000);
    const int fetches = std::stoi(after(asking, "FETCHES "));

    bob.run("deal zzzzzzzz");
    Lines shown = bob.run("again");
    EXPECT_EQ(std::stoi(after(bob.run("report"), "FETCHES ")), fetches + 1) << "one mailbox request follows the click";
    for (const std::string& line : bob.run("advance 3000")) shown.push_back(line);
    const Lines seen = bob.run("report");
    const std::vector<std::string> prefixes{"BOX",      "CAPTION",  "CELL",   "RACK",   "PANELCOUNTERS",
                                            "BEHINDBOX", "COUNTERS", "DIALOG", "FETCHES"};
    testing_support::print("Bob, 3 s after Yes", shown, prefixes);
    testing_support::print("Bob, 3 s after Yes", seen, prefixes);

    EXPECT_EQ(after(shown, "BOX "), row.told);
    EXPECT_EQ(std::stoi(after(seen, "FETCHES ")), fetches + 1);
    EXPECT_TRUE(has(seen, "DIALOG none"));
    Lines board;
    for (const std::string& line : seen)
        if (line.rfind("CELL ", 0) == 0) board.push_back(line);
    EXPECT_EQ(board, row.board);
    // Nobody has won or lost anything since Alice's win: not in either players.dat, nor on the
    // panel Bob sees (behind the box, when one tells him she has gone).
    EXPECT_EQ(after(seen, "COUNTERS "), after(asking, "COUNTERS "));
    EXPECT_EQ(after(alice.run("report"), "COUNTERS "), alicesCounters);
    EXPECT_EQ(after(seen, *row.told ? "BEHINDBOX " : "PANELCOUNTERS "), after(asking, "PANELCOUNTERS "));
    if (*row.told) {
        EXPECT_TRUE(has(seen, "RACK " + std::string(16, 'x'))) << "no rack left to play";
        EXPECT_TRUE(has(seen, "CAPTION "));
    } else {
        // Her move is applied as any poll applies one, and that is all the poll does.
        EXPECT_TRUE(has(seen, "RACK zzzzzzzz"));
        EXPECT_TRUE(has(seen, "CAPTION Your Turn"));
        EXPECT_TRUE(has(seen, "TURN Bob"));
        EXPECT_TRUE(has(seen, "GAMEOVER 0"));
        EXPECT_TRUE(has(seen, "INTERVAL 30000"));
        EXPECT_EQ(after(seen, "PANEL "), after(asking, "PANEL "));
        Lines statusBefore, statusAfter;
        for (const std::string& line : asking)
            if (line.rfind("STATUS ", 0) == 0) statusBefore.push_back(line);
        for (const std::string& line : seen)
            if (line.rfind("STATUS ", 0) == 0) statusAfter.push_back(line);
        EXPECT_EQ(statusAfter, statusBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(TwoPrograms, PlayAgainReadsTheMailboxAtOnce, ::testing::ValuesIn(Rematches),
                         [](const ::testing::TestParamInfo<Rematch>& info) { return std::string(info.param.name); });
