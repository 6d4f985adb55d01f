#pragma once
// The real outside world of one run, made and wired in one place: the screen binding that shows
// the windows, the boxes, prompt and file picker that open over them, the help viewer, the clock
// that the game's pauses and the windows share, random numbers, sound, HTTP, the desktop shell
// and the program's end; and the seams through which the game opens the shell's game-over dialog
// and tells the game server of a given-up Internet game. Needs the QApplication. Undoes its
// wiring when it goes.
#include "platform/seams/ProgramExit.h"

#include <memory>

namespace platform::ui::qt {
class QtBinding;
}

namespace app {

class Program {
public:
    // exit: how the program ends; none: at once, as the game's "End" does.
    explicit Program(platform::ProgramExit* exit = nullptr);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    platform::ui::qt::QtBinding& binding();

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};

} // namespace app
