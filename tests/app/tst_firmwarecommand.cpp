/*
 * Runs the real pinelume executable in a temporary folder and checks its exit code, its two output
 * streams and the files it leaves. Each data row gives the arguments, the expected error text and
 * the figure lines that must turn up in tree.ino. One test body writes the input files, records
 * the folder, runs the command and compares the folder with that record. A row that expects no
 * figure line therefore also checks that the older tree.ino survives a failed run.
 */
#include "tests/support/displaylessrun.h"
#include "tests/support/filetree.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray RedLine = "SomeOne (3,5,7,8,8,8,8,8,8,200);     //Red\r\n";
const QByteArray StarLine = "SomeOne (2,0,1,2,3,4,5,6,7,100);     //Star\r\n";
// The tab in the name is a real control character, the 0x09 that the error text names.
const QByteArray TabLine = "SomeOne (1,0,8,8,8,8,8,8,8,10);     //a\tb\r\n";

} // namespace

// pinelume --export-firmware OUT.ino FIGURE_FILE..., run for real in a process that has no
// display and no platform named.
class TestFirmwareCommand : public QObject
{
    Q_OBJECT

private slots:
    void exportsEveryFigureWithoutADisplay_data();
    void exportsEveryFigureWithoutADisplay();
};

void TestFirmwareCommand::exportsEveryFigureWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error");
    // An empty list stands for a run that must leave the folder exactly as it was, tree.ino
    // included.
    QTest::addColumn<QList<QByteArray>>("calls"); // in the program written, in order

    // Figures are numbered across the files: Two.txt holds figures 1 and 2, so the one in Tab.txt
    // is figure 3.
    const QString cannotExportTab = "pinelume: Cannot export figure 3 into the program: the name "
                                    "holds a control character (0x09), which cannot stay inside "
                                    "the comment of its program line.\n";

    // Red is expected twice, once as the second figure of Two.txt and once from Red.txt: equal
    // figures are not merged.
    QTest::newRow("every figure of every file, in order")
            << QStringList { "--export-firmware", "tree.ino", "Two.txt", "Red.txt" } << 0
            << QString() << QList<QByteArray> { StarLine, RedLine, RedLine };
    QTest::newRow("option after the files, with =")
            << QStringList { "Red.txt", "--export-firmware=tree.ino" } << 0 << QString()
            << QList<QByteArray> { RedLine };
    // The rows expect exit code 2 for arguments that are incomplete or contradict each other, and
    // 1 for a run that fails on its files or figures.
    QTest::newRow("no figure file") << QStringList { "--export-firmware", "tree.ino" } << 2
                                    << "pinelume: --export-firmware needs at least one "
                                       "FIGURE_FILE to export\n"
                                    << QList<QByteArray> {};
    // Red.txt is readable and comes first, so a program holding only the figures read so far would
    // be noticed.
    QTest::newRow("a missing file writes nothing")
            << QStringList { "--export-firmware", "tree.ino", "Red.txt", "missing.txt" } << 1
            << "pinelume: Cannot read missing.txt: No such file or directory\n"
            << QList<QByteArray> {};
    QTest::newRow("a name that would leave its comment writes nothing")
            << QStringList { "--export-firmware", "tree.ino", "Two.txt", "Tab.txt" } << 1
            << cannotExportTab << QList<QByteArray> {};
    QTest::newRow("a program too large for the board writes nothing")
            << QStringList { "--export-firmware", "tree.ino", "Many.txt" } << 1
            << "pinelume: Cannot write tree.ino: a program of 400 figures could take up to 49280 "
               "bytes of flash, more than the 32256 bytes the board has beside its bootloader; "
               "export fewer figures.\n"
            << QList<QByteArray> {};
    QTest::newRow("not together with --export")
            << QStringList { "--export-firmware", "tree.ino", "--export", "red.gif", "Red.txt" }
            << 2 << "pinelume: --export and --export-firmware cannot be given together\n"
            << QList<QByteArray> {};
}

void TestFirmwareCommand::exportsEveryFigureWithoutADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, error);
    QFETCH(QList<QByteArray>, calls);

    QTemporaryDir dir;
    QVERIFY(writeBytes(dir.filePath("Red.txt"), RedLine));
    QVERIFY(writeBytes(dir.filePath("Two.txt"), StarLine + "// a comment between\r\n" + RedLine));
    QVERIFY(writeBytes(dir.filePath("Tab.txt"), TabLine));
    QVERIFY(writeBytes(dir.filePath("Many.txt"), RedLine.repeated(400)));
    QVERIFY(writeBytes(dir.filePath("tree.ino"), "an older program"));
    // Taken after the inputs are written and before the run, so that a difference can only come
    // from the run.
    FileTree expected = snapshotFileTree(dir.path());

    const DisplaylessRun run
            = runWithoutDisplay(QStringLiteral(PINELUME_EXECUTABLE), arguments, dir.path(), 30000);
    QVERIFY(run.finishedNormally);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(QString::fromUtf8(run.err), error);
    QCOMPARE(run.out, QByteArray());

    FileTree found = snapshotFileTree(dir.path());
    if (!calls.isEmpty()) {
        const QByteArray program = readBytes(dir.filePath("tree.ino"));
        qsizetype from = 0;
        for (const QByteArray &line : calls) {
            // chopped(2) drops the CR LF; in the program the line is indented by eight spaces and
            // ends in LF alone.
            const QByteArray call = "        " + line.chopped(2) + "\n";
            const qsizetype at = program.indexOf(call, from);
            QVERIFY2(at >= 0, call.constData());
            // Going on from the end of the match checks the order, and makes a repeated line match
            // a second call instead of the same one again.
            from = at + call.size();
        }
        // The search above would miss a surplus call; the count does not.
        QCOMPARE(program.count("        SomeOne ("), calls.size());
        // The program was meant to change, so it leaves both snapshots and the input files must
        // still be equal.
        expected.remove("tree.ino");
        found.remove("tree.ino");
    }
    const QString changes = describeChanges(expected, found);
    QVERIFY2(changes.isEmpty(), qPrintable(changes));
}

// The guiless main creates a QCoreApplication, so the test itself needs no display either.
QTEST_GUILESS_MAIN(TestFirmwareCommand)
#include "tst_firmwarecommand.moc"
