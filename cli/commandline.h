#pragma once

#include "firmware/showcodec.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

// The program's arguments:  pinelume [options] [FIGURE_FILE]
//
// main() reads them with parse() before any application object exists, so that a mistake,
// help and the version never need a display, and only a valid window run creates the
// QApplication. Help, the version, --export OUT (the animation of one figure, picked with
// --figure when the file holds several, or of all of them in order with --all) and
// --export-firmware OUT.ino (the program for the
// tree's board that plays every figure of the files), --write-tree PORT (those figures
// stored on the board itself over its serial port) and --play-tree PORT (played live there,
// once or with --loop until stopped) run without a window. Such a run reads
// them again once its QCoreApplication holds the translations: the texts are made in the
// constructor and by parse(), so help and mistakes are then in the user's language.
// --show FILE opens a show in the window, so it is a window run.
class CommandLine
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)

public:
    // What the arguments ask for.
    enum class Mode { Window, HelpOrVersion, ExportAnimation, ExportFirmware, WriteTree, PlayTree };

    // The exit status of a run whose arguments are wrong, as other commands use it.
    static constexpr int UsageError = 2;

    CommandLine();

    // Sets the name and version that --help and --version print; callable before the
    // application object exists.
    static void setApplicationIdentity();

    // The program's arguments as the application object would see them, argv[0] first.
    static QStringList arguments(int argc, const char *const argv[]);

    // Reads the arguments, argv[0] first, leaving out the options of the window system (such as
    // -platform or -style) that QApplication takes for itself. Returns false for an argument
    // mistake: an unknown option, a missing value, too many files, options that do not go
    // together, a --pins that is no wiring; errorText() then says which, in one line.
    bool parse(const QStringList &arguments);
    QString errorText() const { return m_error; }

    // After parse():
    Mode mode() const;
    // The figure file to open at start or to export, or an empty string.
    QString figureFile() const;
    // Every FIGURE_FILE, which only --export-firmware takes more than one of.
    QStringList figureFiles() const;
    // Where --export writes the animation and --export-firmware the program.
    QString exportPath() const;
    QString firmwarePath() const;
    // The figure --figure picks, as given (a name, or a position from 1 when all digits), or an
    // empty string.
    QString figureChoice() const;
    // Whether --export writes every figure of the file, one after another (--all).
    bool exportsAll() const;
    // The show --show opens in the window, or an empty string.
    QString showFile() const;

    // In a HelpOrVersion run, once a QCoreApplication exists: prints help or the version as
    // Qt's parser does and ends the program.
    [[noreturn]] void showHelpOrVersion();

    // After parse(), for --write-tree and --play-tree: the port, and the wiring that --pins and
    // --lit-low give.
    QString treePort() const;
    TreeWiring treeWiring() const;
    // Whether --play-tree plays the figures until stopped (--loop).
    bool loops() const;

private:
    QString mistake() const;
    // Reads --pins and --lit-low into `wiring`; returns what is wrong with --pins, or an empty
    // string.
    QString readWiring(TreeWiring &wiring) const;

    QCommandLineParser m_parser;
    QCommandLineOption m_export;
    QCommandLineOption m_exportFirmware;
    QCommandLineOption m_figure;
    QCommandLineOption m_all;
    QStringList m_arguments;
    QString m_error;
    QCommandLineOption m_writeTree;
    QCommandLineOption m_pins;
    QCommandLineOption m_litLow;
    QCommandLineOption m_show;
    QCommandLineOption m_playTree;
    QCommandLineOption m_loop;
};
