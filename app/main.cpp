// Tessarine: the real outside world, then the login window.
#include "app/Program.h"
#include "shell/Startup.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    app::Program program;
    // Login first: it leads to the game window, or through the profile editor for a new name.
    shell::startProgram();
    return app.exec();
}
