/*
 * Takes a windowless run from its arguments to an exit status. runWithoutWindow() sets up the
 * application object and the translations, parses the arguments and passes the result to
 * runMode(), which calls the command for the mode. Commands signal failure by throwing, and
 * reportingFailures(), wrapped around all of it, turns that into a message and a status.
 */
#include "cli/windowlessrun.h"

#include "cli/commandline.h"
#include "cli/exportcommand.h"
#include "cli/playtreecommand.h"
#include "cli/treecommand.h"
#include "messages/stderrreporter.h"
#include "messages/translations.h"

#include <QCoreApplication>

#include <cstdlib>
#include <optional>

namespace {

int runMode(const CommandLine &commandLine)
{
    switch (commandLine.mode()) {
    case CommandLine::Mode::ExportAnimation:
        runExportCommand(commandLine.exportPath(), commandLine.figureFile(),
                         commandLine.figureChoice(), commandLine.exportsAll());
        break;
    case CommandLine::Mode::ExportFirmware:
        runFirmwareCommand(commandLine.firmwarePath(), commandLine.figureFiles());
        break;
    case CommandLine::Mode::WriteTree:
        runTreeCommand(commandLine.treePort(), commandLine.figureFiles(), commandLine.treeWiring());
        break;
    case CommandLine::Mode::PlayTree:
        // The one command with a status of its own, since a signal may end it: SIGINT, 2, gives
        // 128 + 2 = 130. The others return nothing, so coming back from them means success.
        return runPlayTreeCommand(commandLine.treePort(), commandLine.figureFiles(),
                                  commandLine.treeWiring(), commandLine.loops());
    case CommandLine::Mode::HelpOrVersion:
    case CommandLine::Mode::Window:
        break;
    }
    return EXIT_SUCCESS;
}

} // namespace

int reportingFailures(const std::function<int()> &run) noexcept
{
    try {
        return run();
    } catch (...) {
        StderrReporter::reportCurrentException();
        return EXIT_FAILURE;
    }
}

int runWithoutWindow(int argc, char *argv[], const QStringList &arguments)
{
    // Outside the guard, so that a failure is still told in the user's language.
    std::optional<QCoreApplication> application;
    return reportingFailures([&] {
        application.emplace(argc, argv);
        Translations::install();
        // Built after install(), because the constructor already makes the option texts.
        CommandLine commandLine;
        if (!commandLine.parse(arguments)) {
            StderrReporter::report(commandLine.errorText());
            return CommandLine::UsageError;
        }
        // showHelpOrVersion() does not return, so runMode() is not reached in this mode.
        if (commandLine.mode() == CommandLine::Mode::HelpOrVersion)
            commandLine.showHelpOrVersion();
        return runMode(commandLine);
    });
}
