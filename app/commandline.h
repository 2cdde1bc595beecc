#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>

class QCoreApplication;

// The program's arguments:  pinelume [options] [FIGURE_FILE]
//
// Some runs need no window: help, the version, and any option listed in ConsoleOptionNames,
// such as --export OUT, which writes the figure file's animation, and --export-firmware OUT,
// which writes the program for the tree's board that plays every figure of the files given,
// and --write-tree PORT, which stores those figures on the board itself over its serial port.
// main() asks isConsoleRun() before any application object exists and starts those in a
// QCoreApplication, so they work without a display; every other run gets the window.
class CommandLine
{
public:
    CommandLine();

    // Options whose presence makes a run without a window, by their names without dashes.
    static constexpr const char *ConsoleOptionNames[]
            = { "h",          "help", "help-all", "v", "version", "export", "export-firmware",
                "write-tree", "pins", "lit-low" };

    // Looks at the raw arguments for a console option, up to a "--" that ends the options.
    static bool isConsoleRun(int argc, const char *const argv[]);

    // Sets the name and version that --help and --version print; callable before the
    // application object exists.
    static void setApplicationIdentity();

    // Reads the running application's arguments. Help, the version and argument errors are
    // printed here and end the program, as users expect of a command.
    void process(const QCoreApplication &application);

    // After process(): the figure file to open at start, or an empty string.
    QString figureFile() const;
    // After process(): every FIGURE_FILE, which only --export-firmware takes more than one of.
    QStringList figureFiles() const;
    // After process(): whether --export was given, and where it writes the animation.
    bool exportsAnimation() const;
    QString exportPath() const;
    // After process(): whether --export-firmware was given, and where it writes the program.
    bool exportsFirmware() const;
    QString firmwarePath() const;

    // After process(): whether --write-tree was given, the port it writes to, and the wiring
    // options as given (--pins, empty when absent; --lit-low).
    bool writesTree() const;
    QString treePort() const;
    QString treePins() const;
    bool treeLitLow() const;

    // For the modes that read options of their own.
    QCommandLineParser &parser() { return m_parser; }

private:
    QCommandLineParser m_parser;
    QCommandLineOption m_export;
    QCommandLineOption m_exportFirmware;
    QCommandLineOption m_writeTree;
    QCommandLineOption m_pins;
    QCommandLineOption m_litLow;
};
