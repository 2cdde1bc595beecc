#include "app/commandline.h"
#include "app/exportcommand.h"
#include "app/tree.h"
#include "app/treecommand.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

namespace {

// Help and the version are printed by CommandLine::process(), which ends the program there.
// A mode that works without a window adds its option to CommandLine::ConsoleOptionNames and
// its branch after process(), returning the program's exit code.
int runWithoutWindow(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    CommandLine commandLine;
    commandLine.process(application);
    if (commandLine.exportsAnimation())
        return runExportCommand(commandLine.exportPath(), commandLine.figureFile());
    if (commandLine.exportsFirmware())
        return runFirmwareCommand(commandLine.firmwarePath(), commandLine.figureFiles());
    if (commandLine.writesTree()) {
        return runTreeCommand(commandLine.treePort(), commandLine.figureFiles(),
                              commandLine.treePins(), commandLine.treeLitLow());
    }
    return 0;
}

int runWindow(int argc, char *argv[])
{
    QApplication application(argc, argv);
    CommandLine commandLine;
    commandLine.process(application);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icon.png")));
    // Ties the window to the menu entry and its icon where the desktop asks by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(PINELUME_APP_ID));

    TForm1 Form1;
    Form1.show();
    // Once the window shows, so that a chooser or an error box opens over it.
    if (const QString figureFile = commandLine.figureFile(); !figureFile.isEmpty())
        QTimer::singleShot(0, &Form1, [&Form1, figureFile] { Form1.openFigureFile(figureFile); });
    return application.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    CommandLine::setApplicationIdentity();
    if (CommandLine::isConsoleRun(argc, argv))
        return runWithoutWindow(argc, argv);
    return runWindow(argc, argv);
}
