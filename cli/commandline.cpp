/*
 * Turns the program's arguments into a mode and the values that go with it. parse() takes out the
 * window system's options, lets Qt's parser read the rest, and then has mistake() look for
 * combinations that Qt accepts but the program does not. The first problem found becomes the error
 * text. The other accessors read their answers straight from the parser, so parse() has to run
 * before them. readWiring() serves twice: once to check the wiring, and once to hand it out.
 */
#include "cli/commandline.h"

#include "animation/animationformats.h"
#include "messages/translatedmessage.h"

#include <QCoreApplication>

#include <cstdlib>

namespace {

// The options QGuiApplication and QApplication take out of the arguments for themselves (Qt
// 6.4, the xcb platform's included), with one dash or two. Leaving them out before parsing lets
// a window run keep them, and lets them pass unnoticed in a run without a window.
struct WindowSystemOption {
    // Without its dashes, which windowSystemOptionLength() strips from the argument before
    // comparing.
    const char *name;
    // The kind decides how many arguments go: a Flag one, a Value two, and a ValueOrJoined two or,
    // when joined by an equals sign, one.
    enum Kind {
        Flag,
        Value,
        ValueOrJoined
    } kind; // ValueOrJoined: "-style fusion" or "-style=fusion"
};
// Names are compared whole, so the order of the rows does not matter, even where one name begins
// another, as style does stylesheet.
constexpr WindowSystemOption WindowSystemOptions[] = {
    { "platform", WindowSystemOption::Value },
    { "platformpluginpath", WindowSystemOption::Value },
    { "platformtheme", WindowSystemOption::Value },
    { "plugin", WindowSystemOption::Value },
    { "qmljsdebugger", WindowSystemOption::ValueOrJoined },
    { "qwindowgeometry", WindowSystemOption::Value },
    { "qwindowicon", WindowSystemOption::Value },
    { "qwindowtitle", WindowSystemOption::Value },
    { "session", WindowSystemOption::Value },
    { "style", WindowSystemOption::ValueOrJoined },
    { "stylesheet", WindowSystemOption::ValueOrJoined },
    { "display", WindowSystemOption::Value },
    { "geometry", WindowSystemOption::Value },
    { "title", WindowSystemOption::Value },
    { "icon", WindowSystemOption::Value },
    { "name", WindowSystemOption::Value },
    { "visual", WindowSystemOption::Value },
    { "reverse", WindowSystemOption::Flag },
    { "widgetcount", WindowSystemOption::Flag },
    { "testability", WindowSystemOption::Flag },
    { "nograb", WindowSystemOption::Flag },
    { "dograb", WindowSystemOption::Flag },
    { "qdevel", WindowSystemOption::Flag },
};

// How many arguments from `argument` on belong to a window-system option: 0 when it is none.
int windowSystemOptionLength(QStringView argument)
{
    // Figure files and option values stop here, unless they begin with a dash themselves.
    if (!argument.startsWith(u'-'))
        return 0;
    // One or two dashes are dropped, so -title and --title both become title. A lone dash leaves
    // an empty text, which equals no name.
    argument = argument.sliced(argument.startsWith(u"--") ? 2 : 1);
    for (const WindowSystemOption &option : WindowSystemOptions) {
        const QLatin1StringView name(option.name);
        // The answer is 2 even if the value is missing at the end of the line; the caller's loop
        // then simply ends.
        if (argument == name)
            return option.kind == WindowSystemOption::Flag ? 1 : 2;
        // The equals sign must follow the name at once: -stylesheet=a.qss also starts with style,
        // but what follows there is sheet=a.qss, so only the stylesheet row matches it.
        if (option.kind == WindowSystemOption::ValueOrJoined && argument.startsWith(name)
            && argument.sliced(name.size()).startsWith(u'='))
            return 1;
    }
    // A joined value on a plain Value option, such as -platform=xcb, also ends here and is left
    // for Qt's parser to judge.
    return 0;
}

QStringList withoutWindowSystemOptions(const QStringList &arguments)
{
    // The program's name stays in front, because Qt's parser skips the first entry. Unlike
    // sliced(), mid() also copes with an empty list.
    QStringList kept = arguments.mid(0, 1);
    for (qsizetype i = 1; i < arguments.size();) {
        // The two dashes are kept along with what follows, so that Qt's parser in turn takes the
        // rest as files, even a file named -title.
        if (arguments[i] == u"--") { // what follows are files
            kept += arguments.sliced(i);
            break;
        }
        const int length = windowSystemOptionLength(arguments[i]);
        if (length == 0)
            kept += arguments[i];
        // An argument that is kept has length 0 but must still move the index by one, or the loop
        // would not end. For -style fusion a.txt from index 1, the length is 2 and the next index
        // 3, at a.txt.
        i += qMax(length, 1);
    }
    return kept;
}

// Two texts of Qt's parser that Qt's own French lacks: ours has them, and is asked first.
[[maybe_unused]] constexpr const char *ParserTexts[] = {
    QT_TRANSLATE_NOOP("QCommandLineParser", "Displays help on commandline options."),
    QT_TRANSLATE_NOOP("QCommandLineParser", "Displays help including Qt specific options."),
};

// "2,3,4,5,6,7,8,9": the pins as --pins takes them.
QString pinList(const TreeWiring &wiring)
{
    QStringList pins;
    for (const int pin : wiring.pins)
        pins << QString::number(pin);
    return pins.join(QLatin1Char(','));
}

} // namespace

// The texts are translated as the options are built, so a translator has to be installed before
// this object is made for the help to appear in its language. The suffixes, pin limits and default
// pins are filled in from the code that defines them, which keeps the help in step with it.
CommandLine::CommandLine()
    : m_export(QStringLiteral("export"),
               tr("Writes the playback of the figure in FIGURE_FILE into OUT as an "
                  "animation in the format OUT's suffix names (%1), and ends; no "
                  "window opens.")
                       .arg(QString::fromStdString(animationSuffixes(", "))),
               QStringLiteral("OUT"))
    , m_exportFirmware(QStringLiteral("export-firmware"),
                       tr("Writes into OUT.ino the program for the tree's board "
                          "(Arduino Uno, Nano) that plays every figure of the "
                          "FIGURE_FILEs in order, for ever, and ends; no window "
                          "opens."),
                       QStringLiteral("OUT.ino"))
    , m_figure(QStringLiteral("figure"),
               tr("With --export, the figure of FIGURE_FILE to export when it holds "
                  "several: the one named NAME, or the N-th, counting from 1. A "
                  "value of digits only is always a position, so a figure named "
                  "\"2024\" is picked by its position."),
               QStringLiteral("NAME|N"))
    , m_all(QStringLiteral("all"),
            tr("With --export, writes every figure of FIGURE_FILE into the one "
               "animation, one after another in the file's order, each starting when "
               "the one before ends; figures that play nothing on the tree are passed "
               "over."))
    , m_writeTree(QStringLiteral("write-tree"),
                  tr("Stores every figure of the FIGURE_FILEs, in order, as the show "
                     "of the tree's board on the serial port PORT (writing Pinelume's "
                     "player onto the board first if needed), and ends once the board "
                     "confirmed it; no window opens."),
                  QStringLiteral("PORT"))
    , m_pins(QStringLiteral("pins"),
             tr("With --write-tree: the Arduino pins (%1..%2) of LEDs 0..7, "
                "comma-separated; %3 unless given.")
                     .arg(lowestTreePin())
                     .arg(highestTreePin())
                     .arg(pinList(defaultTreeWiring())),
             QStringLiteral("P0,...,P7"))
    , m_litLow(QStringLiteral("lit-low"),
               tr("With --write-tree: an LED is lit when its pin is low, not high."))
    , m_show(QStringLiteral("show"),
             tr("Opens FILE as the show, a list of figures played one after another, "
                "in a window; a FIGURE_FILE may be opened with it."),
             QStringLiteral("FILE"))
    , m_playTree(QStringLiteral("play-tree"),
                 tr("Plays every figure of the FIGURE_FILEs, in order, live on the tree's "
                    "board on the serial port PORT (writing Pinelume's player onto the board "
                    "first if needed); once the board played them, sends the tree back to its "
                    "stored show and ends. Ctrl+C stops it sooner. --pins and --lit-low apply "
                    "as with --write-tree; no window opens."),
                 QStringLiteral("PORT"))
    , m_loop(QStringLiteral("loop"),
             tr("With --play-tree: plays the figures again and again until stopped "
                "(Ctrl+C)."))
{
    m_parser.setApplicationDescription(
            tr("Designs light sequences (figures) for a fir tree fitted with eight "
               "LEDs, and saves each as one line of program source."));
    // These two calls register help, help-all and version, the names that mode() asks for. The
    // help lists options in the order in which they are added here.
    m_parser.addHelpOption();
    m_parser.addVersionOption();
    m_parser.addOption(m_export);
    m_parser.addOption(m_figure);
    m_parser.addOption(m_all);
    m_parser.addOption(m_exportFirmware);
    m_parser.addOption(m_writeTree);
    m_parser.addOption(m_pins);
    m_parser.addOption(m_litLow);
    m_parser.addOption(m_playTree);
    m_parser.addOption(m_loop);
    m_parser.addOption(m_show);
    // This only describes the files for the help; Qt's parser accepts any number of them. How many
    // each mode takes is checked in mistake().
    m_parser.addPositionalArgument(
            QStringLiteral("FIGURE_FILE"),
            tr("A file holding figure lines, such as a saved NAME.txt or a whole "
               "program, opened at start; with several figures you choose one."),
            QStringLiteral("[FIGURE_FILE]"));
}

// Both setters are static, so this can run before an application object exists. The version option
// prints the two values.
void CommandLine::setApplicationIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("pinelume"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PINELUME_VERSION));
}

// Works from argv itself, so that the arguments can be read before there is an application object,
// which QCoreApplication::arguments() needs.
QStringList CommandLine::arguments(int argc, const char *const argv[])
{
    // Decoded as QCoreApplication::arguments() decodes them on Unix.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments += QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// Uses the parser's parse() rather than process(), which would print an error and end the program
// by itself; here the caller gets false and the text stays in m_error.
bool CommandLine::parse(const QStringList &arguments)
{
    // Kept as a member because showHelpOrVersion() hands the same list to the parser again.
    m_arguments = withoutWindowSystemOptions(arguments);
    // mistake() runs only on arguments that Qt accepted, so an unknown option or a missing value
    // is reported in Qt's own words.
    m_error = m_parser.parse(m_arguments) ? mistake() : m_parser.errorText();
    return m_error.isEmpty();
}

// What is wrong with arguments that Qt's parser accepted, or an empty string.
QString CommandLine::mistake() const
{
    // A request for help or the version wins over wrong combinations: --loop alone is refused, but
    // --help --loop shows the help.
    if (mode() == Mode::HelpOrVersion)
        return {};
    // These are the options that take a value. value() returns the last one given, so a repeated
    // option would silently lose the earlier value. The plain switches are left out, as repeating
    // them changes nothing.
    for (const QCommandLineOption *option :
         { &m_export, &m_exportFirmware, &m_figure, &m_writeTree, &m_pins, &m_show, &m_playTree }) {
        if (m_parser.values(*option).size() > 1)
            return tr("--%1 can be given only once").arg(option->names().front());
    }
    // The checks run in order and the first that fails gives the message. Past the checks for
    // pairs, at most one of --export, --export-firmware, --write-tree, --play-tree and --show is
    // set, so mode() and treePort() need not weigh one against another.
    const bool exports = m_parser.isSet(m_export);
    const bool exportsFirmware = m_parser.isSet(m_exportFirmware);
    const bool writesTree = m_parser.isSet(m_writeTree);
    const bool playsTree = m_parser.isSet(m_playTree);
    if (exports && exportsFirmware)
        return tr("--export and --export-firmware cannot be given together");
    if (playsTree && (exports || exportsFirmware || writesTree || m_parser.isSet(m_show)))
        return tr("--play-tree cannot be given with --export, --export-firmware, --write-tree "
                  "or --show");
    if (m_parser.isSet(m_loop) && !playsTree)
        return tr("--loop plays the figures of --play-tree until stopped, and goes only with "
                  "--play-tree");
    if (writesTree && (exports || exportsFirmware))
        return tr("--write-tree cannot be given with --export or --export-firmware");
    if (m_parser.isSet(m_show) && (exports || exportsFirmware || writesTree))
        return tr("--show opens a window, and cannot be given with --export, "
                  "--export-firmware or --write-tree");
    // An empty value counts as set for the parser, as in --show "", so it has to be caught apart.
    // Afterwards an empty showFile() means that no show was asked for.
    if (m_parser.isSet(m_show) && showFile().isEmpty())
        return tr("--show needs the FILE of the show to open");
    if ((m_parser.isSet(m_pins) || m_parser.isSet(m_litLow)) && !writesTree && !playsTree)
        return tr("--pins and --lit-low go with --write-tree or --play-tree");
    if (m_parser.isSet(m_all) && !exports)
        return tr("--all writes every figure into the animation of --export, and goes "
                  "only with --export");
    // Reached only with --export set, since --all without it was refused just above.
    if (m_parser.isSet(m_all) && m_parser.isSet(m_figure))
        return tr("--all and --figure cannot be given together: --all exports every "
                  "figure, --figure one of them");
    if (m_parser.isSet(m_figure) && !exports)
        return tr("--figure picks the figure that --export writes, and goes only "
                  "with --export");
    // As with --show, this lets an empty figureChoice() stand for an option that was not given.
    if (m_parser.isSet(m_figure) && figureChoice().isEmpty())
        return tr("--figure needs the NAME of a figure or its position N");

    // The number of files is judged last, once the mode is known to be the only one.
    const qsizetype files = m_parser.positionalArguments().size();
    if (exports && files == 0)
        return tr("--export needs the FIGURE_FILE to export");
    if (exports && files > 1)
        return tr("--export takes one FIGURE_FILE, not %1").arg(files);
    if (exportsFirmware && files == 0)
        return tr("--export-firmware needs at least one FIGURE_FILE to export");
    if (writesTree && files == 0)
        return tr("--write-tree needs at least one FIGURE_FILE to store");
    if (playsTree && files == 0)
        return tr("--play-tree needs at least one FIGURE_FILE to play");
    // The wiring read here is thrown away; only the error text matters, and treeWiring() reads it
    // afresh later. Returning here also keeps these two modes, which take several files, away from
    // the limit below.
    if (writesTree || playsTree) {
        TreeWiring wiring;
        return readWiring(wiring);
    }
    // Only a window run is left to refuse here, with or without --show; it may also start with no
    // file at all.
    if (!exports && !exportsFirmware && files > 1)
        return tr("only one FIGURE_FILE can be opened at a time");
    return {};
}

// Also called by mistake() while the arguments are still being checked, when several modes may be
// set at once. Only the answer for help or version is used there, and that one is tested first.
CommandLine::Mode CommandLine::mode() const
{
    for (const char *name : { "help", "help-all", "version" }) {
        if (m_parser.isSet(QLatin1StringView(name)))
            return Mode::HelpOrVersion;
    }
    if (m_parser.isSet(m_export))
        return Mode::ExportAnimation;
    if (m_parser.isSet(m_exportFirmware))
        return Mode::ExportFirmware;
    if (m_parser.isSet(m_writeTree))
        return Mode::WriteTree;
    if (m_parser.isSet(m_playTree))
        return Mode::PlayTree;
    // --show has no mode of its own: it opens a window, and showFile() tells it apart.
    return Mode::Window;
}

void CommandLine::showHelpOrVersion()
{
    // Prints help (with Qt's options for --help-all) or the version, and exits.
    m_parser.process(m_arguments);
    // process() normally ends the program itself; this makes sure that control does not come back
    // to the caller in any case.
    std::exit(EXIT_SUCCESS);
}

// For the modes that take a single file; empty when none was given, which a window run allows.
QString CommandLine::figureFile() const
{
    const QStringList positional = m_parser.positionalArguments();
    return positional.isEmpty() ? QString() : positional.front();
}

QStringList CommandLine::figureFiles() const
{
    return m_parser.positionalArguments();
}

QString CommandLine::exportPath() const
{
    return m_parser.value(m_export);
}

QString CommandLine::firmwarePath() const
{
    return m_parser.value(m_exportFirmware);
}

// The text as typed: whether it is a name or a position is not decided here.
QString CommandLine::figureChoice() const
{
    return m_parser.value(m_figure);
}

bool CommandLine::exportsAll() const
{
    return m_parser.isSet(m_all);
}

QString CommandLine::showFile() const
{
    return m_parser.value(m_show);
}

// The two options exclude each other in mistake(), so the one that is set holds the port. With
// neither, the result is empty.
QString CommandLine::treePort() const
{
    return m_parser.value(m_parser.isSet(m_playTree) ? m_playTree : m_writeTree);
}

bool CommandLine::loops() const
{
    return m_parser.isSet(m_loop);
}

// The error text can be dropped because parse() has already refused a bad wiring in the modes that
// use one. It must therefore have succeeded before this is called.
TreeWiring CommandLine::treeWiring() const
{
    TreeWiring wiring;
    readWiring(wiring);
    return wiring;
}

// "2,3,4,5,6,7,8,9": eight whole numbers, each a pin of 2..19 used once.
QString CommandLine::readWiring(TreeWiring &wiring) const
{
    // Set before the early return below, so that --lit-low also works without --pins.
    wiring.litWhenHigh = !m_parser.isSet(m_litLow);
    const QString pins = m_parser.value(m_pins);
    // Without --pins, the pins stay as the caller's TreeWiring holds them.
    if (pins.isEmpty())
        return {};
    // Empty parts are kept, so a comma too many after eight pins makes nine parts and fails the
    // count.
    const QStringList numbers = pins.split(QLatin1Char(','));
    if (numbers.size() != qsizetype(wiring.pins.size()))
        return tr("--pins takes the %1 pins of LEDs 0..%2, not %3")
                .arg(wiring.pins.size())
                .arg(wiring.pins.size() - 1)
                .arg(numbers.size());
    // The place in the list is the LED's number: in 9,8,7,6,5,4,3,2 LED 0 gets pin 9. After an
    // error the wiring may be partly filled, so callers must look at the returned text first.
    for (std::size_t led = 0; led < wiring.pins.size(); ++led) {
        const QString &number = numbers[qsizetype(led)];
        bool isNumber = false;
        // Blanks around a number are allowed, as in "2, 3". An empty part or a word leaves
        // isNumber false.
        wiring.pins[led] = number.trimmed().toInt(&isNumber);
        if (!isNumber)
            return tr("--pins: '%1' is not a pin number (%2..%3)")
                    .arg(number)
                    .arg(lowestTreePin())
                    .arg(highestTreePin());
    }
    // A number such as 20 gets through the loop above, as does a pin given twice; checkWiring()
    // judges the pins together. Its exception is turned into a translated text here, so that
    // mistake() can return it like its other messages.
    try {
        checkWiring(wiring);
    } catch (const ShowError &error) {
        return TranslatedMessage::of(error.message());
    }
    return {};
}
