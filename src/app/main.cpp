#include "ApplicationSetup.h"
#include "MainWindow.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (!ApplicationSetup::hasDisplay()) {
        std::fputs("Corvane X needs a graphical display: neither DISPLAY nor WAYLAND_DISPLAY is set.\n", stderr);
        return 1;
    }
    QApplication application(argc, argv);
    ApplicationSetup::configure(application);

    MainWindow window;
    window.show();
    return QApplication::exec();
}
