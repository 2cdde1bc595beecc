/*
 * Checks the program text that firmwareSketch builds from a list of figures and the file that
 * exportFirmware writes from the same list. The text tests call firmwareSketch directly, while the
 * file tests go through exportError, which turns a thrown PinelumeError into its message so that
 * success compares as an empty string. Each file test works in its own temporary folder, and puts
 * known bytes at the path first so that an untouched file can be told from a rewritten one. The
 * tests share no state and may run in any order.
 */
#include "firmware/firmwaresketch.h"
#include "model/pinelumeerror.h"
#include "tests/support/filetree.h"
#include "tests/support/namedfigures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The message of the error thrown, empty when none was.
QString exportError(const std::vector<NamedFigure> &figures, const QString &path)
{
    // Only PinelumeError becomes a message; an exception of another type leaves this function and
    // cannot pass for an expected refusal.
    try {
        exportFirmware(figures, path.toStdString());
        return {};
    } catch (const PinelumeError &error) {
        return QString::fromUtf8(error.what());
    }
}

} // namespace

class TestFirmwareSketch : public QObject
{
    Q_OBJECT

private slots:
    void figuresPlayAsTheirSavedLines();
    void refusesNamesThatLeaveTheComment_data();
    void refusesNamesThatLeaveTheComment();
    void exportReplacesTheFileWhole();
    void failedExportWritesNothing();
    void refusesProgramsLargerThanTheFlash();
};

// Figures in order, each as the line Save writes; those that play nothing commented out.
void TestFirmwareSketch::figuresPlayAsTheirSavedLines()
{
    // The second figure has no frames and the third has no slot within 0 to 7, so both come out as
    // comments. A delay of 0 alone does not silence a figure here. The smallest int is written as
    // a subtraction because 2147483648 does not fit an int.
    const std::vector figures {
        redFigure(), namedFigure(0, { 5, 7, 8, 8, 8, 8, 8, 8 }, 200, "no frame"),
        namedFigure(3, { 8, -1, 100, 8, 8, 8, 8, 8 }, 50, "no LED"),
        namedFigure(2, { 1, 2, 8, 8, 8, 8, 8, 8 }, 0, "no wait"),
        namedFigure(-1, { 0, 1, 2, 3, 4, 5, 6, 7 }, -2147483647 - 1, "negative")
    };
    const QByteArray sketch = QByteArray::fromStdString(firmwareSketch(figures));

    const QByteArray loopStart = "    do {\n        waited = 0;\n";
    const QByteArray loopEnd = "    } while (waited);\n";
    const qsizetype from = sketch.indexOf(loopStart);
    const qsizetype to = sketch.indexOf(loopEnd);
    // indexOf gives -1 for text it does not find, which would make the cut below meaningless.
    QVERIFY(from >= 0 && to > from);
    QCOMPARE(sketch.mid(from + loopStart.size(), to - from - loopStart.size()),
             QByteArray("        SomeOne (3,5,7,8,8,8,8,8,8,200);     //Red\n"
                        "        // SomeOne (0,5,7,8,8,8,8,8,8,200);     //no frame\n"
                        "        // SomeOne (3,8,-1,100,8,8,8,8,8,50);     //no LED\n"
                        "        SomeOne (2,1,2,8,8,8,8,8,8,0);     //no wait\n"
                        "        // SomeOne (-1,0,1,2,3,4,5,6,7,-2147483648);     //negative\n"));
    QVERIFY(!sketch.contains('\r'));
}

void TestFirmwareSketch::refusesNamesThatLeaveTheComment_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("error"); // empty: the name is taken

    // The tested name belongs to the second figure and messages count from 1, hence "figure 2" in
    // both texts.
    const QString control
            = "Cannot export figure 2 into the program: the name holds a control character (%1), "
              "which cannot stay inside the comment of its program line.";
    const QString backslash
            = "Cannot export figure 2 (\"%1\") into the program: the name ends in a backslash, "
              "which would carry its comment on into the next program line.";

    QTest::newRow("line feed") << QByteArray("two\nlines") << control.arg("0x0A");
    QTest::newRow("carriage return") << QByteArray("Red\r") << control.arg("0x0D");
    QTest::newRow("tab") << QByteArray("a\tb") << control.arg("0x09");
    QTest::newRow("delete") << QByteArray("a\x7f") << control.arg("0x7F");
    // C2 85 is the UTF-8 form of U+0085, so the message names the code point instead of a single
    // byte.
    QTest::newRow("next line, a C1 control") << QByteArray("a\xc2\x85") << control.arg("U+0085");
    QTest::newRow("trailing backslash") << QByteArray("Red\\") << backslash.arg("Red\\");
    // Some compilers join lines even when spaces follow the backslash, so trailing spaces do not
    // make the name acceptable.
    QTest::newRow("backslash and spaces") << QByteArray("Red\\  ") << backslash.arg("Red\\  ");
    QTest::newRow("trailing ?\?/, a backslash where trigraphs are on")
            << QByteArray("Red?\?/") << backslash.arg("Red?\?/");

    // From here on the names are taken. A backslash matters only at the end, and a line comment
    // ends only with its line, so block comment marks do nothing in it.
    QTest::newRow("backslash inside") << QByteArray("a\\b") << QString();
    QTest::newRow("comment marks") << QByteArray("*/ // /*") << QString();
    QTest::newRow("question marks") << QByteArray("Red??") << QString();
    QTest::newRow("UTF-8") << QByteArray("\xc3\x89toile") << QString();
    QTest::newRow("empty") << QByteArray() << QString();
}

void TestFirmwareSketch::refusesNamesThatLeaveTheComment()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, error);

    const std::vector figures { redFigure(), namedFigure(1, { 0, 8, 8, 8, 8, 8, 8, 8 }, 10,
                                                         name.toStdString()) };
    QString thrown;
    try {
        const std::string sketch = firmwareSketch(figures);
        // A name that is taken must stand unchanged between the slashes and the line feed. For a
        // refused name firmwareSketch throws before this check.
        QVERIFY(QByteArray::fromStdString(sketch).contains("//" + name + "\n"));
    } catch (const PinelumeError &e) {
        thrown = QString::fromUtf8(e.what());
    }
    QCOMPARE(thrown, error);
}

void TestFirmwareSketch::exportReplacesTheFileWhole()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("Red.ino");
    // Longer than the sketch: nothing of it may stay.
    QVERIFY(writeBytes(path, QByteArray(100000, 'x')));

    const std::vector figures { redFigure() };
    QCOMPARE(exportError(figures, path), QString());
    QCOMPARE(readBytes(path), QByteArray::fromStdString(firmwareSketch(figures)));
}

void TestFirmwareSketch::failedExportWritesNothing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("Red.ino");
    QVERIFY(writeBytes(path, "old"));

    // The first figure is valid, so this also shows that one bad name stops the whole export.
    QVERIFY(exportError({ redFigure(), namedFigure(1, { 0, 8, 8, 8, 8, 8, 8, 8 }, 10, "bad\\") },
                        path)
                    .contains("figure 2"));
    QCOMPARE(readBytes(path), QByteArray("old"));

    const QString missing = dir.filePath("no such folder/Red.ino");
    QCOMPARE(exportError({ redFigure() }, missing),
             "Cannot write " + missing + ": no such folder, or not a valid file name");
    QVERIFY(!QFile::exists(missing));
}

// 400 figures of Red need about 31 KiB and the board has about 31.5 KiB, too close to risk;
// figures left as comments take no flash.
void TestFirmwareSketch::refusesProgramsLargerThanTheFlash()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("Tree.ino");
    QVERIFY(writeBytes(path, "old"));

    const std::vector<NamedFigure> reds(400, redFigure());
    QCOMPARE(exportError(reds, path),
             "Cannot write " + path
                     + ": a program of 400 figures could take up to 49280 bytes of flash, more "
                       "than the 32256 bytes the board has beside its bootloader; export fewer "
                       "figures.");
    QCOMPARE(readBytes(path), QByteArray("old"));

    // Were the commented figures counted, these 2001 would go far past the 400 refused above.
    std::vector<NamedFigure> mostlyComments(
            2000, namedFigure(0, { 5, 7, 8, 8, 8, 8, 8, 8 }, 200, "no frame"));
    mostlyComments.push_back(redFigure());
    QCOMPARE(exportError(mostlyComments, path), QString());
}

QTEST_GUILESS_MAIN(TestFirmwareSketch)
#include "tst_firmwaresketch.moc"
