#include "ApplicationSetup.h"
#include "DocumentController.h"
#include "MainWindow.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>

int main(int argc, char* argv[])
{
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
    parser.process(application);

    DocumentController documents;
    const QStringList files = parser.positionalArguments();
    if (files.isEmpty()) {
        documents.newDocument();
    } else {
        for (const QString& file : files)
            documents.openDocument(file);
        // Every file was refused (each said why): there is nothing to show.
        if (documents.windows().empty())
            return 1;
    }
    // The last window closed ends the application.
    return QApplication::exec();
}
