#include "app/Program.h"

#include "engine/GameOverSeam.h"
#include "engine/State.h"
#include "netplay/InetGame.h"
#include "platform/help/HelpWindow.h"
#include "platform/inet/CurlHttpClient.h"
#include "platform/seams/Random.h"
#include "platform/shellexec/DesktopShell.h"
#include "platform/sound/QtSoundPlayer.h"
#include "platform/ui/CommonDialog.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Files.h"
#include "platform/ui/LinePrompt.h"
#include "platform/ui/qt/QtBinding.h"
#include "platform/ui/qt/QtClock.h"
#include "platform/ui/qt/QtDialogs.h"
#include "platform/ui/qt/QtWaitPainter.h"
#include "shell/PlayMore.h"
#include "window/LeaveInternet.h"

#include <cstdio>
#include <cstdlib>

namespace app {

namespace {

namespace ui = platform::ui;

// The game's "End": every window goes at once, nothing is asked.
class ImmediateExit final : public platform::ProgramExit {
public:
    void exitProgram() override {
        // No window is asked anything and no handler runs on; files are closed by the handlers
        // that opened them.
        std::fflush(nullptr);
        std::_Exit(0);
    }
};

} // namespace

struct Program::Parts {
    ui::qt::QtBinding binding;
    ui::qt::QtDialogs dialogs{binding};
    ui::qt::QtLinePrompt prompt{binding};
    ui::qt::QtFilePicker picker{binding};
    ui::qt::QtClock clock;
    ui::qt::QtWaitPainter painter;
    platform::RealRandom random;
    platform::sound::QtSoundPlayer sound;
    platform::inet::CurlHttpClient http;
    platform::shellexec::DesktopShell shell{ui::programFolder().string()};
    ImmediateExit immediateExit;
};

Program::Program(platform::ProgramExit* exit) : m_parts(std::make_unique<Parts>()) {
    Parts& p = *m_parts;
    engine::state().services = {&p.dialogs, &p.clock, &p.random, &p.sound, &p.http,
                                exit ? exit : &p.immediateExit, &p.shell, &p.painter};
    // The windows tell a press made during one of the game's pauses by the same clock.
    ui::Desktop::instance().setClock(&p.clock);
    ui::setLinePrompt(&p.prompt);
    ui::setFilePicker(&p.picker);
    // The common dialog's help commands open the program's help window.
    ui::setHelpViewer([](const std::string& file, int command, int context) {
        platform::help::showHelp(file, command, context);
    });
    // A game that ends opens the shell's game-over dialog.
    engine::setGameOverDialog(&shell::playMoreDialog());
    // Giving up an Internet game tells the opponent through the game server.
    window::setQuitInternetGame(&netplay::QuitInternetGame);
}

Program::~Program() {
    window::setQuitInternetGame(nullptr);
    engine::setGameOverDialog(nullptr);
    ui::setHelpViewer({});
    ui::setFilePicker(nullptr);
    ui::setLinePrompt(nullptr);
    ui::Desktop::instance().setClock(nullptr);
    engine::state().services = {};
}

platform::ui::qt::QtBinding& Program::binding() {
    return m_parts->binding;
}

} // namespace app
