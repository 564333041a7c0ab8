/*
 * Starts the application: checks for a display, reads the command line, opens the documents named
 * there and runs the event loop.
 */
#include "ApplicationSetup.h"
#include "DocumentController.h"
#include "MainWindowController.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Comes before QApplication, which ends the process itself when it cannot reach a display.
    if (!ApplicationSetup::hasDisplay()) {
        std::fputs("Corvane X needs a graphical display: neither DISPLAY nor WAYLAND_DISPLAY is set.\n", stderr);
        return 1;
    }
    QApplication application(argc, argv);
    ApplicationSetup::configure(application);

    QCommandLineParser parser;
    parser.setApplicationDescription(QApplication::translate("main", "Plans projects as Gantt charts."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("files"), QApplication::translate("main", "Documents to open."),
                                 QStringLiteral("[FILE…]"));
    // Ends the process here for the help and version options and for unknown ones.
    parser.process(application);

    // Declared after the application object, so it is destroyed before it.
    DocumentController documents;
    // Every file refused (each said why): there is nothing to show.
    if (!documents.openAtStartUp(parser.positionalArguments()))
        return 1;
    // The last window closed ends the application.
    return QApplication::exec();
}
