// The exported program, built with avr-gcc and run in simavr, switches every LED at the moment
// the window's schedule gives it.

#include "firmwarebuild.h"
#include "firmwarecheck.h"
#include "tests/support/namedfigures.h"

#include "figurefile/exportfile.h"
#include "firmware/firmwaresize.h"
#include "firmware/firmwaresketch.h"
#include "model/pinelumeerror.h"

#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <limits>
#include <random>

// Qt Test keeps the cells of a data table in QVariants, which need these declarations to hold the
// types in addColumn and QFETCH.
Q_DECLARE_METATYPE(std::vector<NamedFigure>)
Q_DECLARE_METATYPE(NamedFigure)
Q_DECLARE_METATYPE(LedWiring)
Q_DECLARE_METATYPE(SketchLanguage)

namespace {

// Long enough to show any drift of the board's clock against the schedule.
constexpr std::int64_t WindowMs = 100000;
// 20 µs at 16 MHz.
constexpr std::int64_t MaxDeviationCycles = 320;
// Under a microsecond: every edge keeps the first one's few cycles of lateness.
constexpr std::int64_t MaxDriftCycles = 15;
// The most flash that the program may take with the short lists below, from the plain compilers
// and from the Arduino build.
constexpr std::size_t TwoKiB = 2048;

// The ends of the range of slots, frame counts and delays, where arithmetic in the program is most
// likely to overflow.
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();

// Drops the names, which the schedule doesn't need, and keeps the order of the figures.
std::vector<FigureState> statesOf(const std::vector<NamedFigure> &figures)
{
    std::vector<FigureState> states;
    for (const NamedFigure &figure : figures)
        states.push_back(figure.figure);
    return states;
}

// Edits the settings at the top of the sketch as a user would; false when a line is missing.
// Replaces the whole line `from` of the sketch; false when it holds no such line.
bool replaceLine(std::string &sketch, const std::string &from, const std::string &to)
{
    // The newlines on both sides make this match whole lines only: "#define LED0_PIN 2" is not
    // found in "#define LED0_PIN 23". The sketch's first line can't match, as no newline comes
    // before it.
    const std::size_t at = sketch.find("\n" + from + "\n");
    if (at == std::string::npos)
        return false;
    // Starts one past the match to keep the newline in front; the one behind lies outside the
    // replaced length.
    sketch.replace(at + 1, from.size(), to);
    return true;
}

// Searches for the default settings, so it works once on a fresh sketch. With the default wiring
// each line is replaced by itself, which still proves that it is there. It stops at the first
// missing line and leaves the earlier ones edited.
bool rewire(std::string &sketch, const LedWiring &wiring)
{
    const LedWiring defaults;
    for (int led = 0; led < 8; ++led) {
        const std::string setting = "#define LED" + std::to_string(led) + "_PIN ";
        if (!replaceLine(sketch, setting + std::to_string(defaults.arduinoPins[std::size_t(led)]),
                         setting + std::to_string(wiring.arduinoPins[std::size_t(led)])))
            return false;
    }
    const std::string litWhenHigh = "#define LED_LIT_WHEN_HIGH ";
    return replaceLine(sketch, litWhenHigh + "1", litWhenHigh + (wiring.litWhenHigh ? "1" : "0"));
}

// Starts the sketch's millisecond count at `startMs`, so that the simulator reaches the wrap of
// the count after 49.7 days: the user's program has no hook for this.
bool startClockAt(std::string &sketch, quint32 startMs)
{
    // Both variables must move together, since the next due moment lies 1 ms after the count's
    // start. The sum is worked out by the AVR compiler, where unsigned long has 32 bits: a start
    // of 4294967295 makes it wrap to 0.
    const std::string start = std::to_string(startMs) + "UL";
    return replaceLine(sketch, "static volatile uint32_t clockMs = 0;",
                       "static volatile uint32_t clockMs = " + start + ";")
           && replaceLine(sketch, "static uint32_t nextDueMs = 1;",
                          "static uint32_t nextDueMs = " + start + " + 1;");
}

// Slots mostly hold LEDs, sometimes numbers outside 0..7; frame counts and delays include the
// ones that play nothing or wait nothing.
std::vector<NamedFigure> randomFigures(std::mt19937 &random)
{
    constexpr std::array<std::int32_t, 10> delays { Min, -5, 0, 1, 2, 3, 17, 150, 999, 4000 };
    constexpr std::array<std::int32_t, 6> outside { Min, -1, 8, 9, 100, Max };
    std::uniform_int_distribution<int> figureCount(1, 5), frames(-1, 4), percent(0, 99), led(0, 7);
    std::uniform_int_distribution<std::size_t> delay(0, delays.size() - 1),
            odd(0, outside.size() - 1);

    // Every choice is drawn from the caller's generator, one after another, so adding or moving a
    // draw changes all the figures after it and the start time drawn later.
    std::vector<NamedFigure> figures(std::size_t(figureCount(random)));
    int number = 0;
    for (NamedFigure &figure : figures) {
        figure.figure.FrameCount = frames(random);
        figure.figure.DelayMs = delays[delay(random)];
        // About seven slots in ten hold an LED from 0 to 7, the others one of the outside numbers.
        for (std::int32_t &slot : figure.figure.BlinkOrder)
            slot = percent(random) < 70 ? led(random) : outside[odd(random)];
        figure.name = "Figure " + std::to_string(++number);
    }
    return figures;
}

// The sketch with `declarations` before main() and `line` as the last figure line, as a user
// edits the exported program by hand.
std::string withHandTypedLine(std::string sketch, const std::string &declarations,
                              const std::string &line)
{
    // Both places are found by their exact text in the exported program. When either is missing
    // the result is an empty string, which the test checks for.
    const std::size_t main = sketch.find("int main(void)\n");
    const std::size_t loopEnd = sketch.find("    } while (waited);\n");
    if (main == std::string::npos || loopEnd == std::string::npos)
        return {};
    // The later place is filled first; inserting the declarations before main() first would shift
    // the loop's end and make loopEnd point at the wrong text.
    sketch.insert(loopEnd, "        " + line + "\n");
    sketch.insert(main, declarations + "\n");
    return sketch;
}

// Figures whose calls cost the most flash: every argument byte differs from the figures
// before and none is zero, but the frame count and one LED, which make the figure play.
std::vector<NamedFigure> costliestFigures(std::size_t count)
{
    // The fixed seed gives the same figures on every run, so the size of the build can be compared
    // from run to run.
    std::mt19937 random(7);
    std::uniform_int_distribution<std::uint32_t> byte(1, 255);
    // Builds the number from four bytes of 1 to 255, the highest first, so none of them is zero.
    const auto numberWithoutZeroByte = [&] {
        std::uint32_t number = 0;
        for (int i = 0; i < 4; ++i)
            number = number << 8 | byte(random);
        return number;
    };
    std::vector<NamedFigure> figures;
    for (std::size_t i = 0; i < count; ++i) {
        std::array<std::int32_t, 8> order;
        // The highest byte is never zero, so the number is either at least 16777216 or negative,
        // and both lie outside 0..7.
        for (std::int32_t &slot : order)
            slot = std::int32_t(numberWithoutZeroByte() | 0x01000000u); // never an LED
        // The slot goes round in eights and the LED in sevens, so neighbouring figures differ in
        // both: figure index 9 puts LED 3 in slot 1. LED 0 is left out, as all four of its bytes
        // would be zero.
        order[i % 8] = std::int32_t(1 + i % 7);
        // Clearing the sign bit makes the count positive, so the figure plays. It can't become 0,
        // because the three lower bytes are not zero.
        const std::int32_t frames = std::int32_t(numberWithoutZeroByte() & 0x7fffffffu);
        const std::int32_t delayMs = std::int32_t(numberWithoutZeroByte());
        figures.push_back(namedFigure(frames, order, delayMs, "Figure " + std::to_string(i + 1)));
    }
    return figures;
}

// The opposite extreme to costliestFigures: every call has the same arguments.
std::vector<NamedFigure> copiesOf(const NamedFigure &figure, std::size_t count)
{
    return std::vector<NamedFigure>(count, figure);
}

} // namespace

// Each slot ending in _data fills a table for the slot it is named after, which Qt Test then runs
// once for each row. The tests share no state: each makes its sketch from figures, builds it in a
// folder of its own and, where timing matters, runs the image in a new simulator. A failed check
// leaves the slot at once, so the checks in a test run from the cause to the effect, with the
// tool's errors before the size or the timing.
class TestFirmware : public QObject
{
    Q_OBJECT

private slots:
    void switchesEveryLedOnTime_data();
    void switchesEveryLedOnTime();
    void buildsWithWarningsAsErrors_data();
    void buildsWithWarningsAsErrors();
    void arduinoBuildSwitchesOnTime();
    void handTypedLinesPlay_data();
    void handTypedLinesPlay();
    void largestAcceptedListFits_data();
    void largestAcceptedListFits();
};

// Each row gives a list of figures, a wiring and the millisecond count at which the program's
// clock starts. The start time must not change what the pins do, so the expected schedule doesn't
// depend on it.
void TestFirmware::switchesEveryLedOnTime_data()
{
    QTest::addColumn<std::vector<NamedFigure>>("figures");
    QTest::addColumn<LedWiring>("wiring");
    QTest::addColumn<quint32>("startMs");

    const LedWiring d2ToD9;
    // These three are silent for different reasons: a frame count of 0 despite two valid LEDs, no
    // slot within 0..7 despite three frames, and a count below zero.
    const NamedFigure nothing = namedFigure(0, { 5, 7, 8, 8, 8, 8, 8, 8 }, 200, "no frame");
    const NamedFigure noLed = namedFigure(3, { 8, -1, 100, Min, Max, 8, 8, 8 }, 50, "no LED");
    const NamedFigure negativeCount
            = namedFigure(-7, { 0, 1, 2, 3, 4, 5, 6, 7 }, 10, "negative count");
    const NamedFigure everyLed = namedFigure(2, { 0, 1, 2, 3, 4, 5, 6, 7 }, 25, "Every LED");
    constexpr quint32 beforeWrap = std::numeric_limits<quint32>::max() - 49; // wraps 50 ms in

    QTest::newRow("Red, the Overview's figure")
            << std::vector { redFigure() } << d2ToD9 << quint32(0);
    QTest::newRow("only figures that play nothing")
            << std::vector { nothing, noLed, negativeCount } << d2ToD9 << quint32(0);
    // The empty list must also build and run; if its schedule holds no switch, any edge after
    // power-up fails the comparison.
    QTest::newRow("no figure at all") << std::vector<NamedFigure> {} << d2ToD9 << quint32(0);
    QTest::newRow("figures that play nothing between others")
            << std::vector { nothing, redFigure(), noLed, everyLed, nothing } << d2ToD9
            << quint32(0);
    // The figure with endless frames and a wait must come last: 100000 ms hold only about 300
    // waits of 333 ms, so its frames don't run out within the window and nothing after it would be
    // seen.
    QTest::newRow("negative and huge numbers") << std::vector {
        namedFigure(2, { Min, 6, Max, -1, 1, 100, 8, 9 }, 40, "odd slots"),
        namedFigure(1, { 3, 8, 8, 8, 8, 8, 8, 8 }, Min, "lowest delay"),
        namedFigure(Max, { 4, 2, 8, 8, 8, 8, 8, 8 }, -1, "no wait, endless frames"),
        namedFigure(Max, { 0, Min, 7, 8, 8, 8, 8, 8 }, 333, "endless frames")
    } << d2ToD9 << quint32(0);
    // LED 3 follows itself directly, across a slot without an LED, and from the last slot of a
    // frame to the first of the next.
    QTest::newRow("the same LED in several slots")
            << std::vector { namedFigure(2, { 3, 3, 8, 3, 6, 3, 6, 3 }, 70, "threes and sixes") }
            << d2ToD9 << quint32(0);
    QTest::newRow("delays 0 and 1")
            << std::vector { namedFigure(3, { 0, 1, 2, 3, 4, 5, 6, 7 }, 1, "fastest"),
                             namedFigure(5, { 1, 3, 5, 8, 8, 8, 8, 8 }, 0, "no wait"),
                             namedFigure(1, { 3, 8, 8, 8, 8, 8, 8, 8 }, 1, "one tick") }
            << d2ToD9 << quint32(0);
    // The count starts at 4294967246 and passes through 0 after 50 ms, so due moments before and
    // after the wrap must be compared correctly.
    QTest::newRow("waits across the wrap of the millisecond count")
            << std::vector { redFigure(), everyLed } << d2ToD9 << beforeWrap;
    // Here the count reaches 0x80000000 after 50 ms, where a signed reading of it would turn
    // negative.
    QTest::newRow("waits across the sign bit of the millisecond count")
            << std::vector { redFigure(), everyLed } << d2ToD9 << quint32(0x7fffffffu - 49);
    // The wait lasts almost 25 days and the window 100 seconds, so a comparison misled by the wrap
    // would show up as an edge that comes too early.
    QTest::newRow("a wait of 2147483647 ms across the wrap")
            << std::vector { namedFigure(1, { 2, 8, 8, 8, 8, 8, 8, 8 }, Max, "longest wait"),
                             redFigure() }
            << d2ToD9 << beforeWrap;
    // LEDs 0 to 5 move to A0..A5 on port C, LED 6 to B5 and LED 7 to B4, and each is lit by a low
    // level.
    QTest::newRow("pins and polarity edited")
            << std::vector { redFigure(), everyLed }
            << LedWiring { { 14, 15, 16, 17, 18, 19, 13, 12 }, false } << quint32(0);

    // Odd seeds also draw the clock's start, after the figures and from the same generator; even
    // ones start just before the wrap. The seed in the row's name tells which list failed.
    for (const unsigned seed : { 1u, 2u, 3u, 4u, 5u, 6u }) {
        std::mt19937 random(seed);
        const std::vector<NamedFigure> figures = randomFigures(random);
        const quint32 startMs = seed % 2 ? std::uniform_int_distribution<quint32>()(random)
                                         : beforeWrap;
        QTest::addRow("random list, seed %u", seed) << figures << d2ToD9 << startMs;
    }
}

void TestFirmware::switchesEveryLedOnTime()
{
    QFETCH(std::vector<NamedFigure>, figures);
    QFETCH(LedWiring, wiring);
    QFETCH(quint32, startMs);

    std::string sketch = firmwareSketch(figures);
    // Checked, because an edit that found no line would leave the default pins or start time in
    // place, and the row would test something other than its name says.
    QVERIFY(rewire(sketch, wiring));
    QVERIFY(startClockAt(sketch, startMs));
    const FirmwareImage image = buildFirmware(sketch, SketchLanguage::C);
    QVERIFY2(image.errors.empty(), image.errors.c_str());

    const FirmwareTiming timing = checkFirmware(image.flash, statesOf(figures), wiring, WindowMs);
    // Comes before the timing, since the deviations only cover the edges up to the first mismatch.
    QVERIFY2(timing.failure.empty(), timing.failure.c_str());
    QVERIFY2(std::llabs(timing.maxDeviationCycles) <= MaxDeviationCycles,
             qPrintable(QString("an edge came %1 cycles off its moment")
                                .arg(timing.maxDeviationCycles)));
    // Much tighter than the limit for a single edge, because a wrong clock rate adds up: one cycle
    // too many in each millisecond would make an edge near the end of the window about 100000
    // cycles late.
    QVERIFY2(std::llabs(timing.driftCycles) <= MaxDriftCycles,
             qPrintable(QString("the last edge came %1 cycles off its moment")
                                .arg(timing.driftCycles)));
}

void TestFirmware::buildsWithWarningsAsErrors_data()
{
    QTest::addColumn<SketchLanguage>("language");
    QTest::addColumn<std::vector<NamedFigure>>("figures");
    QTest::addColumn<std::size_t>("maxFlashBytes");

    // Names that must stay inside their comment, and every kind of number.
    const std::vector<NamedFigure> everyKind {
        redFigure(),
        namedFigure(0, { 1, 8, 8, 8, 8, 8, 8, 8 }, 10, "*/ ends no comment here /*"),
        namedFigure(1, { Min, Max, 0, 8, 8, 8, 8, 8 }, Max,
                    "\xc3\x89toile // \"quoted\" ?\?= ?\?/ trail?"),
        namedFigure(Max, { 7, 6, 5, 4, 3, 2, 1, 0 }, Min, "a\\b"),
        namedFigure(Min, { 0, 1, 2, 3, 4, 5, 6, 7 }, 1, ""),
    };
    // Stands for no limit: only the rows with the Red figure alone are held to two KiB.
    const std::size_t anySize = std::numeric_limits<std::size_t>::max();
    for (const auto &[language, label] : { std::pair { SketchLanguage::C, "avr-gcc -x c" },
                                           std::pair { SketchLanguage::Cpp, "avr-g++ -x c++" } }) {
        QTest::addRow("%s, Red", label) << language << std::vector { redFigure() } << TwoKiB;
        QTest::addRow("%s, every kind of figure", label) << language << everyKind << anySize;
        QTest::addRow("%s, no figure", label) << language << std::vector<NamedFigure> {} << anySize;
    }
}

// Only builds the program, in both languages, and measures it; its behaviour is left to the tests
// that run it.
void TestFirmware::buildsWithWarningsAsErrors()
{
    QFETCH(SketchLanguage, language);
    QFETCH(std::vector<NamedFigure>, figures);
    QFETCH(std::size_t, maxFlashBytes);

    const FirmwareImage image = buildFirmware(firmwareSketch(figures), language);
    QVERIFY2(image.errors.empty(), image.errors.c_str());
    // An image without bytes would pass the size check below.
    QVERIFY(!image.flash.empty());
    QVERIFY2(image.flash.size() <= maxFlashBytes,
             qPrintable(QString("%1 bytes").arg(image.flash.size())));
}

// What the Arduino IDE builds from the file, unchanged, keeps the timing too.
void TestFirmware::arduinoBuildSwitchesOnTime()
{
    const std::vector figures { redFigure(),
                                namedFigure(1, { 0, 1, 2, 3, 4, 5, 6, 7 }, 1, "fastest") };
    // The name becomes the sketch's folder and file, Red/Red.ino. No line of the sketch is edited,
    // so the check below uses the default wiring and the clock starts at 0.
    const FirmwareImage image = buildWithArduino(firmwareSketch(figures), "Red");
    QVERIFY2(image.errors.empty(), image.errors.c_str());
    QVERIFY2(image.flash.size() <= TwoKiB, qPrintable(QString("%1 bytes").arg(image.flash.size())));

    const FirmwareTiming timing = checkFirmware(image.flash, statesOf(figures), LedWiring(), 10000);
    QVERIFY2(timing.failure.empty(), timing.failure.c_str());
    // Two empty lists match in compareWithSchedule, so a match alone doesn't prove that any LED
    // switched.
    QVERIFY(timing.edges > 0);
    QVERIFY(std::llabs(timing.maxDeviationCycles) <= MaxDeviationCycles);
}

// A line typed into the exported program with expressions, macros and variables as its
// arguments builds without warnings and plays the numbers they make.
void TestFirmware::handTypedLinesPlay_data()
{
    QTest::addColumn<SketchLanguage>("language");
    QTest::addColumn<QString>("declarations");
    QTest::addColumn<QString>("line");
    QTest::addColumn<NamedFigure>("played");

    // Declarations come in two sizes because an unused static variable is a warning, and so an
    // error here: delayMs is declared only for the lines that use it.
    const QString counter = "#define DELAY 20\nstatic int32_t n = 2;";
    const QString counters = counter + "\nstatic int32_t delayMs = 15;";
    // What the first line must play: n is 2, so n+1 gives 3 frames, and DELAY gives 20 ms.
    const NamedFigure everyLed = namedFigure(3, { 0, 1, 2, 3, 4, 5, 6, 7 }, 20, "");
    // What the other lines must play: n gives 2 frames, n - 1 is LED 1, -2147483647 - 1 is Min,
    // DELAY / 5 is LED 4, 4 * 5 is 20 and so no LED, n * 3 is LED 6, and delayMs is 15 ms.
    const NamedFigure computed = namedFigure(2, { 1, Min, 4, 8, 20, 8, 8, 6 }, 15, "");
    for (const auto &[language, label] : { std::pair { SketchLanguage::C, "avr-gcc -x c" },
                                           std::pair { SketchLanguage::Cpp, "avr-g++ -x c++" } }) {
        QTest::addRow("%s, an expression and a macro", label)
                << language << counter << "SomeOne (n+1,0,1,2,3,4,5,6,7,DELAY);" << everyLed;
        QTest::addRow("%s, expressions ending in numbers", label)
                << language << counters
                << "SomeOne (n + 0, n - 1, -2147483647 - 1, DELAY / 5, 8, 4 * 5, 8, 8, n*3, "
                   "delayMs+0);     //computed"
                << computed;
    }
    // Where 2147483648 is a long long anyway, nothing is added to the arguments.
    QTest::newRow("avr-gcc -x c, variables and parentheses")
            << SketchLanguage::C << counters
            << "SomeOne ((n), n - 1, (-2147483647 - 1), (DELAY / 5), 8, (4 * 5), 8, 8, n * 3, "
               "delayMs);"
            << computed;
}

void TestFirmware::handTypedLinesPlay()
{
    QFETCH(SketchLanguage, language);
    QFETCH(QString, declarations);
    QFETCH(QString, line);
    QFETCH(NamedFigure, played);

    // The typed line comes after the exported Red figure, so the schedule below is made from Red
    // followed by the figure the line must amount to.
    const std::string sketch = withHandTypedLine(firmwareSketch({ redFigure() }),
                                                 declarations.toStdString(), line.toStdString());
    // Empty when withHandTypedLine did not find its two places in the sketch.
    QVERIFY(!sketch.empty());
    const FirmwareImage image = buildFirmware(sketch, language);
    QVERIFY2(image.errors.empty(), image.errors.c_str());

    const FirmwareTiming timing
            = checkFirmware(image.flash, { redFigure().figure, played.figure }, LedWiring(), 10000);
    QVERIFY2(timing.failure.empty(), timing.failure.c_str());
    QVERIFY(std::llabs(timing.maxDeviationCycles) <= MaxDeviationCycles);
}

// The estimate of the program's size at its limit: the longest list it lets through builds
// and fits the flash beside the bootloader, and one figure more is refused before writing.
void TestFirmware::largestAcceptedListFits_data()
{
    QTest::addColumn<SketchLanguage>("language");
    QTest::addColumn<std::vector<NamedFigure>>("figures"); // more than fit

    // 400 must be more figures than the flash can hold; the test fails with its own message if
    // that stops being true.
    const std::vector<NamedFigure> costliest = costliestFigures(400);
    const std::vector<NamedFigure> reds = copiesOf(redFigure(), 400);
    for (const auto &[language, label] : { std::pair { SketchLanguage::C, "avr-gcc -x c" },
                                           std::pair { SketchLanguage::Cpp, "avr-g++ -x c++" } }) {
        QTest::addRow("%s, the costliest figures", label) << language << costliest;
        QTest::addRow("%s, Red", label) << language << reds;
    }
}

void TestFirmware::largestAcceptedListFits()
{
    QFETCH(SketchLanguage, language);
    QFETCH(std::vector<NamedFigure>, figures);

    // Grows the list while the estimate for one figure more still stays within the flash, and so
    // ends with the longest beginning of the list that is accepted. The size is compared first,
    // which keeps the end iterator inside the list.
    std::vector<NamedFigure> accepted;
    while (accepted.size() < figures.size()
           && firmwareFlashBound(std::vector(figures.begin(),
                                             figures.begin() + qsizetype(accepted.size()) + 1))
                      <= BoardFlashBytes)
        accepted.push_back(figures[accepted.size()]);
    // Without a figure left over, the limit was not reached, and the access to the next figure
    // further down would run past the end.
    QVERIFY2(accepted.size() < figures.size(), "every figure fits: the list is too short");
    // An estimate that is far too high would pass the other checks, as small programs always fit;
    // this sets a lower limit to what it must let through.
    QVERIFY2(accepted.size() >= 100, qPrintable(QString("%1 figures").arg(accepted.size())));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string path = dir.filePath("Tree.ino").toStdString();
    // Must not throw for a list at the limit. The file it writes isn't read again: the build below
    // takes the same figures straight from firmwareSketch.
    exportFirmware(accepted, path);
    const FirmwareImage image = buildFirmware(firmwareSketch(accepted), language);
    QVERIFY2(image.errors.empty(), image.errors.c_str());
    QVERIFY2(image.flash.size() <= BoardFlashBytes, qPrintable(QString("%1 figures take %2 bytes")
                                                                       .arg(accepted.size())
                                                                       .arg(image.flash.size())));
    // Shows how far the estimate lies above the real size, which helps when either of them
    // changes.
    qInfo("%zu figures accepted: %zu bytes of flash, estimated at most %zu", accepted.size(),
          image.flash.size(), firmwareFlashBound(accepted));

    // The first figure that the loop turned down, which makes the list exactly one too long.
    accepted.push_back(figures[accepted.size()]);
    const std::string refused = dir.filePath("Refused.ino").toStdString();
    QVERIFY_THROWS_EXCEPTION(PinelumeError, exportFirmware(accepted, refused));
    // The refusal must come before the file is created, so that no partial or oversized sketch is
    // left behind.
    QVERIFY(!QFile::exists(QString::fromStdString(refused)));
}

// Runs the tests with a QCoreApplication, so they need no display.
QTEST_GUILESS_MAIN(TestFirmware)
#include "tst_firmware.moc"
