#include "cli/commandline.h"
#include "cli/windowlessrun.h"
#include "designer/mainwindow.h"
#include "designer/terminationsignal.h"
#include "messages/translations.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <csignal>

namespace {

int runWindow(int argc, char *argv[], const CommandLine &commandLine)
{
    QApplication application(argc, argv);
    Translations::install();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icon.png")));
    // Ties the window to the menu entry and its icon where the desktop asks by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(PINELUME_APP_ID));

    MainWindow window;
    // SIGTERM ends the program as quitting does, but at once and without asking about unsaved
    // changes: no one may be there to answer, and a dialog would hold up the system's shutdown.
    TerminationSignal termination;
    QObject::connect(&termination, &TerminationSignal::received, &window, [&window] {
        window.endWithoutAsking();
        QCoreApplication::exit(128 + SIGTERM);
    });
    window.show();
    // Once the window shows, so that a chooser or an error box opens over it.
    if (const QString figureFile = commandLine.figureFile(); !figureFile.isEmpty())
        QTimer::singleShot(0, &window,
                           [&window, figureFile] { window.openFigureFile(figureFile); });
    if (const QString showFile = commandLine.showFile(); !showFile.isEmpty())
        QTimer::singleShot(0, &window, [&window, showFile] { window.openShowFile(showFile); });
    return application.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    CommandLine::setApplicationIdentity();
    // Read before any application object exists: only a window run needs a display.
    const QStringList arguments = CommandLine::arguments(argc, argv);
    if (CommandLine commandLine;
        commandLine.parse(arguments) && commandLine.mode() == CommandLine::Mode::Window)
        return runWindow(argc, argv, commandLine);
    return runWithoutWindow(argc, argv, arguments);
}
