/*
 * Runs the real program on small figure files in a temporary folder and compares everything that
 * can be seen from outside: exit code, both output streams, the animation and the other files in
 * the folder. Each data row gives the content of Red.txt, the arguments and the outcome expected.
 * One test function plays all the rows: it records the folder before the run, decodes the file
 * written, if there should be one, and requires the rest of the folder to be unchanged.
 */
#include "tests/support/decodedanimation.h"
#include "tests/support/displaylessrun.h"
#include "tests/support/filetree.h"

#include <QTemporaryDir>
#include <QTest>

#include <numeric>

namespace {

// The first number is the frame count, the next eight are the blink order, where 8 names no LED,
// and the last is the delay in ms. The text after the slashes is the figure's name. Red plays LEDs
// 5 and 7 three times: 3 * 2 * 2 = 12 frames of 200 ms, 2400 ms in all.
const QByteArray RedLine = "SomeOne (3,5,7,8,8,8,8,8,8,200);     //Red\r\n";
// Red with a delay of 5 ms. A GIF frame lasts at least 20 ms, so its 12 frames take 240 ms and not
// 60.
const QByteArray FastLine = "SomeOne (3,5,7,8,8,8,8,8,8,5);     //Fast\r\n";
// Has LEDs and a delay but a frame count of 0, so it gives no frames.
const QByteArray EmptyLine = "SomeOne (0,5,7,8,8,8,8,8,8,200);     //Empty\r\n";
const QByteArray StarLine = "SomeOne (1,0,1,8,8,8,8,8,8,150);     //Star\r\n";
// Has a frame count and LEDs but no delay, the other way here to play nothing.
const QByteArray StillLine = "SomeOne (4,2,3,4,8,8,8,8,8,0);     //Still\r\n";

} // namespace

// pinelume --export OUT [--all] FIGURE_FILE, run for real in a process that has no display and no
// platform named, as on a server or in a script.
class TestExportCommand : public QObject
{
    Q_OBJECT

private slots:
    void exportsWithoutADisplay_data();
    void exportsWithoutADisplay();
};

void TestExportCommand::exportsWithoutADisplay_data()
{
    QTest::addColumn<QByteArray>("figureFile"); // Red.txt holds this
    QTest::addColumn<QStringList>("arguments");
    // 0 when an animation was written, even with a warning; 1 when the file or its figures cannot
    // be exported as asked; 2 when the arguments do not fit together.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error"); // all the run prints, on standard error
    QTest::addColumn<QString>("written"); // the new file, empty when nothing may change
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("totalMs"); // how long the animation written lasts

    // Shared by many rows. The paths are relative because the program runs inside the temporary
    // folder.
    const QStringList red { "--export", "red.gif", "Red.txt" };
    QTest::newRow("WebP") << RedLine << QStringList { "--export", "red.webp", "Red.txt" } << 0 << ""
                          << "red.webp" << 12 << 2400;
    QTest::newRow("GIF") << RedLine << red << 0 << ""
                         << "red.gif" << 12 << 2400;
    QTest::newRow("option after the file, with =")
            << RedLine << QStringList { "Red.txt", "--export=red.gif" } << 0 << ""
            << "red.gif" << 12 << 2400;
    // The test puts an old.gif into the folder before each run, so this one has to be overwritten.
    QTest::newRow("replaces an older animation")
            << RedLine << QStringList { "--export", "old.gif", "Red.txt" } << 0 << ""
            << "old.gif" << 12 << 2400;
    QTest::newRow("too fast for a GIF: written, with a warning")
            << FastLine << red << 0
            << "pinelume: red.gif: frames shorter than 20 ms last 20 ms in a GIF, so the animation "
               "runs slower than the figure\n"
            << "red.gif" << 12 << 240;
    // Without a choice the program must not guess: it lists the figures with their numbers and
    // names and writes nothing.
    QTest::newRow("several figures") << RedLine + FastLine << red << 1
                                     << "pinelume: Red.txt holds 2 figures (1 \"Red\", 2 "
                                        "\"Fast\"); pick one with --figure NAME or --figure N\n"
                                     << "" << 0 << 0;
    QTest::newRow("several figures, one picked")
            << RedLine + FastLine << red + QStringList { "--figure", "Red" } << 0 << ""
            << "red.gif" << 12 << 2400;
    QTest::newRow("no figure file") << RedLine << QStringList { "--export", "red.gif" } << 2
                                    << "pinelume: --export needs the FIGURE_FILE to export\n"
                                    << "" << 0 << 0;
    QTest::newRow("no such figure file")
            << RedLine << QStringList { "--export", "red.gif", "Blue.txt" } << 1
            << "pinelume: Cannot read Blue.txt: No such file or directory\n"
            << "" << 0 << 0;
    QTest::newRow("another suffix")
            << RedLine << QStringList { "--export", "red.png", "Red.txt" } << 1
            << "pinelume: Cannot export red.png: the file name must end in "
               ".gif or .webp\n"
            << "" << 0 << 0;
    // The refusal has to come before the output is touched: old.gif must keep its old bytes.
    QTest::newRow("a figure that plays nothing, over an older animation")
            << EmptyLine << QStringList { "--export", "old.gif", "Red.txt" } << 1
            << "pinelume: Cannot export old.gif: the figure plays nothing: its frame count is 0\n"
            << "" << 0 << 0;

    // Red: 12 frames of 200 ms; Star: 4 of 150 ms; Empty and Still play nothing on the tree.
    const QStringList all = red + QStringList { "--all" };
    QTest::newRow("--all, every figure in turn") << RedLine + StarLine << all << 0 << ""
                                                 << "red.gif" << 16 << 3000;
    // A figure may occur twice. Star, Red and Star give 4 + 12 + 4 = 20 frames and 600 + 2400 +
    // 600 = 3600 ms.
    QTest::newRow("--all, in the file's order, as WebP")
            << StarLine + RedLine + StarLine
            << QStringList { "--all", "--export=show.webp", "Red.txt" } << 0 << ""
            << "show.webp" << 20 << 3600;
    // Empty and Still add neither frames nor an error, so the result equals that of Red and Star
    // alone.
    QTest::newRow("--all passes over the figures that play nothing")
            << EmptyLine + RedLine + StillLine + StarLine << all << 0 << ""
            << "red.gif" << 16 << 3000;
    QTest::newRow("--all, one figure") << RedLine << all << 0 << ""
                                       << "red.gif" << 12 << 2400;
    // Each figure keeps its own pace: 2400 ms for Red and 12 * 20 = 240 ms for Fast, 2640 ms
    // together. The warning appears once.
    QTest::newRow("--all, a figure too fast for a GIF")
            << RedLine + FastLine << all << 0
            << "pinelume: red.gif: frames shorter than 20 ms last 20 ms in a GIF, so the animation "
               "runs slower than the figure\n"
            << "red.gif" << 24 << 2640;
    // Passing over figures must not end in an empty animation: with none left it is an error, and
    // old.gif stays.
    QTest::newRow("--all where nothing plays, over an older animation")
            << EmptyLine + StillLine << QStringList { "--export", "old.gif", "--all", "Red.txt" }
            << 1
            << "pinelume: Cannot export old.gif: none of the figures plays: each lacks a frame, "
               "an LED in its blink order, or a delay\n"
            << "" << 0 << 0;
    // The 2 would be a valid choice, as the file holds two figures, so it is only the combination
    // that is refused.
    QTest::newRow("--all with --figure")
            << RedLine + StarLine << all + QStringList { "--figure", "2" } << 2
            << "pinelume: --all and --figure cannot be given together: --all exports every "
               "figure, --figure one of them\n"
            << "" << 0 << 0;
    QTest::newRow("--all without --export")
            << RedLine + StarLine << QStringList { "--all", "Red.txt" } << 2
            << "pinelume: --all writes every figure into the animation of --export, and goes "
               "only with --export\n"
            << "" << 0 << 0;
}

void TestExportCommand::exportsWithoutADisplay()
{
    QFETCH(QByteArray, figureFile);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, error);
    QFETCH(QString, written);
    QFETCH(int, frames);
    QFETCH(int, totalMs);

    QTemporaryDir dir;
    QVERIFY(writeBytes(dir.filePath("Red.txt"), figureFile));
    QVERIFY(writeBytes(dir.filePath("old.gif"), "older animation"));
    // Taken after both files are in place and before the run, so that later differences come from
    // the program.
    FileTree expected = snapshotFileTree(dir.path());

    const DisplaylessRun run
            = runWithoutDisplay(QStringLiteral(PINELUME_EXECUTABLE), arguments, dir.path(), 60000);
    // Checked first, since the exit code means nothing for a process that crashed or was stopped.
    QVERIFY(run.finishedNormally);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(QString::fromUtf8(run.err), error);
    // Warnings and errors belong on standard error; standard output stays empty even on success.
    QCOMPARE(run.out, QByteArray());

    FileTree found = snapshotFileTree(dir.path());
    if (!written.isEmpty()) {
        const QByteArray file = readBytes(dir.filePath(written));
        const DecodedAnimation animation = decodeAnimation(file);
        QVERIFY2(animation.error.isEmpty(), qPrintable(animation.error));
        QCOMPARE(animation.frames.size(), frames);
        // The total shows that the delays were kept, which the number of frames alone would not.
        QCOMPARE(std::accumulate(animation.durationsMs.begin(), animation.durationsMs.end(), 0),
                 totalMs);
        // The new animation has been checked by decoding, so it is taken out of both snapshots:
        // old.gif is in the two of them, a new name only in the second.
        expected.remove(written);
        found.remove(written);
    }
    // When nothing may be written, no entry was taken out, so this also proves that old.gif is
    // untouched and that no partial file is left.
    const QString changes = describeChanges(expected, found);
    QVERIFY2(changes.isEmpty(), qPrintable(changes));
}

// A QCoreApplication is enough, as the test only starts a process and reads files; it needs no
// display either.
QTEST_GUILESS_MAIN(TestExportCommand)
#include "tst_exportcommand.moc"
