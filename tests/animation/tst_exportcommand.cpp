#include "tests/support/decodedanimation.h"
#include "tests/support/displaylessrun.h"
#include "tests/support/filetree.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray RedLine = "SomeOne (3,5,7,8,8,8,8,8,8,200);     //Red\r\n";
const QByteArray FastLine = "SomeOne (3,5,7,8,8,8,8,8,8,5);     //Fast\r\n";
const QByteArray EmptyLine = "SomeOne (0,5,7,8,8,8,8,8,8,200);     //Empty\r\n";

} // namespace

// pinelume --export OUT FIGURE_FILE, run for real in a process that has no display and no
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
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error"); // all the run prints, on standard error
    QTest::addColumn<QString>("written"); // the new file, empty when nothing may change
    QTest::addColumn<int>("frames");

    const QStringList red { "--export", "red.gif", "Red.txt" };
    QTest::newRow("WebP") << RedLine << QStringList { "--export", "red.webp", "Red.txt" } << 0 << ""
                          << "red.webp" << 12;
    QTest::newRow("GIF") << RedLine << red << 0 << ""
                         << "red.gif" << 12;
    QTest::newRow("option after the file, with =")
            << RedLine << QStringList { "Red.txt", "--export=red.gif" } << 0 << ""
            << "red.gif" << 12;
    QTest::newRow("replaces an older animation")
            << RedLine << QStringList { "--export", "old.gif", "Red.txt" } << 0 << ""
            << "old.gif" << 12;
    QTest::newRow("too fast for a GIF: written, with a warning")
            << FastLine << red << 0
            << "pinelume: red.gif: frames shorter than 20 ms last 20 ms in a GIF, so the animation "
               "runs slower than the figure\n"
            << "red.gif" << 12;
    QTest::newRow("several figures") << RedLine + FastLine << red << 1
                                     << "pinelume: Red.txt holds 2 figures (1 \"Red\", 2 "
                                        "\"Fast\"); pick one with --figure NAME or --figure N\n"
                                     << "" << 0;
    QTest::newRow("several figures, one picked")
            << RedLine + FastLine << red + QStringList { "--figure", "Red" } << 0 << ""
            << "red.gif" << 12;
    QTest::newRow("no figure file") << RedLine << QStringList { "--export", "red.gif" } << 2
                                    << "pinelume: --export needs the FIGURE_FILE to export\n"
                                    << "" << 0;
    QTest::newRow("no such figure file")
            << RedLine << QStringList { "--export", "red.gif", "Blue.txt" } << 1
            << "pinelume: Cannot read Blue.txt: No such file or directory\n"
            << "" << 0;
    QTest::newRow("another suffix")
            << RedLine << QStringList { "--export", "red.png", "Red.txt" } << 1
            << "pinelume: Cannot export red.png: the file name must end in "
               ".gif or .webp\n"
            << "" << 0;
    QTest::newRow("a figure that plays nothing, over an older animation")
            << EmptyLine << QStringList { "--export", "old.gif", "Red.txt" } << 1
            << "pinelume: Cannot export old.gif: the figure plays nothing: its frame count is 0\n"
            << "" << 0;
}

void TestExportCommand::exportsWithoutADisplay()
{
    QFETCH(QByteArray, figureFile);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, error);
    QFETCH(QString, written);
    QFETCH(int, frames);

    QTemporaryDir dir;
    QVERIFY(writeBytes(dir.filePath("Red.txt"), figureFile));
    QVERIFY(writeBytes(dir.filePath("old.gif"), "older animation"));
    FileTree expected = snapshotFileTree(dir.path());

    const DisplaylessRun run
            = runWithoutDisplay(QStringLiteral(PINELUME_EXECUTABLE), arguments, dir.path(), 60000);
    QVERIFY(run.finishedNormally);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(QString::fromUtf8(run.err), error);
    QCOMPARE(run.out, QByteArray());

    FileTree found = snapshotFileTree(dir.path());
    if (!written.isEmpty()) {
        const QByteArray file = readBytes(dir.filePath(written));
        const DecodedAnimation animation = decodeAnimation(file);
        QVERIFY2(animation.error.isEmpty(), qPrintable(animation.error));
        QCOMPARE(animation.frames.size(), frames);
        expected.remove(written);
        found.remove(written);
    }
    const QString changes = describeChanges(expected, found);
    QVERIFY2(changes.isEmpty(), qPrintable(changes));
}

QTEST_GUILESS_MAIN(TestExportCommand)
#include "tst_exportcommand.moc"
