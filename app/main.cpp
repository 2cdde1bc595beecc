#include "app/commandline.h"
#include "app/exportcommand.h"
#include "app/stderrreporter.h"
#include "app/tree.h"
#include "app/treecommand.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

namespace {

// Help, the version and the exports need no display: a QCoreApplication is enough.
int runWithoutWindow(int argc, char *argv[], CommandLine &commandLine)
{
    QCoreApplication application(argc, argv);
    switch (commandLine.mode()) {
    case CommandLine::Mode::ExportAnimation:
        return runExportCommand(commandLine.exportPath(), commandLine.figureFile(),
                                commandLine.figureChoice());
    case CommandLine::Mode::ExportFirmware:
        return runFirmwareCommand(commandLine.firmwarePath(), commandLine.figureFiles());
    case CommandLine::Mode::WriteTree:
        return runTreeCommand(commandLine.treePort(), commandLine.figureFiles(),
                              commandLine.treePins(), commandLine.treeLitLow());
    case CommandLine::Mode::HelpOrVersion:
    case CommandLine::Mode::Window:
        break;
    }
    commandLine.showHelpOrVersion();
}

int runWindow(int argc, char *argv[], const CommandLine &commandLine)
{
    QApplication application(argc, argv);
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
    // Read before any application object exists: a mistake is told without a display.
    CommandLine commandLine;
    if (!commandLine.parse(CommandLine::arguments(argc, argv))) {
        StderrReporter::report(commandLine.errorText().toStdString());
        return CommandLine::UsageError;
    }
    if (commandLine.mode() == CommandLine::Mode::Window)
        return runWindow(argc, argv, commandLine);
    return runWithoutWindow(argc, argv, commandLine);
}
