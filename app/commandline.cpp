/*
 * Declares the program's options, decides from the raw arguments whether a run needs a window, and
 * checks that the options given fit together. isConsoleRun() comes first and works without the
 * parser, since the kind of application object depends on its answer. process() then parses, and
 * the accessors read the parser's result, so they mean nothing before it.
 */
#include "app/commandline.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

// An option with a value name, such as OUT, requires a value; m_litLow has none and is a plain
// switch. An option that should run without a window also needs its name in ConsoleOptionNames,
// because isConsoleRun() does not look at these objects.
CommandLine::CommandLine()
    : m_export(QStringLiteral("export"),
               QStringLiteral("Writes the playback of the figure in FIGURE_FILE into OUT as an "
                              "animation, a WebP or a GIF by OUT's suffix (.webp, .gif), and ends; "
                              "no window opens."),
               QStringLiteral("OUT"))
    , m_exportFirmware(QStringLiteral("export-firmware"),
                       QStringLiteral("Writes into OUT.ino the program for the tree's board "
                                      "(Arduino Uno, Nano) that plays every figure of the "
                                      "FIGURE_FILEs in order, for ever, and ends; no window "
                                      "opens."),
                       QStringLiteral("OUT.ino"))
    , m_writeTree(QStringLiteral("write-tree"),
                  QStringLiteral("Stores every figure of the FIGURE_FILEs, in order, as the show "
                                 "of the tree's board on the serial port PORT (writing Pinelume's "
                                 "player onto the board first if needed), and ends once the board "
                                 "confirmed it; no window opens."),
                  QStringLiteral("PORT"))
    , m_pins(QStringLiteral("pins"),
             QStringLiteral("With --write-tree: the Arduino pins (2..19) of LEDs 0..7, "
                            "comma-separated; 2,3,4,5,6,7,8,9 unless given."),
             QStringLiteral("P0,...,P7"))
    , m_litLow(QStringLiteral("lit-low"),
               QStringLiteral("With --write-tree: an LED is lit when its pin is low, not high."))
{
    m_parser.setApplicationDescription(
            QStringLiteral("Designs light sequences (figures) for a fir tree fitted with eight "
                           "LEDs, and saves each as one line of program source."));
    m_parser.addHelpOption();
    m_parser.addVersionOption();
    m_parser.addOption(m_export);
    m_parser.addOption(m_exportFirmware);
    m_parser.addOption(m_writeTree);
    m_parser.addOption(m_pins);
    m_parser.addOption(m_litLow);
    m_parser.addPositionalArgument(
            QStringLiteral("FIGURE_FILE"),
            QStringLiteral("A file holding figure lines, such as a saved NAME.txt or a whole "
                           "program, opened at start; with several figures you choose one."),
            QStringLiteral("[FIGURE_FILE]"));
}

bool CommandLine::isConsoleRun(int argc, const char *const argv[])
{
    for (int i = 1; i < argc; ++i) {
        std::string_view argument = argv[i];
        // What follows "--" is a file name even if it starts with a dash, so it cannot ask for a
        // console run.
        if (argument == "--")
            return false;
        if (!argument.starts_with('-'))
            continue;
        // One dash or two are treated alike. A lone "-" leaves an empty name, which matches
        // nothing.
        argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
        // Cuts off an attached value: "--export=out.gif" is compared as "export". Without a "=",
        // find() gives npos and the name stays whole.
        argument = argument.substr(0, argument.find('='));
        for (const char *name : ConsoleOptionNames) {
            if (argument == name)
                return true;
        }
    }
    return false;
}

void CommandLine::setApplicationIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("pinelume"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PINELUME_VERSION));
}

// Ends the process, so the checks in process() report the first conflict and go no further. The
// message starts with the application name, which setApplicationIdentity() should have set by
// then.
static void failWith(const char *message)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), message);
    std::exit(EXIT_FAILURE);
}

void CommandLine::process(const QCoreApplication &application)
{
    // Help, the version and unknown options end the program inside this call; the checks below see
    // arguments that parsed.
    m_parser.process(application);
    if (exportsAnimation() && exportsFirmware())
        failWith("--export and --export-firmware cannot be given together");
    if (writesTree() && (exportsAnimation() || exportsFirmware()))
        failWith("--write-tree cannot be given with --export or --export-firmware");
    // Both names are in ConsoleOptionNames, so a run with --pins alone gets this error without
    // needing a display.
    if ((m_parser.isSet(m_pins) || m_parser.isSet(m_litLow)) && !writesTree())
        failWith("--pins and --lit-low go with --write-tree");
    // Several files make sense where their figures are joined into one show, for the firmware and
    // the tree; the window and --export take a single one.
    if (m_parser.positionalArguments().size() > 1 && !exportsFirmware() && !writesTree())
        failWith("only one FIGURE_FILE can be opened at a time");
}

// Gives the first file, which process() has made the sole one unless firmware is exported or the
// tree is written. Those modes should use figureFiles().
QString CommandLine::figureFile() const
{
    const QStringList positional = m_parser.positionalArguments();
    return positional.isEmpty() ? QString() : positional.front();
}

QStringList CommandLine::figureFiles() const
{
    return m_parser.positionalArguments();
}

bool CommandLine::exportsAnimation() const
{
    return m_parser.isSet(m_export);
}

// Empty when the option is absent, and the last value if it was given more than once. An empty
// value can also be typed, so ask exportsAnimation() whether to export.
QString CommandLine::exportPath() const
{
    return m_parser.value(m_export);
}

bool CommandLine::exportsFirmware() const
{
    return m_parser.isSet(m_exportFirmware);
}

QString CommandLine::firmwarePath() const
{
    return m_parser.value(m_exportFirmware);
}

bool CommandLine::writesTree() const
{
    return m_parser.isSet(m_writeTree);
}

QString CommandLine::treePort() const
{
    return m_parser.value(m_writeTree);
}

// The text as typed: its form and the pin range are not checked here, and the default pins named
// in the help are not filled in.
QString CommandLine::treePins() const
{
    return m_parser.value(m_pins);
}

bool CommandLine::treeLitLow() const
{
    return m_parser.isSet(m_litLow);
}
