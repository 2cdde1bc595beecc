#include "cli/commandline.h"
#include "cli/windowlessrun.h"
#include "designer/tree.h"
#include "messages/translations.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

namespace {

int runWindow(int argc, char *argv[], const CommandLine &commandLine)
{
    QApplication application(argc, argv);
    Translations::install();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icon.png")));
    // Ties the window to the menu entry and its icon where the desktop asks by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(PINELUME_APP_ID));

    TForm1 Form1;
    Form1.show();
    // Once the window shows, so that a chooser or an error box opens over it.
    if (const QString figureFile = commandLine.figureFile(); !figureFile.isEmpty())
        QTimer::singleShot(0, &Form1, [&Form1, figureFile] { Form1.openFigureFile(figureFile); });
    if (const QString showFile = commandLine.showFile(); !showFile.isEmpty())
        QTimer::singleShot(0, &Form1, [&Form1, showFile] { Form1.openShowFile(showFile); });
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
