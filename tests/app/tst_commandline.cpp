/*
 * Checks a program's command line at two levels: the parser and the failure reporter are called in
 * this process, while help, mistakes, exports and languages are tried by running the built
 * executable without a display. Each test is a pair of slots, where the `_data` one lists rows of
 * arguments with what they must lead to, and the other fetches one row and checks it. Runs of the
 * executable go through `runProgram`, mostly in a fresh temporary folder holding the small figure
 * files built from the constants at the top, and are judged by exit status, standard output and
 * standard error. Expected messages are compared word for word, so rewording a message or a
 * translation means changing its row here. The sample lines, `ManyFigures` and `ManyList` describe
 * the same figures and must be changed together.
 */
#include "cli/commandline.h"
#include "cli/windowlessrun.h"
#include "figurefile/figurefilemessages.h"
#include "model/pinelumeerror.h"
#include "tests/support/displaylessrun.h"
#include "tests/support/filetree.h"

#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <new>
#include <stdexcept>

namespace {

// Each sample line differs from the others in its numbers, so that an export of the wrong one can
// show as different bytes. The text after `//` is the figure's name, which `--figure` looks up.
const QByteArray RedLine = "SomeOne (3,5,7,8,8,8,8,8,8,200);     //Red\r\n";
const QByteArray FastLine = "SomeOne (2,0,1,8,8,8,8,8,8,50);     //Fast\r\n";
// No `//` part, so this figure can be picked by its position but not by a name.
const QByteArray NamelessLine = "SomeOne (1,4,8,8,8,8,8,8,8,100);\r\n";
// The name is all digits on purpose: `--figure 2024` could mean this name or a position, and a row
// below settles which.
const QByteArray YearLine = "SomeOne (1,6,7,8,8,8,8,8,8,100);     //2024\r\n";
// Shares its name with the next line but not its numbers, so picking by name is ambiguous while
// positions 5 and 6 still tell the two apart.
const QByteArray TwinLine = "SomeOne (2,3,8,8,8,8,8,8,8,30);     //Twin\r\n";
const QByteArray OtherTwinLine = "SomeOne (1,1,2,8,8,8,8,8,8,30);     //Twin\r\n";
// Many.txt in the figure rows: six figures, one without a name, two sharing one.
const QByteArray ManyFigures = RedLine + FastLine + NamelessLine + YearLine + TwinLine
                               + "// not a figure\r\n" + OtherTwinLine;
// The list as the program's messages print it, in file order and counting from 1. The line that is
// no figure gets no number, so the last twin is 6 although it stands on the seventh line of the
// file.
const QString ManyList = "1 \"Red\", 2 \"Fast\", 3 (no name), 4 \"2024\", 5 \"Twin\", 6 \"Twin\"";

// Rows name their figure files without a folder, so `folder` has to be the one the test wrote them
// into. `language` holds NAME=value settings such as `LANG=C`; most tests leave it empty.
DisplaylessRun runProgram(const QStringList &arguments, const QString &folder,
                          const QStringList &language = {})
{
    // The executable's path is a string literal the build must define as PINELUME_EXECUTABLE;
    // without it this file does not compile.
    return runWithoutDisplay(QStringLiteral(PINELUME_EXECUTABLE), arguments, folder, 60000,
                             language);
}

// What `run` writes on standard error, through a file put in its place meanwhile.
QByteArray standardErrorOf(const std::function<void()> &run)
{
    // Declared before the switch, so the file outlives the time standard error points at it; it is
    // removed when the function returns.
    QTemporaryFile file;
    // `run` is not called in this case. The text returned matches no expected message, so the
    // caller's comparison fails instead of passing unnoticed.
    if (!file.open())
        return "(no file for standard error)";
    // Whatever is still buffered from before belongs to the real standard error, so it has to
    // leave before the descriptor is switched.
    std::fflush(stderr);
    // Keeps a second descriptor on the real standard error; `dup2` closes the original one, and
    // without this copy there would be nothing to put back.
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(file.handle(), STDERR_FILENO);
    // `run` has to return normally: the lines that put standard error back come after it and are
    // passed over if it throws.
    run();
    // Flushed again before switching back, or text that `run` left in the buffer would go to the
    // real standard error and be missing from the result.
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    // The duplicated descriptor shares its position with the file, which stands at the end of what
    // was written; reading without going back would give nothing.
    file.seek(0);
    return file.readAll();
}

using Mode = std::function<int()>;

} // namespace

// Lets both types be columns of a test table, for `addColumn` and `QFETCH`. The macro has to stand
// outside any namespace and before the first use of the type; the second `Mode` is the function
// alias from the unnamed namespace above.
Q_DECLARE_METATYPE(CommandLine::Mode)
Q_DECLARE_METATYPE(Mode)

// The program's arguments: what they ask for, and the real program run without a display.
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs the slots by name: it calls the one ending in `_data` first to fill the table,
    // then the other once for each row. Renaming one of a pair without the other leaves the test
    // without its rows.
    void readsTheArguments_data();
    void readsTheArguments();
    void runsWithoutADisplay_data();
    void runsWithoutADisplay();
    void argumentMistakesNeedNoDisplay_data();
    void argumentMistakesNeedNoDisplay();
    void figurePicksWhatIsExported_data();
    void figurePicksWhatIsExported();
    void speaksTheUserLanguage_data();
    void speaksTheUserLanguage();
    void everyFailureIsOneLine_data();
    void everyFailureIsOneLine();
};

// Holds only command lines that must be accepted; the refused ones are in
// `argumentMistakesNeedNoDisplay_data`. Files the rows name need not exist, since parsing is all
// that is done with them.
void TestCommandLine::readsTheArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    // Spelled out because plain `Mode` at this point is the function type declared at the top; the
    // alias just below hides that one for the rest of this function.
    QTest::addColumn<CommandLine::Mode>("mode");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("show"); // --show's FILE, or nothing
    QTest::addColumn<bool>("all"); // whether --export writes every figure

    using Mode = CommandLine::Mode;
    QTest::newRow("no arguments: the window")
            << QStringList {} << Mode::Window << QStringList {} << QString() << false;
    QTest::newRow("a figure file") << QStringList { "Red.txt" } << Mode::Window
                                   << QStringList { "Red.txt" } << QString() << false;
    QTest::newRow("--help") << QStringList { "--help" } << Mode::HelpOrVersion << QStringList {}
                            << QString() << false;
    QTest::newRow("-h") << QStringList { "-h" } << Mode::HelpOrVersion << QStringList {}
                        << QString() << false;
    QTest::newRow("--help-all") << QStringList { "--help-all" } << Mode::HelpOrVersion
                                << QStringList {} << QString() << false;
    QTest::newRow("--version") << QStringList { "--version" } << Mode::HelpOrVersion
                               << QStringList {} << QString() << false;
    // Asking for the version decides the mode wherever it stands, yet the file given before it is
    // still reported.
    QTest::newRow("-v after a file") << QStringList { "Red.txt", "-v" } << Mode::HelpOrVersion
                                     << QStringList { "Red.txt" } << QString() << false;
    // `red.gif` is the option's value and must not turn up among the figure files. The next row
    // gives the value after `=` and the file first, with the same result.
    QTest::newRow("--export") << QStringList { "--export", "red.gif", "Red.txt" }
                              << Mode::ExportAnimation << QStringList { "Red.txt" } << QString()
                              << false;
    QTest::newRow("--export= after a file")
            << QStringList { "Red.txt", "--export=red.gif" } << Mode::ExportAnimation
            << QStringList { "Red.txt" } << QString() << false;
    // Several figure files are accepted here, and they are expected in the order given.
    QTest::newRow("--export-firmware")
            << QStringList { "--export-firmware", "tree.ino", "Red.txt", "Star.txt" }
            << Mode::ExportFirmware << QStringList { "Red.txt", "Star.txt" } << QString() << false;
    // The port is taken by `--write-tree`, while `--lit-low` takes no value: the `Red.txt` after
    // it must stay a figure file.
    QTest::newRow("--write-tree") << QStringList { "--write-tree", "/dev/ttyACM0", "--lit-low",
                                                   "Red.txt", "Star.txt" }
                                  << Mode::WriteTree << QStringList { "Red.txt", "Star.txt" }
                                  << QString() << false;
    // `--loop` takes no value and `--pins` takes one, so of the words after them the pin list must
    // not be counted as a file.
    QTest::newRow("--play-tree") << QStringList { "--play-tree", "/dev/ttyACM0",    "--loop",
                                                  "--pins",      "9,8,7,6,5,4,3,2", "Red.txt",
                                                  "Star.txt" }
                                 << Mode::PlayTree << QStringList { "Red.txt", "Star.txt" }
                                 << QString() << false;
    // After `--` nothing is an option any more, so this opens a file called `--help` in the window
    // instead of printing the help.
    QTest::newRow("a file named --help after --") << QStringList { "--", "--help" } << Mode::Window
                                                  << QStringList { "--help" } << QString() << false;
    // Covers the spellings that must be passed over: one dash or two, and a value as the next word
    // or after `=`. If the parser did not know that `-platform` and `-display` take a value, `xcb`
    // and `:1` would be counted as figure files.
    QTest::newRow("options of the window system, left to QApplication")
            << QStringList { "-platform", "xcb", "-style=fusion", "--reverse",
                             "-display",  ":1",  "Red.txt" }
            << Mode::Window << QStringList { "Red.txt" } << QString() << false;
    // The same passing over has to work outside the window mode too, or `offscreen` would count as
    // a second figure file and the export would be refused.
    QTest::newRow("an option of the window system beside --export")
            << QStringList { "--export", "red.gif", "-platform", "offscreen", "Red.txt" }
            << Mode::ExportAnimation << QStringList { "Red.txt" } << QString() << false;
    // The counterpart of `--reverse` two rows up: the same name is an option before `--` and a
    // file after it.
    QTest::newRow("a window-system option's name after -- is a file")
            << QStringList { "--", "-reverse" } << Mode::Window << QStringList { "-reverse" }
            << QString() << false;
    QTest::newRow("--all") << QStringList { "--export", "show.gif", "--all", "Red.txt" }
                           << Mode::ExportAnimation << QStringList { "Red.txt" } << QString()
                           << true;
    // The show's file is reported by `showFile` and not among the figure files, which stay empty.
    QTest::newRow("--show") << QStringList { "--show", "Party.txt" } << Mode::Window
                            << QStringList {} << "Party.txt" << false;
    QTest::newRow("--show= with a figure file")
            << QStringList { "Red.txt", "--show=Party.txt" } << Mode::Window
            << QStringList { "Red.txt" } << "Party.txt" << false;
    // Both kinds of option take the following word here, so neither `Party.txt` nor `fusion` may
    // be left over as a figure file.
    QTest::newRow("--show with a window-system option")
            << QStringList { "--show", "Party.txt", "-style", "fusion" } << Mode::Window
            << QStringList {} << "Party.txt" << false;
    // Help wins over opening the show, but the show's file is still recorded.
    QTest::newRow("--help beside --show")
            << QStringList { "--show", "Party.txt", "--help" } << Mode::HelpOrVersion
            << QStringList {} << "Party.txt" << false;
}

void TestCommandLine::readsTheArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLine::Mode, mode);
    QFETCH(QStringList, files);
    QFETCH(QString, show);
    QFETCH(bool, all);

    // A new object for each row, so nothing parsed for one row can reach the next.
    CommandLine commandLine;
    // The list starts with the program's name, as a real argument list does, and the parser must
    // not take it for a figure file. Parsing comes before the getters below, which report its
    // result; if it fails, the parser's own message is shown as the reason.
    QVERIFY2(commandLine.parse(QStringList { "pinelume" } + arguments),
             qPrintable(commandLine.errorText()));
    QCOMPARE(commandLine.mode(), mode);
    QCOMPARE(commandLine.figureFiles(), files);
    QCOMPARE(commandLine.showFile(), show);
    QCOMPARE(commandLine.exportsAll(), all);
}

void TestCommandLine::runsWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("printed"); // each must show on standard output

    // PINELUME_VERSION must be a string literal, as it is joined to its neighbours at compile
    // time. A list with a single text has a special meaning in the test: it must be the whole
    // output, not just a part of it.
    const QStringList version { "pinelume " PINELUME_VERSION "\n" };
    QTest::newRow("--version") << QStringList { "--version" } << version;
    QTest::newRow("-v") << QStringList { "-v" } << version;
    // Pieces that must each occur in the help, in whatever order. They are looked up in the output
    // as printed, so each must be short enough not to be split where the help wraps its lines.
    const QStringList help { "Usage: ",         " [options] [FIGURE_FILE]",
                             "-h, --help",      "-v, --version",
                             "--export <OUT>",  "--figure <NAME|N>",
                             "counting from 1", "FIGURE_FILE ",
                             "eight",           "--all",
                             "--show <FILE>" };
    QTest::newRow("--help") << QStringList { "--help" } << help;
    QTest::newRow("-h with a file") << QStringList { "Red.txt", "-h" } << help;
    QTest::newRow("--help-all") << QStringList { "--help-all" } << help;
    // Opening the `xcb` platform would need an X server; the help has to be printed before
    // anything tries to.
    QTest::newRow("--help beside a window-system option")
            << QStringList { "-platform", "xcb", "--help" } << help;
}

// No X server, no platform named: these runs must not need one.
void TestCommandLine::runsWithoutADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, printed);

    // No files are written for this test: help asked for next to `Red.txt` must not depend on that
    // file being there.
    const DisplaylessRun run = runProgram(arguments, QDir::currentPath());

    QVERIFY(run.finishedNormally);
    QCOMPARE(run.exitCode, 0);
    // Warnings count as a failure too: the answer belongs on standard output, and standard error
    // must stay empty.
    QCOMPARE(run.err, QByteArray());
    const QString out = QString::fromUtf8(run.out);
    for (const QString &text : printed)
        QVERIFY2(out.contains(text), qPrintable(out));
    // One text, as for the version, is compared with the complete output, so an extra line or a
    // missing line end is caught.
    if (printed.size() == 1)
        QCOMPARE(out, printed.front());
}

// Holds command lines that must be refused. `Red.txt` and `Star.txt` exist in each run, so a row
// naming those files fails for its arguments and not for want of a file.
void TestCommandLine::argumentMistakesNeedNoDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message"); // after "pinelume: ", the one line on standard error

    // The messages about unknown options and about missing or unexpected values are worded by Qt's
    // command line parser; the others in this table are the program's own. Qt names the unknown
    // option without its dashes.
    QTest::newRow("unknown option") << QStringList { "--bogus" } << "Unknown option 'bogus'.";
    QTest::newRow("unknown short option")
            << QStringList { "-x", "Red.txt" } << "Unknown option 'x'.";
    // `--helpful` begins with the name of a real option and must still be unknown, not read as
    // `--help`.
    QTest::newRow("a longer name than an option's")
            << QStringList { "--helpful" } << "Unknown option 'helpful'.";
    // The mistake wins over the help: a wrong command line is refused even when it also asks for
    // something harmless.
    QTest::newRow("unknown option beside --help")
            << QStringList { "--help", "--bogus" } << "Unknown option 'bogus'.";
    QTest::newRow("unknown option in an export")
            << QStringList { "--export", "red.gif", "--bogus", "Red.txt" }
            << "Unknown option 'bogus'.";
    QTest::newRow("--export without its OUT")
            << QStringList { "--export" } << "Missing value after '--export'.";
    // Here the option is the last word, so the `Red.txt` before it must not be taken as its value.
    QTest::newRow("--export-firmware without its OUT")
            << QStringList { "Red.txt", "--export-firmware" }
            << "Missing value after '--export-firmware'.";
    QTest::newRow("--figure without its value")
            << QStringList { "--export", "red.gif", "Red.txt", "--figure" }
            << "Missing value after '--figure'.";
    QTest::newRow("a value for --version")
            << QStringList { "--version=2" } << "Unexpected value after '--version'.";
    QTest::newRow("two figure files for the window")
            << QStringList { "Red.txt", "Star.txt" }
            << "only one FIGURE_FILE can be opened at a time";
    QTest::newRow("--export without a figure file")
            << QStringList { "--export", "red.gif" } << "--export needs the FIGURE_FILE to export";
    // The number in the message is counted from the files given. `--export-firmware` has no such
    // limit, as its row with two files in the first table shows.
    QTest::newRow("--export with two figure files")
            << QStringList { "--export", "red.gif", "Red.txt", "Star.txt" }
            << "--export takes one FIGURE_FILE, not 2";
    QTest::newRow("--export-firmware without a figure file")
            << QStringList { "--export-firmware", "tree.ino" }
            << "--export-firmware needs at least one FIGURE_FILE to export";
    // The message names the options in a fixed order, although this row gives them the other way
    // round.
    QTest::newRow("--export and --export-firmware")
            << QStringList { "--export-firmware", "tree.ino", "--export", "red.gif", "Red.txt" }
            << "--export and --export-firmware cannot be given together";
    // The repeated option is noticed even though it is written differently the second time, once
    // with a space and once with `=`.
    QTest::newRow("--export twice")
            << QStringList { "--export", "red.gif", "--export=red.webp", "Red.txt" }
            << "--export can be given only once";
    QTest::newRow("--figure twice")
            << QStringList { "--export", "red.gif", "--figure", "1", "--figure", "2", "Red.txt" }
            << "--figure can be given only once";
    QTest::newRow("--figure for the window")
            << QStringList { "--figure", "Red", "Red.txt" }
            << "--figure picks the figure that --export writes, and goes only with --export";
    QTest::newRow("--figure for the firmware")
            << QStringList { "--export-firmware", "tree.ino", "--figure", "2", "Red.txt" }
            << "--figure picks the figure that --export writes, and goes only with --export";
    // An empty value is not a missing one: Qt's parser accepts `--figure=`, so the program has to
    // refuse it itself with its own message.
    QTest::newRow("an empty --figure")
            << QStringList { "--export", "red.gif", "--figure=", "Red.txt" }
            << "--figure needs the NAME of a figure or its position N";
    QTest::newRow("--write-tree without its PORT")
            << QStringList { "Red.txt", "--write-tree" } << "Missing value after '--write-tree'.";
    QTest::newRow("--write-tree with an export")
            << QStringList { "--write-tree", "/dev/ttyACM0", "--export", "red.gif", "Red.txt" }
            << "--write-tree cannot be given with --export or --export-firmware";
    QTest::newRow("--pins without --write-tree")
            << QStringList { "--pins", "2,3,4,5,6,7,8,9", "Red.txt" }
            << "--pins and --lit-low go with --write-tree or --play-tree";
    QTest::newRow("--lit-low for an export")
            << QStringList { "--export", "red.gif", "--lit-low", "Red.txt" }
            << "--pins and --lit-low go with --write-tree or --play-tree";
    // A wrong wiring is told before the port is opened: no board needs to be there.
    QTest::newRow("--pins with too few pins")
            << QStringList { "--write-tree", "/dev/ttyACM0", "--pins", "2,3,4", "Red.txt" }
            << "--pins takes the 8 pins of LEDs 0..7, not 3";
    // The words are checked before the wiring as a whole: there are eight entries, but the last is
    // no number and is quoted in the message.
    QTest::newRow("--pins with a word for a pin")
            << QStringList { "--write-tree", "/dev/ttyACM0", "--pins=2,3,4,5,6,7,8,D9", "Red.txt" }
            << "--pins: 'D9' is not a pin number (2..19)";
    // The place in the list is the LED's number, counting from 0: the eighth entry is 1, so LED 7
    // is the one reported.
    QTest::newRow("--pins with a pin below 2")
            << QStringList { "--write-tree", "/dev/ttyACM0", "--pins", "2,3,4,5,6,7,8,1",
                             "Red.txt" }
            << "LED 7 is wired to pin 1, but the tree's LEDs take Arduino pins 2 to 19.";
    // The other end of the range: 20 is the first entry and one above the highest pin, so LED 0 is
    // reported.
    QTest::newRow("--pins with a pin above 19")
            << QStringList { "--write-tree", "/dev/ttyACM0", "--pins", "20,3,4,5,6,7,8,9",
                             "Red.txt" }
            << "LED 0 is wired to pin 20, but the tree's LEDs take Arduino pins 2 to 19.";
    // Entries 0 and 7 both hold 2, and the message gives the two LEDs followed by the shared pin.
    QTest::newRow("--pins with a pin used twice")
            << QStringList { "--write-tree", "/dev/ttyACM0", "--pins", "2,3,4,5,6,7,8,2",
                             "Red.txt" }
            << "LEDs 0 and 7 are both wired to pin 2.";
    QTest::newRow("--all with --figure")
            << QStringList { "--export", "show.gif", "--all", "--figure", "Red", "Red.txt" }
            << "--all and --figure cannot be given together: --all exports every figure, "
               "--figure one of them";
    // `--all` is refused for the window and, in the next row, for the firmware, even though the
    // firmware export takes several figures anyway.
    QTest::newRow("--all for the window")
            << QStringList { "--all", "Red.txt" }
            << "--all writes every figure into the animation of --export, and goes only with "
               "--export";
    QTest::newRow("--all for the firmware")
            << QStringList { "--export-firmware", "tree.ino", "--all", "Red.txt" }
            << "--all writes every figure into the animation of --export, and goes only with "
               "--export";
    QTest::newRow("a value for --all")
            << QStringList { "--export", "show.gif", "--all=yes", "Red.txt" }
            << "Unexpected value after '--all'.";
    QTest::newRow("--show without its FILE")
            << QStringList { "Red.txt", "--show" } << "Missing value after '--show'.";
    // As with `--figure=`, an empty value passes Qt's parser and is refused by the program.
    QTest::newRow("an empty --show")
            << QStringList { "--show=", "Red.txt" } << "--show needs the FILE of the show to open";
    QTest::newRow("--show twice") << QStringList { "--show", "Party.txt", "--show", "Other.txt" }
                                  << "--show can be given only once";
    // Shared by the rows that combine `--show` with an option that writes something. Together with
    // `--play-tree` a different message is expected, given further down.
    const QString showInAWindow = "--show opens a window, and cannot be given with --export, "
                                  "--export-firmware or --write-tree";
    QTest::newRow("--show with --export")
            << QStringList { "--show", "Party.txt", "--export", "red.gif", "Red.txt" }
            << showInAWindow;
    QTest::newRow("--show with --export-firmware")
            << QStringList { "--export-firmware", "tree.ino", "Red.txt", "--show", "Party.txt" }
            << showInAWindow;
    QTest::newRow("--show with --write-tree")
            << QStringList { "--write-tree", "/dev/ttyACM0", "--show=Party.txt", "Red.txt" }
            << showInAWindow;
    // The show's file does not count towards the limit: one figure file may be opened beside it,
    // but not two.
    QTest::newRow("--show with two figure files")
            << QStringList { "--show", "Party.txt", "Red.txt", "Star.txt" }
            << "only one FIGURE_FILE can be opened at a time";
    QTest::newRow("--pins twice") << QStringList {
        "--write-tree", "/dev/ttyACM0",    "--pins", "2,3,4,5,6,7,8,9",
        "--pins",       "9,8,7,6,5,4,3,2", "Red.txt"
    } << "--pins can be given only once";
    QTest::newRow("--play-tree without its PORT")
            << QStringList { "Red.txt", "--play-tree" } << "Missing value after '--play-tree'.";
    // `--loop` is there to show that it takes no value and does not stand in for a figure file.
    QTest::newRow("--play-tree without a figure file")
            << QStringList { "--play-tree", "/dev/ttyACM0", "--loop" }
            << "--play-tree needs at least one FIGURE_FILE to play";
    QTest::newRow("--play-tree twice")
            << QStringList { "--play-tree", "/dev/ttyACM0", "--play-tree=/dev/ttyUSB0", "Red.txt" }
            << "--play-tree can be given only once";
    // One message for all four combinations below, whichever of the two options comes first on the
    // command line.
    const QString playsAlone = "--play-tree cannot be given with --export, --export-firmware, "
                               "--write-tree or --show";
    QTest::newRow("--play-tree with --export")
            << QStringList { "--play-tree", "/dev/ttyACM0", "--export", "red.gif", "Red.txt" }
            << playsAlone;
    QTest::newRow("--play-tree with --export-firmware")
            << QStringList { "--export-firmware", "tree.ino", "--play-tree", "/dev/ttyACM0",
                             "Red.txt" }
            << playsAlone;
    QTest::newRow("--play-tree with --write-tree")
            << QStringList { "--write-tree", "/dev/ttyACM0", "--play-tree", "/dev/ttyACM0",
                             "Red.txt" }
            << playsAlone;
    // Both this message and the one for `--show` deal with options that exclude each other; for
    // this pair the `--play-tree` one must be told.
    QTest::newRow("--play-tree with --show")
            << QStringList { "--play-tree", "/dev/ttyACM0", "--show", "Party.txt", "Red.txt" }
            << playsAlone;
    const QString loopsWhat = "--loop plays the figures of --play-tree until stopped, and goes "
                              "only with --play-tree";
    // `--loop` is refused without `--play-tree`, both when a window would open and, in the next
    // row, when the tree is written.
    QTest::newRow("--loop for the window") << QStringList { "--loop", "Red.txt" } << loopsWhat;
    QTest::newRow("--loop with --write-tree")
            << QStringList { "--write-tree", "/dev/ttyACM0", "--loop", "Red.txt" } << loopsWhat;
    QTest::newRow("a value for --loop")
            << QStringList { "--play-tree", "/dev/ttyACM0", "--loop=2", "Red.txt" }
            << "Unexpected value after '--loop'.";
    // The wiring is checked for `--play-tree` as it is for `--write-tree`. Pin 3 stands at places
    // 1 and 6 of the list, counting from 0, hence LEDs 1 and 6.
    QTest::newRow("--pins with a pin used twice, for --play-tree")
            << QStringList { "--play-tree", "/dev/ttyACM0", "--pins", "2,3,4,5,6,7,3,9", "Red.txt" }
            << "LEDs 1 and 6 are both wired to pin 3.";
}

// Told in one line and exit status 2, the way commands report a wrong command line, with no
// display: no application object that needs one is created, and nothing is written.
void TestCommandLine::argumentMistakesNeedNoDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);

    // A folder of its own for each row, removed afterwards, so nothing left by one row can hide or
    // cause a change in another.
    QTemporaryDir dir;
    QVERIFY(writeBytes(dir.filePath("Red.txt"), RedLine));
    QVERIFY(writeBytes(dir.filePath("Star.txt"), FastLine));
    // Taken after the two files are written, so that they are not themselves reported as changes.
    const FileTree before = snapshotFileTree(dir.path());

    const DisplaylessRun run = runProgram(arguments, dir.path());

    QVERIFY2(run.finishedNormally, run.err.constData());
    QCOMPARE(run.exitCode, CommandLine::UsageError);
    // The whole of standard error is compared, so a second line, such as a usage hint or a warning
    // of Qt, fails the test.
    QCOMPARE(QString::fromUtf8(run.err), "pinelume: " + message + "\n");
    QCOMPARE(run.out, QByteArray());
    // Catches an output file such as `red.gif` or `tree.ino` that was created before the mistake
    // was noticed, and any change to the figure files.
    const QString changes = describeChanges(before, snapshotFileTree(dir.path()));
    QVERIFY2(changes.isEmpty(), qPrintable(changes));
}

// In each row either `exported` or `error` is filled and the other is empty; the test takes its
// expectations from whichever is set.
void TestCommandLine::figurePicksWhatIsExported_data()
{
    QTest::addColumn<QByteArray>("figureFile"); // Many.txt holds this
    // Null and empty differ here: a null text leaves the option out, which is why rows without it
    // use `QString()` and not an empty literal.
    QTest::addColumn<QString>("figure"); // --figure's value, or no --figure when null
    QTest::addColumn<QByteArray>("exported"); // the line whose animation is written, or empty
    QTest::addColumn<QString>("error"); // the one line on standard error, exit status 1

    QTest::newRow("by name") << ManyFigures << "Fast" << FastLine << "";
    QTest::newRow("by position") << ManyFigures << "2" << FastLine << "";
    QTest::newRow("by position, a figure without a name")
            << ManyFigures << "3" << NamelessLine << "";
    // Positions count figures and not lines: the sixth figure comes after a line that is none, and
    // must still be found at 6.
    QTest::newRow("by position, the last, after other lines")
            << ManyFigures << "6" << OtherTwinLine << "";
    // `005` is read as the number 5. A position is also the way to reach this figure, since its
    // name is shared with the sixth.
    QTest::newRow("by position, with leading zeros") << ManyFigures << "005" << TwinLine << "";
    QTest::newRow("the only figure, by name") << RedLine << "Red" << RedLine << "";
    // With a single figure there is nothing to choose, so the option may be left out; the next row
    // shows that several figures make it necessary.
    QTest::newRow("the only figure, without --figure") << RedLine << QString() << RedLine << "";
    QTest::newRow("several figures without --figure")
            << ManyFigures << QString() << QByteArray()
            << "Many.txt holds 6 figures (" + ManyList
                       + "); pick one with --figure NAME or --figure N";
    QTest::newRow("unknown name: the names are listed")
            << ManyFigures << "Blue" << QByteArray()
            << "Many.txt holds no figure named \"Blue\"; its figures are " + ManyList;
    // Case counts: `red` does not find `Red`, and the listed names show the user how it is
    // written.
    QTest::newRow("names are matched as written")
            << ManyFigures << "red" << QByteArray()
            << "Many.txt holds no figure named \"red\"; its figures are " + ManyList;
    // The program does not pick the first match; it gives the positions of both, 5 and 6, so that
    // one can be chosen by number.
    QTest::newRow("a name two figures share")
            << ManyFigures << "Twin" << QByteArray()
            << "Many.txt holds 2 figures named \"Twin\" (5, 6); pick one with --figure N";
    QTest::newRow("position out of range")
            << ManyFigures << "7" << QByteArray()
            << "Many.txt holds 6 figures; --figure 7 must be from 1 to 6";
    QTest::newRow("position 0") << ManyFigures << "0" << QByteArray()
                                << "Many.txt holds 6 figures; --figure 0 must be from 1 to 6";
    // Too large for a 64-bit number, it must be reported as out of range and printed as typed, not
    // wrapped round to some other position or taken for a name.
    QTest::newRow("position beyond 64 bits")
            << ManyFigures << "99999999999999999999999" << QByteArray()
            << "Many.txt holds 6 figures; --figure 99999999999999999999999 must be from 1 to 6";
    // With one figure the message changes its wording: "1 figure" in the singular, and "must be 1"
    // in place of a range.
    QTest::newRow("position out of range, one figure")
            << RedLine << "2" << QByteArray() << "Many.txt holds 1 figure; --figure 2 must be 1";
    // Digits are tried as a position first, and 2024 is beyond 6. As the fourth figure is named
    // "2024", the message adds how to reach it: `--figure 4`.
    QTest::newRow("digits are a position, also where a figure bears them as its name")
            << ManyFigures << "2024" << QByteArray()
            << "Many.txt holds 6 figures; --figure 2024 must be from 1 to 6 (digits are a "
               "position: the figure named \"2024\" is --figure 4)";
}

// pinelume --export red.gif --figure CHOICE Many.txt writes the same file as exporting the
// chosen figure's line alone.
void TestCommandLine::figurePicksWhatIsExported()
{
    QFETCH(QByteArray, figureFile);
    QFETCH(QString, figure);
    QFETCH(QByteArray, exported);
    QFETCH(QString, error);

    QTemporaryDir dir;
    // The file is called Many.txt even when the row puts one figure in it, which is why the
    // messages for a single figure name it too.
    QVERIFY(writeBytes(dir.filePath("Many.txt"), figureFile));
    QStringList arguments { "--export", "red.gif", "Many.txt" };
    if (!figure.isNull())
        arguments += { "--figure", figure };
    const DisplaylessRun run = runProgram(arguments, dir.path());

    QVERIFY(run.finishedNormally);
    // A successful export must say nothing at all, and a failed one exactly its one line.
    QCOMPARE(QString::fromUtf8(run.err), error.isEmpty() ? QString() : "pinelume: " + error + "\n");
    // A choice the file cannot satisfy ends with 1, not with the status of a wrong command line:
    // the arguments are well formed, and the mistake shows only once the file is read.
    QCOMPARE(run.exitCode, error.isEmpty() ? 0 : 1);
    QCOMPARE(run.out, QByteArray());
    if (exported.isEmpty()) {
        // A refused choice must not leave an animation behind, not even an empty file.
        QVERIFY(!QFile::exists(dir.filePath("red.gif")));
        return;
    }

    // The expected bytes are not stored but made by the same program from a file holding the
    // chosen line alone. This checks which figure was picked, not whether the animation itself is
    // right.
    QVERIFY(writeBytes(dir.filePath("Alone.txt"), exported));
    const DisplaylessRun alone = runProgram({ "--export", "alone.gif", "Alone.txt" }, dir.path());
    QCOMPARE(alone.exitCode, 0);
    const QByteArray expected = readBytes(dir.filePath("alone.gif"));
    // Without this, two empty results would compare equal and the test would pass with nothing
    // exported.
    QVERIFY(!expected.isEmpty());
    // Compared byte for byte, so an animation must not depend on the name of the figure file or on
    // the figure's place in it.
    QVERIFY(readBytes(dir.filePath("red.gif")) == expected);
}

// The real program's help and messages in the language the locale variables name, read by Qt
// itself: the machine needs no generated locale for it (the tests run where only C exists).
void TestCommandLine::speaksTheUserLanguage_data()
{
    // Locale settings as NAME=value, handed to the program's environment by `runProgram`.
    QTest::addColumn<QStringList>("language");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output"); // standard output, then standard error
    // Two ways to judge a row: when `says` is empty, the complete output must equal `output`;
    // otherwise `output` is not looked at, and the texts of `says` must occur while those of
    // `neverSays` must not.
    QTest::addColumn<QStringList>("says");
    QTest::addColumn<QStringList>("neverSays");

    // Looked up after runs of white space have been reduced to single spaces, so the texts can
    // span the columns and wrapped lines of the help, and must themselves be written with single
    // spaces.
    const QStringList frenchHelp {
        "Conçoit des séquences lumineuses (figures) pour un sapin équipé de huit LED",
        "--export <OUT> Écrit", // the options' names and values stay as they are
        "Avec --write-tree : une LED s'allume quand sa broche est au niveau bas",
        "Afficher les informations de version.", // Qt's own, from its translations
        "Affiche l'aide sur les options de la ligne de commande.",
        "--play-tree <PORT> Joue en direct",
    };
    // The order matters: the German row below uses just the first three entries, which are the
    // program's own texts. An entry of Qt's put among those three would make that row fail.
    const QStringList englishHelp {
        "Designs light sequences (figures) for a fir tree fitted with eight LEDs",
        "--export <OUT> Writes",
        "With --write-tree: an LED is lit when its pin is low, not high.",
        "Displays version information.",
        "Displays help on commandline options.",
        "--play-tree <PORT> Plays every figure",
    };
    const QStringList french { "LANG=fr_FR.UTF-8" };
    // Each help row requires one language and forbids the other, so a help that mixes the two
    // fails.
    QTest::newRow("--help, LANG=fr_FR.UTF-8")
            << french << QStringList { "--help" } << 0 << "" << frenchHelp << englishHelp;
    QTest::newRow("--help, LANG=C") << QStringList { "LANG=C" } << QStringList { "--help" } << 0
                                    << "" << englishHelp << frenchHelp;
    // The one variable given is not a locale variable, so nothing names a language and English is
    // expected.
    QTest::newRow("--help, no locale variable at all")
            << QStringList { "PINELUME_NO_LOCALE=1" } << QStringList { "--help" } << 0 << ""
            << englishHelp << frenchHelp;
    // The translation is found by language, not by country: `fr_CA` gets the same French as
    // `fr_FR`.
    QTest::newRow("--help, French of Canada")
            << QStringList { "LANG=fr_CA.UTF-8" } << QStringList { "-h" } << 0 << "" << frenchHelp
            << englishHelp;
    // Qt's own texts are in German then, from Qt's translations.
    QTest::newRow("--help, a language we have no translation for is English")
            << QStringList { "LANG=de_DE.UTF-8" } << QStringList { "--help" } << 0 << ""
            << englishHelp.mid(0, 3) << frenchHelp;
    // LC_ALL outranks LANG, so French must win over the `C` given by LANG.
    QTest::newRow("--help, LC_ALL before LANG")
            << QStringList { "LC_ALL=fr_FR.UTF-8", "LANG=C.UTF-8" } << QStringList { "--help" } << 0
            << "" << frenchHelp << englishHelp;
    // LC_MESSAGES also outranks LANG; here the losing value is a real language, English, and not
    // just `C`.
    QTest::newRow("--help, LC_MESSAGES before LANG")
            << QStringList { "LC_MESSAGES=fr_FR.UTF-8", "LANG=en_US.UTF-8" }
            << QStringList { "--help" } << 0 << "" << frenchHelp << englishHelp;

    // From here on `says` is empty, so the rows compare the complete output, line end included.
    QTest::newRow("an argument mistake of ours, in French")
            << french << QStringList { "--lit-low", "Red.txt" } << CommandLine::UsageError
            << "pinelume: --pins et --lit-low vont avec --write-tree ou --play-tree\n"
            << QStringList {} << QStringList {};
    QTest::newRow("--all with --figure, in French")
            << french << QStringList { "--export", "x.gif", "--all", "--figure", "1", "Red.txt" }
            << CommandLine::UsageError
            << "pinelume: --all et --figure ne peuvent pas être données ensemble : --all exporte "
               "toutes les figures, --figure l'une d'elles\n"
            << QStringList {} << QStringList {};
    // The command line is correct, so the status is 1 and not that of an argument mistake: that
    // nothing plays is found out only by reading `Still.txt`.
    QTest::newRow("a list where nothing plays, in French")
            << french << QStringList { "--export", "x.gif", "--all", "Still.txt" } << 1
            << "pinelume: Impossible d'exporter x.gif : aucune des figures ne joue : il manque à "
               "chacune une trame, une LED dans son ordre de clignotement ou un délai\n"
            << QStringList {} << QStringList {};
    QTest::newRow("an argument mistake Qt finds, in French")
            << french << QStringList { "--bogus" } << CommandLine::UsageError
            << "pinelume: Option inconnue \"bogus\".\n"
            << QStringList {} << QStringList {};
    // `Missing.txt` is never written by the test. The system's reason at the end of the message
    // has to be French as well, not just the program's half of the sentence.
    QTest::newRow("a message of the figure reader, in French")
            << french << QStringList { "--export", "red.gif", "Missing.txt" } << 1
            << "pinelume: Impossible de lire Missing.txt : Aucun fichier ou dossier de ce nom\n"
            << QStringList {} << QStringList {};
    QTest::newRow("the same in English")
            << QStringList { "LANG=C" } << QStringList { "--export", "red.gif", "Missing.txt" } << 1
            << "pinelume: Cannot read Missing.txt: No such file or directory\n"
            << QStringList {} << QStringList {};
    // Each piece of the sentence comes from the translations, the suffixes' "or" too.
    QTest::newRow("an animation's name without its suffix, in French")
            << french << QStringList { "--export", "x.bmp", "Red.txt" } << 1
            << "pinelume: Impossible d'exporter x.bmp : le nom du fichier doit se terminer par "
               ".gif ou .webp\n"
            << QStringList {} << QStringList {};
    QTest::newRow("an animation's name without its suffix, in English")
            << QStringList { "LANG=C" } << QStringList { "--export", "x.bmp", "Red.txt" } << 1
            << "pinelume: Cannot export x.bmp: the file name must end in .gif or .webp\n"
            << QStringList {} << QStringList {};
    // A notice, not a failure: the status stays 0 although a line is printed. The figure in
    // `Quick.txt` has a delay of 5, below the 20 ms the message speaks of.
    QTest::newRow("what an export wants the user to know, in French")
            << french << QStringList { "--export", "quick.gif", "Quick.txt" } << 0
            << "pinelume: quick.gif : les images de moins de 20 ms durent 20 ms dans un GIF, "
               "l'animation est donc plus lente que la figure\n"
            << QStringList {} << QStringList {};
    QTest::newRow("a mistaken --pins, in French")
            << french
            << QStringList { "--write-tree", "/dev/ttyACM0", "--pins", "2,3,4,5,6,7,8,2",
                             "Red.txt" }
            << CommandLine::UsageError
            << "pinelume: Les LED 0 et 7 sont toutes deux câblées sur la broche 2.\n"
            << QStringList {} << QStringList {};
    // This is told without a board attached, so the figures must be looked at before the port is
    // needed. The file is given twice and is named twice in the message.
    QTest::newRow("a live list where nothing plays, in French")
            << french << QStringList { "--play-tree", "/dev/ttyACM0", "Still.txt", "Still.txt" }
            << 1
            << "pinelume: Rien à jouer sur /dev/ttyACM0 : aucune des figures de Still.txt, "
               "Still.txt ne joue, il manque à chacune une trame, une LED dans son ordre de "
               "clignotement ou un délai\n"
            << QStringList {} << QStringList {};
    QTest::newRow("--loop without --play-tree, in French")
            << french << QStringList { "--loop", "Red.txt" } << CommandLine::UsageError
            << "pinelume: --loop joue les figures de --play-tree jusqu'à ce qu'on l'arrête, et "
               "ne va qu'avec --play-tree\n"
            << QStringList {} << QStringList {};
    // The surrounding sentence and the words for a nameless figure are translated, while the
    // figures' own names stay as they are in the file.
    QTest::newRow("a list of figures inside a message, in French")
            << french << QStringList { "--export", "red.gif", "--figure", "Blue", "Many.txt" } << 1
            << "pinelume: Many.txt ne contient aucune figure nommée \"Blue\" ; ses figures sont "
               "1 \"Red\", 2 \"Fast\", 3 (sans nom), 4 \"2024\", 5 \"Twin\", 6 \"Twin\"\n"
            << QStringList {} << QStringList {};
}

void TestCommandLine::speaksTheUserLanguage()
{
    QFETCH(QStringList, language);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QStringList, says);
    QFETCH(QStringList, neverSays);

    QTemporaryDir dir;
    // All the files are written for each row, whichever it uses, so a row can name them without
    // preparing anything.
    QVERIFY(writeBytes(dir.filePath("Red.txt"), RedLine));
    // The last number is the delay, and 5 is short enough to bring up the notice about slow GIF
    // images.
    QVERIFY(writeBytes(dir.filePath("Quick.txt"), "SomeOne (2,0,1,8,8,8,8,8,8,5);\r\n"));
    QVERIFY(writeBytes(dir.filePath("Many.txt"), ManyFigures));
    // A delay of 0 makes this a valid line whose figure does not play, as the two rows about
    // nothing to play need.
    QVERIFY(writeBytes(dir.filePath("Still.txt"), "SomeOne (3,1,2,8,8,8,8,8,8,0);\r\n"));
    const DisplaylessRun run = runProgram(arguments, dir.path(), language);
    QVERIFY(run.finishedNormally);
    QCOMPARE(run.exitCode, exitCode);
    // Joined in this order because some rows print to one stream and some to the other; the
    // table's `output` follows the same order.
    const QString printed = QString::fromUtf8(run.out + run.err);
    if (says.isEmpty())
        QCOMPARE(printed, output);
    // Help wraps its lines wherever the words end up.
    const QString words = printed.simplified();
    // The failure message shows the output as printed, with its line breaks, although the search
    // was done in the version without them.
    for (const QString &text : says)
        QVERIFY2(words.contains(text), qPrintable(text + " missing from:\n" + printed));
    for (const QString &text : neverSays)
        QVERIFY2(!words.contains(text), qPrintable(text + " found in:\n" + printed));
}

// Whatever a run without a window throws, running out of memory included, ends it with one
// line on standard error and status 1, never with an abort.
void TestCommandLine::everyFailureIsOneLine_data()
{
    // Here `Mode` is the function type from the top of the file, not the parser's mode: each row
    // carries a small function that stands for a whole run.
    QTest::addColumn<Mode>("mode");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("told"); // after "NAME: ", or nothing

    QTest::newRow("a mode that succeeds") << Mode([] { return 0; }) << 0 << QString();
    // A status that is returned must be passed on unchanged and with nothing added on standard
    // error, since such a mode has already told the user.
    QTest::newRow("an argument mistake, told by the mode itself")
            << Mode([] { return CommandLine::UsageError; }) << CommandLine::UsageError << QString();
    // The return type is written out because the body only throws: it would otherwise be taken as
    // void, and such a function cannot be stored as one returning int.
    QTest::newRow("a message of the libraries") << Mode([]() -> int {
        throw PinelumeError(PinelumeError::Kind::Read,
                            Message::of<FigureFileMessage::NoFigureLine>("notes.txt"));
    }) << 1 << "notes.txt holds no figure line";
    // Worded by the program and not by the exception, unlike the next row, where the text the
    // exception carries is passed on as it is.
    QTest::newRow("running out of memory")
            << Mode([]() -> int { throw std::bad_alloc(); }) << 1 << "out of memory";
    QTest::newRow("another exception, as it words itself")
            << Mode([]() -> int { throw std::runtime_error("the port vanished"); }) << 1
            << "the port vanished";
    QTest::newRow("something that is no exception")
            << Mode([]() -> int { throw 42; }) << 1 << "Erreur inconnue";
}

void TestCommandLine::everyFailureIsOneLine()
{
    QFETCH(Mode, mode);
    QFETCH(int, exitCode);
    QFETCH(QString, told);

    // Not a status any row expects, so the test fails if the function was never run, as when no
    // file could be opened for standard error.
    int status = -1;
    // Called in this process rather than through the executable, because a row has to inject its
    // own function. The capture works on the descriptor, so it sees text however it is written to
    // standard error.
    const QByteArray err = standardErrorOf([&] { status = reportingFailures(mode); });
    QCOMPARE(status, exitCode);
    // The name in front is this test program's own, not "pinelume", since the call is made here. A
    // null `told` means that standard error must stay empty. The bytes are decoded with the local
    // encoding, unlike the UTF-8 used for the runs of the executable.
    QCOMPARE(QString::fromLocal8Bit(err),
             told.isNull() ? QString() : QCoreApplication::applicationName() + ": " + told + "\n");
}

// Creates an application object without a window system, so the test itself can also run where
// there is no display. The `.moc` file has to be included after it, because the class with its
// slots is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
