/*
 * Exports blinking-lamp figures to GIF and WebP, decodes the bytes again and compares them with a
 * frame list worked out by two small model functions. A test row supplies the figures through
 * their blink order, frame count and delay; the decoded frames are then compared lamp by lamp and
 * delay by delay, for a single figure and for a list of figures. The refusal and cancel tests
 * instead snapshot a temporary folder before and after the call and expect no difference. Expected
 * values are derived from the figures or written out in the rows, not taken from the exporter.
 */
#include "model/cancelled.h"
#include "model/pinelumeerror.h"
#include "tests/support/animationfixture.h"
#include "tests/support/filetree.h"
#include "tests/support/lampgeometry.h"

#include <QTest>

#include <optional>

using FigureList = std::vector<FigureState>;

// Declaring the metatype lets QtTest carry values of this type in a data column and lets QFETCH
// take them out again.
Q_DECLARE_METATYPE(BlinkOrder)
Q_DECLARE_METATYPE(FigureList)

namespace {

// Bare is the picture's own pixels, before any step has drawn the lamp. Once drawn, a lamp goes
// between Dark (black) and Lit (its own colour) and does not become Bare again within an
// animation.
enum class Lamp { Bare, Dark, Lit };

// What each LED shows after every frame, walked through by hand: each frame of the figure
// shows every slot that holds an LED, dark and then lit.
QList<std::array<Lamp, 8>> expectedLamps(const BlinkOrder &order, int frames)
{
    // Holds whole states, not changes: an entry repeats all eight lamps. Order { 5, 7, 8, ... }
    // over 2 frames gives 2 x 2 x 2 = 8 entries: 5 dark, 5 lit, 7 dark, 7 lit, then the same again
    // with both lamps already lit.
    QList<std::array<Lamp, 8>> shown;
    std::array<Lamp, 8> now {};
    // Value-initialised already; the fill says in words that no lamp has been drawn yet, and keeps
    // that true should the enumerators be reordered.
    now.fill(Lamp::Bare);
    for (int frame = 0; frame < frames; ++frame) {
        for (const std::int32_t led : order) {
            // The check must come before the index: led is signed, and -1 turned into a size_t
            // would index far outside the array. Such a slot adds no entry at all, not even a
            // pause.
            if (led < 0 || led > 7)
                continue;
            now[std::size_t(led)] = Lamp::Dark;
            shown << now;
            now[std::size_t(led)] = Lamp::Lit;
            shown << now;
        }
    }
    return shown;
}

// The same for figures in turn, with each frame's delay: figures with no frame, no LED or no
// delay are passed over, and a figure's lamps go on from what the ones before left.
struct ExpectedList {
    // One entry for each frame of the whole list. It runs parallel to durationsMs, so the two must
    // grow together.
    QList<std::array<Lamp, 8>> lamps;
    // The delay of the figure that the frame at the same index came from.
    QList<int> durationsMs;
};

// A frame count of zero or less needs no check of its own, as the frame loop then does not run;
// neither does an order without LEDs. A delay of zero or less does need one, or the figure would
// add frames lasting no time.
ExpectedList expectedListFrames(const FigureList &figures)
{
    ExpectedList expected;
    // Declared outside the figure loop, so that lamps carry over. After a figure has lit 0, 1 and
    // 2, they show Lit through the next figure's frames until a step of that figure draws them.
    std::array<Lamp, 8> now {};
    now.fill(Lamp::Bare);
    for (const FigureState &figure : figures) {
        if (figure.DelayMs <= 0)
            continue;
        for (int frame = 0; frame < figure.FrameCount; ++frame) {
            for (const std::int32_t led : figure.BlinkOrder) {
                if (led < 0 || led > 7)
                    continue;
                now[std::size_t(led)] = Lamp::Dark;
                expected.lamps << now;
                now[std::size_t(led)] = Lamp::Lit;
                expected.lamps << now;
                // Appended twice, since the dark and the lit frame each last the full delay: an
                // LED in a figure of 200 ms takes 400 ms.
                expected.durationsMs << figure.DelayMs << figure.DelayMs;
            }
        }
    }
    return expected;
}

// Exports the list into a folder of its own and reads the file back.
ExportedAnimation exportListAndDecode(const FigureList &figures, const QString &suffix)
{
    // Filled in stages: warnings, then the file's bytes, then the decoded frames. If the export
    // throws, just the error is set, so a caller must check error before it looks at the rest.
    ExportedAnimation result;
    // The folder goes when the function returns, which is why the bytes are read into the result
    // first. The file name is fixed as "show" plus the suffix, and the timing test looks for
    // show.gif in the warning.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("show") + suffix);
    try {
        result.warnings = exportShowAnimation(figures, treePicture(), path.toStdString());
    } catch (const std::exception &error) {
        // Any standard exception becomes text here, so that the calling test can fail with the
        // message instead of being torn down by the exception.
        result.error = QString::fromUtf8(error.what());
        return result;
    }
    result.file = readBytes(path);
    result.decoded = decodeAnimation(result.file);
    return result;
}

// Alpha is left out: a failure message with two equal-looking colours can still mean that the
// colours differ there.
QString describe(const QColor &c)
{
    return QStringLiteral("(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// Checks the middle row of every lamp's disc, edge to edge.
void verifyLamps(const QImage &frame, const std::array<Lamp, 8> &expected, int frameNumber)
{
    // QVERIFY2 returns from this function only, not from the test that called it. Callers that go
    // on afterwards must ask QTest::currentTestFailed(), or they would run on through the
    // remaining frames after a failure.
    for (std::size_t led = 0; led < 8; ++led) {
        const LampOnPicture &lamp = Lamps[led];
        // 15 pixels, the centre and 7 to either side. Both ends count: a disc drawn one pixel too
        // narrow leaves the picture showing at dx = -7 or 7.
        for (int dx = -7; dx <= 7; ++dx) {
            const QColor colour = frame.pixelColor(lamp.centre + QPoint(dx, 0));
            const QByteArray where = QStringLiteral("frame %1, LED %2, pixel %3: %4")
                                             .arg(frameNumber)
                                             .arg(led)
                                             .arg(dx)
                                             .arg(describe(colour))
                                             .toUtf8();
            switch (expected[led]) {
            case Lamp::Bare:
                // Bare is tested by what it is not, so the picture must have neither black nor the
                // lamp's lit colour along this row. The picture's exact colour is not asked for,
                // since a GIF's palette may shift it.
                QVERIFY2(colour != Qt::black && colour != lamp.lit, where.constData());
                break;
            case Lamp::Dark:
                QVERIFY2(colour == Qt::black, where.constData());
                break;
            case Lamp::Lit:
                QVERIFY2(colour == lamp.lit, where.constData());
                break;
            }
        }
    }
}

} // namespace

// QtTest runs the private slots as tests and calls the slot of the same name with _data first to
// get its rows. A test and its _data slot must therefore be renamed together, and column names
// must match the names in QFETCH.
class TestAnimationFile : public QObject
{
    Q_OBJECT

private slots:
    void framesFollowThePlayback_data();
    void framesFollowThePlayback();
    void longFigureComesOutWhole_data();
    void longFigureComesOutWhole();
    void laterFramesHoldOnlyTheirLamp_data();
    void laterFramesHoldOnlyTheirLamp();
    void noDelayGivesTheEndAsOneFrame_data();
    void noDelayGivesTheEndAsOneFrame();
    void webpKeepsEveryMillisecond_data();
    void webpKeepsEveryMillisecond();
    void gifCarriesTheRounding_data();
    void gifCarriesTheRounding();
    void gifPaletteKeepsLampsExact();
    void refusalsAndFailuresWriteNothing_data();
    void refusalsAndFailuresWriteNothing();
    void progressTellsEveryFrameAndCancelWritesNothing_data();
    void progressTellsEveryFrameAndCancelWritesNothing();
    void listPlaysItsFiguresInTurn_data();
    void listPlaysItsFiguresInTurn();
    void listTimingRunsOnAcrossFigures_data();
    void listTimingRunsOnAcrossFigures();
    void listOfOneIsThatFiguresExport_data();
    void listOfOneIsThatFiguresExport();
    void listRefusalsWriteNothing_data();
    void listRefusalsWriteNothing();
};

void TestAnimationFile::framesFollowThePlayback_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<BlinkOrder>("order");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("delay");

    // Both formats get the same rows. The delays are whole centiseconds and at least 20 ms, so a
    // GIF can hold them exactly and the test can ask for the same durations and no warning from
    // either.
    for (const QString &suffix : { QStringLiteral(".webp"), QStringLiteral(".gif") }) {
        const QByteArray f = suffix.toUtf8();
        QTest::newRow(f + " 5 and 7, twice")
                << suffix << BlinkOrder { 5, 7, 8, 8, 8, 8, 8, 8 } << 2 << 200;
        QTest::newRow(f + " every LED once")
                << suffix << BlinkOrder { 0, 1, 2, 3, 4, 5, 6, 7 } << 1 << 250;
        // Only 3 and 1 are LEDs here. The row expects 2 frames x 2 LEDs x 2 = 8 animation frames,
        // the same as if the other six slots were absent.
        QTest::newRow(f + " slots without an LED are passed over")
                << suffix << BlinkOrder { 8, 3, -1, 9, 1, 100, 8, 8 } << 2 << 100;
        // The second step finds the lamp already lit and still has to show it dark and lit again:
        // 3 x 2 x 2 = 12 frames.
        QTest::newRow(f + " one LED twice in a frame")
                << suffix << BlinkOrder { 2, 2, 8, 8, 8, 8, 8, 8 } << 3 << 40;
        QTest::newRow(f + " upper-case suffix")
                << suffix.toUpper() << BlinkOrder { 6, 8, 8, 8, 8, 8, 8, 8 } << 1 << 1000;
    }
}

void TestAnimationFile::framesFollowThePlayback()
{
    QFETCH(QString, suffix);
    QFETCH(BlinkOrder, order);
    QFETCH(int, frames);
    QFETCH(int, delay);

    const ExportedAnimation exported = exportAndDecode(figureOf(frames, order, delay), suffix);
    // Errors are checked before anything else is read, because a failed export leaves nothing
    // decoded; the size comparison below would then fail and hide the actual message.
    QVERIFY2(exported.error.isEmpty(), qPrintable(exported.error));
    QVERIFY(exported.warnings.empty());
    const DecodedAnimation &animation = exported.decoded;
    QVERIFY2(animation.error.isEmpty(), qPrintable(animation.error));
    // A loop count of 0 means play without end in both formats.
    QCOMPARE(animation.loopCount, 0);

    const QList<std::array<Lamp, 8>> expected = expectedLamps(order, frames);
    // The sizes must be known to be equal before the loop, which indexes the decoded frames by the
    // expected list's length.
    QCOMPARE(animation.frames.size(), expected.size());
    QCOMPARE(animation.durationsMs, QList<int>(expected.size(), delay));
    for (int frame = 0; frame < expected.size(); ++frame) {
        QCOMPARE(animation.frames[frame].size(), pictureSize());
        // A failure in the helper does not leave this function, hence the check after it. It also
        // keeps the log to the first wrong frame, as later ones build on it.
        verifyLamps(animation.frames[frame], expected[frame], frame);
        if (QTest::currentTestFailed())
            return;
    }
}

void TestAnimationFile::longFigureComesOutWhole_data()
{
    QTest::addColumn<QString>("suffix");

    QTest::newRow("webp") << QStringLiteral(".webp");
    QTest::newRow("gif") << QStringLiteral(".gif");
}

// Long enough for the WebP encoder to be given the frames in several runs.
void TestAnimationFile::longFigureComesOutWhole()
{
    QFETCH(QString, suffix);

    const BlinkOrder order { 5, 8, 7, 8, 2, 8, 8, 8 };
    const int frames = 400; // 2,400 animation frames
    // Picks frames 995 to 1005, 1995 to 2005 and the last five, 2395 to 2399. The pixels of the
    // others go unchecked, though the count and the durations still cover all 2,400.
    const auto looked = [](int frame) {
        return (frame >= 995 && frame <= 1005) || (frame >= 1995 && frame <= 2005) || frame >= 2395;
    };
    // 30 ms is exactly 3 centiseconds, so the GIF row needs no rounding and both rows can ask for
    // the same durations. The filter passed here must be the one used in the loop below.
    const ExportedAnimation exported = exportAndDecode(figureOf(frames, order, 30), suffix, looked);
    QVERIFY2(exported.error.isEmpty(), qPrintable(exported.error));
    QVERIFY2(exported.decoded.error.isEmpty(), qPrintable(exported.decoded.error));
    const QList<std::array<Lamp, 8>> expected = expectedLamps(order, frames);
    QCOMPARE(exported.decoded.frames.size(), expected.size());
    QCOMPARE(exported.decoded.durationsMs, QList<int>(expected.size(), 30));
    for (int frame = 0; frame < expected.size(); ++frame) {
        if (!looked(frame))
            continue;
        verifyLamps(exported.decoded.frames[frame], expected[frame], frame);
        if (QTest::currentTestFailed())
            return;
    }
}

void TestAnimationFile::laterFramesHoldOnlyTheirLamp_data()
{
    QTest::addColumn<QString>("suffix");

    QTest::newRow("webp") << QStringLiteral(".webp");
    QTest::newRow("gif") << QStringLiteral(".gif");
}

// After the first frame, a frame is stored as at most the square of the lamp its step draws
// (one pixel more up and left, where WebP must start on an even pixel), or as one pixel when
// it leaves the picture as it was.
void TestAnimationFile::laterFramesHoldOnlyTheirLamp()
{
    QFETCH(QString, suffix);

    // Each LED comes exactly once, so that a step changes a lamp other than the one the step
    // before it drew, and a stored rectangle can be matched to a single lamp.
    const BlinkOrder order { 3, 0, 5, 1, 7, 2, 6, 4 };
    const ExportedAnimation exported = exportAndDecode(figureOf(3, order, 100), suffix);
    QVERIFY2(exported.error.isEmpty(), qPrintable(exported.error));
    const QList<QRect> &stored = exported.decoded.stored;
    // 3 figure frames x 8 LEDs x 2 = 48. The first one has to carry the whole picture, as there is
    // nothing before it to build on; the loop therefore starts at 1.
    QCOMPARE(stored.size(), 48);
    QCOMPARE(stored[0], QRect(QPoint(0, 0), pictureSize()));
    int unchanged = 0;
    for (int frame = 1; frame < stored.size(); ++frame) {
        // A figure frame makes 16 animation frames, two for each slot. Frame 21 gives 21 % 16 = 5
        // and 5 / 2 = 2, so it belongs to slot 2, LED 5.
        const std::int32_t led = order[std::size_t(frame % 16 / 2)];
        // Spans -8 to +7 around the centre: the 15 pixels of the disc, plus the one more up and
        // left. QRect::contains accepts a rectangle that touches the edges from inside.
        const QRect lamp(Lamps[std::size_t(led)].centre - QPoint(8, 8), QSize(16, 16));
        const bool onePixel = stored[frame].size() == QSize(1, 1);
        unchanged += onePixel;
        QVERIFY2(lamp.contains(stored[frame]) || onePixel,
                 qPrintable(QStringLiteral("frame %1 is stored as %2,%3 %4x%5")
                                    .arg(frame)
                                    .arg(stored[frame].x())
                                    .arg(stored[frame].y())
                                    .arg(stored[frame].width())
                                    .arg(stored[frame].height())));
    }
    // A lamp lit again after its dark frame is just that frame undone.
    QCOMPARE(unchanged, suffix == QLatin1String(".gif") ? 16 : 0);
}

void TestAnimationFile::noDelayGivesTheEndAsOneFrame_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("frames");

    QTest::newRow("webp, 0 ms") << QStringLiteral(".webp") << 0 << 3;
    QTest::newRow("webp, negative delay") << QStringLiteral(".webp") << -5 << 3;
    QTest::newRow("gif, 0 ms") << QStringLiteral(".gif") << 0 << 3;
    QTest::newRow("gif, negative delay") << QStringLiteral(".gif") << -5 << 3;
    // Only one frame of lamps is ever drawn, however many the figure plays.
    QTest::newRow("gif, no delay, two thousand million frames")
            << QStringLiteral(".gif") << 0 << 2'000'000'000;
}

void TestAnimationFile::noDelayGivesTheEndAsOneFrame()
{
    QFETCH(QString, suffix);
    QFETCH(int, delay);
    QFETCH(int, frames);

    const BlinkOrder order { 5, 8, 1, 7, 8, 8, 8, 8 };
    const ExportedAnimation exported = exportAndDecode(figureOf(frames, order, delay), suffix);
    QVERIFY2(exported.error.isEmpty(), qPrintable(exported.error));
    QVERIFY(exported.warnings.empty());
    QVERIFY2(exported.decoded.error.isEmpty(), qPrintable(exported.decoded.error));
    QCOMPARE(exported.decoded.frames.size(), 1);

    std::array<Lamp, 8> expected {};
    expected.fill(Lamp::Bare);
    // The LEDs of the order, all left lit; the other five must still be bare. No dark state may
    // remain, since the single frame shows the end and not a step on the way.
    expected[1] = expected[5] = expected[7] = Lamp::Lit;
    verifyLamps(exported.decoded.frames[0], expected, 0);
}

void TestAnimationFile::webpKeepsEveryMillisecond_data()
{
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("frames");

    // LEDs 4 and 6: four animation frames a figure frame.
    QTest::newRow("333 ms") << 333 << 3;
    QTest::newRow("5 ms") << 5 << 3;
    QTest::newRow("1 ms") << 1 << 3;
    // The shift is in brackets and the minus binds tighter than the streaming <<, so the columns
    // get 16,777,215 and 3. That is the largest value of WebP's 24-bit frame duration.
    QTest::newRow("longest WebP frame") << (1 << 24) - 1 << 3;
    // libwebp counts the time from the start in an int, which wraps on the way.
    QTest::newRow("longer in all than 2^31 ms") << (1 << 24) - 1 << 40;
}

void TestAnimationFile::webpKeepsEveryMillisecond()
{
    QFETCH(int, delay);
    QFETCH(int, frames);

    const ExportedAnimation exported = exportAndDecode(
            figureOf(frames, { 4, 6, 8, 8, 8, 8, 8, 8 }, delay), QStringLiteral(".webp"));
    QVERIFY2(exported.error.isEmpty(), qPrintable(exported.error));
    QVERIFY(exported.warnings.empty());
    QVERIFY2(exported.decoded.error.isEmpty(), qPrintable(exported.decoded.error));
    // Compares each duration on its own and not the total, so a millisecond moved from one frame
    // to the next would be found.
    QCOMPARE(exported.decoded.durationsMs, QList<int>(4 * frames, delay));
}

void TestAnimationFile::gifCarriesTheRounding_data()
{
    QTest::addColumn<int>("delay");
    QTest::addColumn<QList<int>>("centiseconds");
    QTest::addColumn<bool>("slower");

    // LED 5 alone, three times: six frames.
    QTest::newRow("333 ms") << 333 << QList<int> { 33, 34, 33, 33, 34, 33 } << false;
    QTest::newRow("250 ms") << 250 << QList<int> { 25, 25, 25, 25, 25, 25 } << false;
    // Halves round up: 2.5 becomes 3, then 5 is exact, so the lengths go 3, 2, 3, 2.
    QTest::newRow("25 ms") << 25 << QList<int> { 3, 2, 3, 2, 3, 2 } << false;
    QTest::newRow("20 ms") << 20 << QList<int> { 2, 2, 2, 2, 2, 2 } << false;
    // 2 centiseconds is the shortest frame. Rounding the ends alone would give 10 and then 11 for
    // the last two frames, a length of 1; with the shortest length kept, the six frames take 120
    // ms instead of 114, hence the warning.
    QTest::newRow("19 ms") << 19 << QList<int> { 2, 2, 2, 2, 2, 2 } << true;
    QTest::newRow("5 ms") << 5 << QList<int> { 2, 2, 2, 2, 2, 2 } << true;
    // A GIF stores a frame's delay in 16 bits: 65,535 centiseconds, or 655,350 ms.
    QTest::newRow("longest GIF frame") << 655'350 << QList<int>(6, 65'535) << false;
}

void TestAnimationFile::gifCarriesTheRounding()
{
    QFETCH(int, delay);
    QFETCH(QList<int>, centiseconds);
    QFETCH(bool, slower);

    const ExportedAnimation exported = exportAndDecode(
            figureOf(3, { 5, 8, 8, 8, 8, 8, 8, 8 }, delay), QStringLiteral(".gif"));
    QVERIFY2(exported.error.isEmpty(), qPrintable(exported.error));
    QList<int> shown;
    for (const int ms : exported.decoded.durationsMs)
        shown << ms / 10;
    QCOMPARE(shown, centiseconds);

    QCOMPARE(exported.warnings.size(), std::size_t(slower ? 1 : 0));
    if (slower) {
        const QString warning = QString::fromStdString(exported.warnings.front().english());
        QVERIFY2(warning.contains(QLatin1String("figure.gif")), qPrintable(warning));
        QVERIFY2(warning.contains(QLatin1String("slower than the figure")), qPrintable(warning));
        // The check below cannot hold here: at 5 ms a frame the GIF is already 15 ms behind after
        // the first one.
        return;
    }
    // Where the frame starts in the GIF, compared with frame x delay in the figure. For 333 ms the
    // starts are 0, 330, 670, 1000, 1330 and 1670 against 0, 333, 666, 999, 1332 and 1665, so at
    // most 5 ms apart.
    int startMs = 0;
    for (int frame = 0; frame < centiseconds.size(); ++frame) {
        QVERIFY2(qAbs(startMs - frame * delay) <= 5, qPrintable(QString::number(frame)));
        startMs += exported.decoded.durationsMs[frame];
    }
}

// The picture loses colours to the palette, but no lamp and no black does.
void TestAnimationFile::gifPaletteKeepsLampsExact()
{
    const BlinkOrder everyLed { 0, 1, 2, 3, 4, 5, 6, 7 };
    // A delay of 0 gives a single frame of the end, here with all eight lamps lit, so that all
    // lamp colours have to share one palette with the picture.
    const ExportedAnimation exported
            = exportAndDecode(figureOf(1, everyLed, 0), QStringLiteral(".gif"));
    QVERIFY2(exported.error.isEmpty(), qPrintable(exported.error));
    QCOMPARE(exported.decoded.frames.size(), 1);
    const QImage frame = exported.decoded.frames[0];

    std::array<Lamp, 8> lit {};
    lit.fill(Lamp::Lit);
    verifyLamps(frame, lit, 0);

    // The picture's black labels stay black; its colours come close to the original.
    const QImage picture = treePicture().convertToFormat(QImage::Format_RGB32);
    int black = 0;
    int worst = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb original = picture.pixel(x, y);
            const QRgb shown = frame.pixel(x, y);
            // Checked before lamps are left out, so the picture must have no black pixel under a
            // lamp's disc; the lit lamp would cover it and fail this line.
            if (original == qRgb(0, 0, 0)) {
                ++black;
                QCOMPARE(shown, qRgb(0, 0, 0));
            }
            // The square around a lamp's disc, 7 pixels to either side of the centre. Its corners
            // lie outside the disc but are left out of the colour comparison as well.
            const QRect square = QRect(QPoint(0, 0), QSize(15, 15));
            bool onLamp = false;
            for (const LampOnPicture &lamp : Lamps)
                onLamp |= square.translated(lamp.centre - QPoint(7, 7)).contains(x, y);
            if (!onLamp) {
                worst = std::max({ worst, qAbs(qRed(original) - qRed(shown)),
                                   qAbs(qGreen(original) - qGreen(shown)),
                                   qAbs(qBlue(original) - qBlue(shown)) });
            }
        }
    }
    // Guards against a picture with little or no black, for which the check in the loop would pass
    // without having tested anything.
    QVERIFY(black > 1000);
    // The largest difference in any one of red, green and blue, over the pixels outside the lamp
    // squares.
    QVERIFY2(worst <= 24, qPrintable(QString::number(worst)));
}

void TestAnimationFile::refusalsAndFailuresWriteNothing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<BlinkOrder>("order");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("delay");
    QTest::addColumn<QString>("message");

    const BlinkOrder red { 5, 7, 8, 8, 8, 8, 8, 8 };
    const BlinkOrder none { 8, 8, 8, 8, 8, 8, 8, 8 };
    const BlinkOrder every { 0, 1, 2, 3, 4, 5, 6, 7 };
    // %1 stays in the message until the test fills in the path, which is not known before the
    // folder exists.
    const QString badSuffix = "Cannot export %1: the file name must end in .gif or .webp";
    QTest::newRow("PNG suffix") << "old.png" << red << 3 << 200 << badSuffix;
    QTest::newRow("no suffix") << "old" << red << 3 << 200 << badSuffix;
    QTest::newRow("suffix only inside the name") << "old.gif.txt" << red << 3 << 200 << badSuffix;

    const QString playsNothing = "Cannot export %1: the figure plays nothing: ";
    QTest::newRow("frame count 0")
            << "old.gif" << red << 0 << 200 << playsNothing + "its frame count is 0";
    QTest::newRow("negative frame count")
            << "old.webp" << red << -3 << 200 << playsNothing + "its frame count is -3";
    QTest::newRow("no LED") << "old.webp" << none << 3 << 200
                            << playsNothing + "no step of its blink order holds an LED (0 to 7)";

    // Both places are filled in one call to arg, which puts "%1" back for the path. Two calls in a
    // row would not do: the second would replace the "%1" that the first had just put in.
    const QString tooMany = "Cannot export %1: the figure makes %2 animation frames, more than "
                            "the 100000 an animation may have";
    // 6251 x 8 LEDs x 2 = 100,016, the first count over the limit for this order, as 6250 makes
    // exactly 100,000.
    QTest::newRow("100,016 frames")
            << "old.gif" << every << 6251 << 1 << tooMany.arg("%1", "100016");
    // 2,000,000,000 x 16 is 32,000,000,000, too large for 32 bits; the message shows whether the
    // count was made in a wider type.
    QTest::newRow("longest frame count that is refused")
            << "old.webp" << every << 2'000'000'000 << 200 << tooMany.arg("%1", "32000000000");

    const QString tooLong = "Cannot export %1: a frame lasts %2 ms, longer than the %3 ms a %4 "
                            "frame can last";
    // 5 ms over the longest GIF frame, or 65,535.5 centiseconds. The WebP row below is a single
    // millisecond over its limit.
    QTest::newRow("GIF frame too long")
            << "old.gif" << red << 1 << 655'355 << tooLong.arg("%1", "655355", "655350", "GIF");
    QTest::newRow("WebP frame too long") << "old.webp" << red << 1 << (1 << 24)
                                         << tooLong.arg("%1", "16777216", "16777215", "WebP");

    QTest::newRow("no such folder") << "missing/new.gif" << red << 3 << 200
                                    << "Cannot write %1: no such folder, or not a valid file name";
    QTest::newRow("a folder in the way")
            << "shots.webp" << red << 3 << 200 << "Cannot write %1: permission denied";
}

void TestAnimationFile::refusalsAndFailuresWriteNothing()
{
    QFETCH(QString, file);
    QFETCH(BlinkOrder, order);
    QFETCH(int, frames);
    QFETCH(int, delay);
    QFETCH(QString, message);

    QTemporaryDir dir;
    // The files carry the names that the rows export to, so a refused export that had already
    // opened or emptied its target would show up as a change.
    for (const char *name : { "old.png", "old", "old.gif.txt", "old.gif", "old.webp" })
        QVERIFY(writeBytes(dir.filePath(QString::fromLatin1(name)), "older animation"));
    // A folder with a valid suffix: the name passes the suffix check and the export fails later,
    // at writing.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("shots.webp")));
    const FileTree before = snapshotFileTree(dir.path());

    const QString path = dir.filePath(file);
    std::optional<QString> error;
    try {
        exportAnimation(figureOf(frames, order, delay), treePicture(), path.toStdString());
    } catch (const PinelumeError &e) {
        // Other exception types are not caught, so an error of the wrong kind fails the test too.
        // The optional tells "nothing thrown" from an error with an empty text.
        error = QString::fromUtf8(e.what());
    }
    QVERIFY2(error, "nothing was thrown");
    QCOMPARE(*error, message.arg(path));
    const QString changes = describeChanges(before, snapshotFileTree(dir.path()));
    QVERIFY2(changes.isEmpty(), qPrintable(changes));
}

void TestAnimationFile::progressTellsEveryFrameAndCancelWritesNothing_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("cancelAt"); // the report that returns false; 0 for none
    QTest::addColumn<bool>("asList"); // the same frames as a list of figures

    // 32 frames: one report for each, then one more just before the file is replaced.
    for (const QString &suffix : { QStringLiteral(".webp"), QStringLiteral(".gif") }) {
        const QByteArray f = suffix.toUtf8();
        QTest::newRow(f + " to the end") << suffix << 0 << false;
        QTest::newRow(f + " cancelled at the first frame") << suffix << 1 << false;
        QTest::newRow(f + " cancelled half-way") << suffix << 17 << false;
        QTest::newRow(f + " cancelled just before the file is replaced") << suffix << 33 << false;
        QTest::newRow(f + " list, to the end") << suffix << 0 << true;
        // Report 20 falls after the 16 frames of the first figure that plays, in the second one
        // that does; the figure between them has no frame.
        QTest::newRow(f + " list, cancelled in its second figure") << suffix << 20 << true;
        QTest::newRow(f + " list, cancelled just before the file is replaced")
                << suffix << 33 << true;
    }
}

void TestAnimationFile::progressTellsEveryFrameAndCancelWritesNothing()
{
    QFETCH(QString, suffix);
    QFETCH(int, cancelAt);
    QFETCH(bool, asList);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("figure") + suffix);
    QVERIFY(writeBytes(path, "older animation"));
    const FileTree before = snapshotFileTree(dir.path());

    QList<std::int64_t> done;
    QList<std::int64_t> totals;
    bool cancelled = false;
    // Runs within the export call and writes to the three lists and counters above by reference.
    const FrameProgress::Report report = [&](std::int64_t framesDone, std::int64_t total) {
        done << framesDone;
        totals << total;
        // The size has already grown by this report, so it is the report's number counted from 1.
        // With cancelAt 0 it never matches and the export runs to its end.
        return done.size() != cancelAt;
    };
    const BlinkOrder everyLed { 0, 5, 1, 2, 3, 4, 7, 6 };
    try {
        if (asList) {
            // 1 x 8 x 2 twice makes the same 32 frames as the single figure below. The middle
            // figure plays nothing and must count neither in the total nor in the reports.
            exportShowAnimation({ figureOf(1, everyLed, 100), figureOf(0, everyLed, 100),
                                  figureOf(1, everyLed, 100) },
                                treePicture(), path.toStdString(), report);
        } else {
            exportAnimation(figureOf(2, everyLed, 100), treePicture(), path.toStdString(), report);
        }
    } catch (const Cancelled &) {
        cancelled = true;
    }

    QCOMPARE(cancelled, cancelAt != 0);
    QCOMPARE(done.size(), cancelAt != 0 ? cancelAt : 33);
    QCOMPARE(totals, QList<std::int64_t>(done.size(), 32));
    // Counts 1 to 32, and the extra report before the file is replaced says 32 again.
    for (qsizetype i = 0; i < done.size(); ++i)
        QCOMPARE(done[i], std::min<std::int64_t>(i + 1, 32));
    const QString changes = describeChanges(before, snapshotFileTree(dir.path()));
    if (cancelled) {
        QVERIFY2(changes.isEmpty(), qPrintable(changes));
        return;
    }
    // Not cancelled: the older bytes must have given way to a file that decodes to all the frames.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(decodeAnimation(file.readAll()).frames.size(), 32);
}

void TestAnimationFile::listPlaysItsFiguresInTurn_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<FigureList>("figures");

    const FigureState red = figureOf(2, { 5, 7, 8, 8, 8, 8, 8, 8 }, 200);
    const FigureState star = figureOf(1, { 0, 1, 2, 8, 8, 8, 8, 8 }, 100);
    const FigureState cyan = figureOf(2, { 3, 8, 3, 8, 8, 8, 8, 8 }, 50);
    // Neither red nor star draws LED 3 or 4. Should a figure that is to be passed over be drawn
    // after all, these lamps would no longer be bare, even if the frame count happened to be
    // right.
    const BlinkOrder upper { 3, 4, 8, 8, 8, 8, 8, 8 };
    for (const QString &suffix : { QStringLiteral(".webp"), QStringLiteral(".gif") }) {
        const QByteArray f = suffix.toUtf8();
        QTest::newRow(f + " two figures in turn") << suffix << FigureList { red, star };
        QTest::newRow(f + " three, lamps left lit by one stay through the next")
                << suffix << FigureList { star, cyan, red };
        QTest::newRow(f + " the same figure twice") << suffix << FigureList { cyan, cyan };
        QTest::newRow(f + " no frame, passed over")
                << suffix << FigureList { red, figureOf(0, upper, 100), star };
        QTest::newRow(f + " negative frame count, passed over")
                << suffix << FigureList { red, figureOf(-2, upper, 100), star };
        QTest::newRow(f + " no LED, passed over")
                << suffix
                << FigureList { red, figureOf(3, { 8, 9, -1, 8, 8, 8, 8, 8 }, 100), star };
        // Alone it would be a picture of its end, LEDs 3 and 4 lit; in a list it shows nothing.
        QTest::newRow(f + " no delay, passed over")
                << suffix << FigureList { red, figureOf(3, upper, 0), star };
        QTest::newRow(f + " negative delay, first, passed over")
                << suffix << FigureList { figureOf(3, upper, -40), star, red };
    }
}

// Frame by frame, the lamps and the delays of the figures walked through in turn by hand.
void TestAnimationFile::listPlaysItsFiguresInTurn()
{
    QFETCH(QString, suffix);
    QFETCH(FigureList, figures);

    const ExportedAnimation exported = exportListAndDecode(figures, suffix);
    QVERIFY2(exported.error.isEmpty(), qPrintable(exported.error));
    QVERIFY(exported.warnings.empty());
    const DecodedAnimation &animation = exported.decoded;
    QVERIFY2(animation.error.isEmpty(), qPrintable(animation.error));
    QCOMPARE(animation.loopCount, 0);

    const ExpectedList expected = expectedListFrames(figures);
    QCOMPARE(animation.frames.size(), expected.lamps.size());
    QCOMPARE(animation.durationsMs, expected.durationsMs);
    for (int frame = 0; frame < expected.lamps.size(); ++frame) {
        verifyLamps(animation.frames[frame], expected.lamps[frame], frame);
        if (QTest::currentTestFailed())
            return;
    }
}

void TestAnimationFile::listTimingRunsOnAcrossFigures_data()
{
    QTest::addColumn<FigureList>("figures");
    QTest::addColumn<QList<int>>("ms"); // each frame as the figures time it
    // The same in a GIF; none when a GIF cannot hold them.
    QTest::addColumn<QList<int>>("centiseconds");
    QTest::addColumn<bool>("slower");

    const BlinkOrder five { 5, 8, 8, 8, 8, 8, 8, 8 };
    const BlinkOrder seven { 7, 8, 8, 8, 8, 8, 8, 8 };
    // Frames start at 0, 333, 666 and 916 ms; the GIF's at 0, 330, 670 and 920.
    QTest::newRow("333 ms, then 250 ms")
            << FigureList { figureOf(1, five, 333), figureOf(1, seven, 250) }
            << QList<int> { 333, 333, 250, 250 } << QList<int> { 33, 34, 25, 25 } << false;
    QTest::newRow("figures that play nothing take no time")
            << FigureList { figureOf(1, five, 333), figureOf(0, seven, 100),
                            figureOf(4, { 8, 8, 8, 8, 8, 8, 8, 8 }, 100), figureOf(2, seven, 0),
                            figureOf(1, seven, 250) }
            << QList<int> { 333, 333, 250, 250 } << QList<int> { 33, 34, 25, 25 } << false;
    // 0, 25, 50, 85 ms: the second figure starts where the first ends, not on a centisecond.
    QTest::newRow("rounding carried into the next figure")
            << FigureList { figureOf(1, five, 25), figureOf(1, seven, 35) }
            << QList<int> { 25, 25, 35, 35 } << QList<int> { 3, 2, 4, 3 } << false;
    QTest::newRow("one figure too fast for a GIF")
            << FigureList { figureOf(1, five, 200), figureOf(1, seven, 5) }
            << QList<int> { 200, 200, 5, 5 } << QList<int> { 20, 20, 2, 2 } << true;
    // The second figure starts at 2,304,000,000 ms: the times run past libwebp's int.
    QTest::newRow("starts past 2^31 ms")
            << FigureList { figureOf(9, { 5, 7, 5, 7, 5, 7, 5, 7 }, 16'000'000),
                            figureOf(1, seven, 300) }
            << (QList<int>(144, 16'000'000) << 300 << 300) << QList<int>() << false;
}

// WebP keeps every millisecond; a GIF keeps every frame within 5 ms of its time.
void TestAnimationFile::listTimingRunsOnAcrossFigures()
{
    QFETCH(FigureList, figures);
    QFETCH(QList<int>, ms);
    QFETCH(QList<int>, centiseconds);
    QFETCH(bool, slower);

    const ExportedAnimation webp = exportListAndDecode(figures, QStringLiteral(".webp"));
    QVERIFY2(webp.error.isEmpty(), qPrintable(webp.error));
    QVERIFY(webp.warnings.empty());
    QCOMPARE(webp.decoded.durationsMs, ms);
    // An empty list stands for "no GIF to test"; without this return the export would be refused
    // and the row would fail.
    if (centiseconds.isEmpty())
        return;

    const ExportedAnimation gif = exportListAndDecode(figures, QStringLiteral(".gif"));
    QVERIFY2(gif.error.isEmpty(), qPrintable(gif.error));
    QList<int> shown;
    for (const int duration : gif.decoded.durationsMs)
        shown << duration / 10;
    QCOMPARE(shown, centiseconds);
    QCOMPARE(gif.warnings.size(), std::size_t(slower ? 1 : 0));
    if (slower) {
        const QString warning = QString::fromStdString(gif.warnings.front().english());
        QVERIFY2(warning.contains(QLatin1String("show.gif")), qPrintable(warning));
        return;
    }
    // Sums of the durations so far, so the frames' ends are compared. For 333, 333, 250, 250 they
    // are 333, 666, 916 and 1166 against 330, 670, 920 and 1170.
    int trueMs = 0;
    int gifMs = 0;
    for (int frame = 0; frame < ms.size(); ++frame) {
        trueMs += ms[frame];
        gifMs += gif.decoded.durationsMs[frame];
        QVERIFY2(qAbs(gifMs - trueMs) <= 5, qPrintable(QString::number(frame)));
    }
}

void TestAnimationFile::listOfOneIsThatFiguresExport_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<FigureList>("figures"); // one of them plays: `red`

    // Must stay equal to the figure that the test exports on its own, or the byte comparison has
    // nothing to compare.
    const FigureState red = figureOf(3, { 5, 7, 8, 8, 8, 8, 8, 8 }, 200);
    for (const QString &suffix : { QStringLiteral(".webp"), QStringLiteral(".gif") }) {
        const QByteArray f = suffix.toUtf8();
        QTest::newRow(f + " alone") << suffix << FigureList { red };
        QTest::newRow(f + " among figures that play nothing")
                << suffix
                << FigureList { figureOf(0, { 1, 2, 8, 8, 8, 8, 8, 8 }, 200), red,
                                figureOf(5, { 1, 2, 8, 8, 8, 8, 8, 8 }, 0) };
    }
}

// Byte for byte, as a list plays nothing else.
void TestAnimationFile::listOfOneIsThatFiguresExport()
{
    QFETCH(QString, suffix);
    QFETCH(FigureList, figures);

    const ExportedAnimation list = exportListAndDecode(figures, suffix);
    QVERIFY2(list.error.isEmpty(), qPrintable(list.error));
    const ExportedAnimation alone
            = exportAndDecode(figureOf(3, { 5, 7, 8, 8, 8, 8, 8, 8 }, 200), suffix);
    QVERIFY2(alone.error.isEmpty(), qPrintable(alone.error));
    // Two empty files would be equal, so the comparison below needs this first.
    QVERIFY(!list.file.isEmpty());
    QVERIFY(list.file == alone.file);
}

void TestAnimationFile::listRefusalsWriteNothing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<FigureList>("figures");
    QTest::addColumn<QString>("message");

    const FigureState red = figureOf(3, { 5, 7, 8, 8, 8, 8, 8, 8 }, 200);
    const BlinkOrder every { 0, 1, 2, 3, 4, 5, 6, 7 };
    const QString nothing = "Cannot export %1: none of the figures plays: each lacks a frame, an "
                            "LED in its blink order, or a delay";
    QTest::newRow("an empty list") << "old.gif" << FigureList {} << nothing;
    QTest::newRow("no figure plays")
            << "old.webp"
            << FigureList { figureOf(0, every, 100), figureOf(3, { 8, 8, 8, 8, 8, 8, 8, 8 }, 100),
                            figureOf(3, every, 0), figureOf(3, every, -1) }
            << nothing;
    // A figure of no delay alone is a picture of its end; in a list it plays nothing.
    QTest::newRow("one figure, of no delay")
            << "old.gif" << FigureList { figureOf(3, every, 0) } << nothing;
    // Each alone makes exactly the most frames an animation may have.
    QTest::newRow("too many frames over the whole list")
            << "old.gif" << FigureList { figureOf(6250, every, 1), figureOf(6250, every, 1) }
            << "Cannot export %1: the figures make 200000 animation frames, more than the 100000 "
               "an animation may have";
    // Each count fits in 32 signed bits, but their sum of 4,000,000,000 does not. Times 16, it
    // gives the 64,000,000,000 of the message.
    QTest::newRow("two frame counts too large for one 32-bit count")
            << "old.webp"
            << FigureList { figureOf(2'000'000'000, every, 200),
                            figureOf(2'000'000'000, every, 200) }
            << "Cannot export %1: the figures make 64000000000 animation frames, more than the "
               "100000 an animation may have";
    // The first figure is fine for a GIF, so the check has to look at more than the start of the
    // list.
    QTest::newRow("a frame of the second figure too long for a GIF")
            << "old.gif" << FigureList { red, figureOf(1, { 3, 8, 8, 8, 8, 8, 8, 8 }, 655'355) }
            << "Cannot export %1: a frame lasts 655355 ms, longer than the 655350 ms a GIF "
               "frame can last";
    QTest::newRow("PNG suffix") << "old.png" << FigureList { red }
                                << "Cannot export %1: the file name must end in .gif or .webp";
    QTest::newRow("no such folder") << "missing/new.webp" << FigureList { red, red }
                                    << "Cannot write %1: no such folder, or not a valid file name";
}

void TestAnimationFile::listRefusalsWriteNothing()
{
    QFETCH(QString, file);
    QFETCH(FigureList, figures);
    QFETCH(QString, message);

    QTemporaryDir dir;
    for (const char *name : { "old.png", "old.gif", "old.webp" })
        QVERIFY(writeBytes(dir.filePath(QString::fromLatin1(name)), "older animation"));
    // Taken after the older files are written, so that they belong to the state that must be left
    // as it was.
    const FileTree before = snapshotFileTree(dir.path());

    const QString path = dir.filePath(file);
    std::optional<QString> error;
    try {
        exportShowAnimation(figures, treePicture(), path.toStdString());
    } catch (const PinelumeError &e) {
        error = QString::fromUtf8(e.what());
    }
    QVERIFY2(error, "nothing was thrown");
    QCOMPARE(*error, message.arg(path));
    const QString changes = describeChanges(before, snapshotFileTree(dir.path()));
    QVERIFY2(changes.isEmpty(), qPrintable(changes));
}

// Supplies main(). The class is declared in a .cpp file with Q_OBJECT, so the generated .moc has
// to be included below it.
QTEST_MAIN(TestAnimationFile)
#include "tst_animationfile.moc"
