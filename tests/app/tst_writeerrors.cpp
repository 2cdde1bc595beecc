/*
 * Swaps entries in the table of system calls behind the file writer and watches what the user is
 * told. For each row one call is made to fail while Save and both exports run; afterwards the
 * message boxes and the contents of a temporary folder are compared with what is expected. The
 * table is shared by the whole process, so every replacement has to be undone before the next
 * test. The last test lets a single write fail and then succeed.
 */
#include "figurefile/writercalls.h"
#include "files/figureactions.h"
#include "messages/guarded.h"
#include "tests/support/designerview.h"
#include "tests/support/filetree.h"
#include "tests/support/formfixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

#include <cerrno>

// Each errno that writing a file can meet, raised where a disk or a file system raises it,
// reaches the user in words that name it: Save in the original program's French, the
// animation and the firmware exports in English. All three write through the same safe writer,
// so every failure also leaves the folder as it was.
class TestWriteErrors : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void eachErrnoReachesTheUserInWords_data();
    void eachErrnoReachesTheUserInWords();
    void interruptedWriteIsRetried();

private:
    FormFixture window;
    DesignerView *form = nullptr;
};

namespace {

// Makes one system call of the safe writer fail with `error` while it lives.
class FailingCall
{
public:
    // The whole table is copied before the body changes one entry, so the other calls go on
    // working for real. An unknown name ends the run at once, since a mistyped row would otherwise
    // test nothing.
    FailingCall(const QByteArray &call, int error)
        : m_saved(writerCalls())
    {
        // A reference to the shared table, not a copy: assigning to its entries is what the writer
        // notices.
        WriterCalls &calls = writerCalls();
        if (call == "open")
            calls.open = [error](const char *, int, mode_t) { return fail(error); };
        else if (call == "write")
            calls.write = [error](int, const void *, size_t) { return ssize_t(fail(error)); };
        else if (call == "fsync")
            calls.fsync = [error](int) { return fail(error); };
        else if (call == "close") // the descriptor is gone whatever close() says
            calls.close = [error](int fd) { return ::close(fd), fail(error); };
        else if (call == "rename")
            calls.rename = [error](const char *, const char *) { return fail(error); };
        else
            qFatal("no system call %s in the writer", call.constData());
    }
    // Puts the saved table back when the scope ends, however it is left.
    ~FailingCall() { writerCalls() = m_saved; }
    // A copy would write the saved table back a second time, perhaps over a later replacement.
    FailingCall(const FailingCall &) = delete;
    FailingCall &operator=(const FailingCall &) = delete;

private:
    // Reports failure as a POSIX call does, with -1 and the reason in errno. For close it runs
    // after the real ::close(), whose own errno therefore cannot replace the wanted one.
    static int fail(int error)
    {
        errno = error;
        return -1;
    }

    WriterCalls m_saved;
};

} // namespace

void TestWriteErrors::init()
{
    QVERIFY(window.open());
    form = window.form();
    // A figure that plays, so that only the write can fail.
    form->Edit1->setText("2");
    form->Edit2->setText("10");
    form->BL1->setText("0");
    form->BL2->setText("5");
}

void TestWriteErrors::cleanup()
{
    window.close();
    form = nullptr;
}

void TestWriteErrors::eachErrnoReachesTheUserInWords_data()
{
    QTest::addColumn<QByteArray>("call");
    QTest::addColumn<int>("error");
    // The two columns differ in kind: saveBox is the complete text of Save's box, exportReason
    // just the part that follows the path in an export's report.
    QTest::addColumn<QString>("saveBox");
    QTest::addColumn<QString>("exportReason");

    const QString badName = QStringLiteral("Nom de fichier incorrect.");
    const QString denied = QStringLiteral("Accès au fichier refusé.");
    const QString noFolder = QStringLiteral("no such folder, or not a valid file name");

    // Where Save has no sentence of its own it shows the errno value, here with Linux numbering:
    // ENOSPC is 28, EIO 5, EINTR 4 and EDQUOT 122.
    QTest::newRow("ENOSPC: disk full while writing")
            << QByteArray("write") << ENOSPC << QStringLiteral("Erreur E/S 28.")
            << QStringLiteral("No space left on device");
    // Here the write itself has succeeded, so the folder check also covers a file that already has
    // its bytes.
    QTest::newRow("ENOSPC: disk full found at the sync")
            << QByteArray("fsync") << ENOSPC << QStringLiteral("Erreur E/S 28.")
            << QStringLiteral("No space left on device");
    QTest::newRow("EIO: the device failed, no permission problem though EIO is 5")
            << QByteArray("fsync") << EIO << QStringLiteral("Erreur E/S 5.")
            << QStringLiteral("Input/output error");
    QTest::newRow("EIO while writing")
            << QByteArray("write") << EIO << QStringLiteral("Erreur E/S 5.")
            << QStringLiteral("Input/output error");
    QTest::newRow("EACCES: the folder is not writable")
            << QByteArray("open") << EACCES << denied << QStringLiteral("permission denied");
    QTest::newRow("EROFS: read-only file system")
            << QByteArray("open") << EROFS << denied << QStringLiteral("permission denied");
    QTest::newRow("ENOENT: the folder went away")
            << QByteArray("open") << ENOENT << badName << noFolder;
    QTest::newRow("EINTR: interrupted close, not too many files though EINTR is 4")
            << QByteArray("close") << EINTR << QStringLiteral("Erreur E/S 4.")
            << QStringLiteral("Interrupted system call");
    QTest::newRow("EMFILE: no descriptor left")
            << QByteArray("open") << EMFILE << QStringLiteral("Trop de fichiers ouverts.")
            << QStringLiteral("too many open files");
    QTest::newRow("EDQUOT: quota reported at close, as network file systems do")
            << QByteArray("close") << EDQUOT << QStringLiteral("Erreur E/S 122.")
            << QStringLiteral("Disk quota exceeded");
    // ENAMETOOLONG is expected to read just like ENOENT, in both languages.
    QTest::newRow("ENAMETOOLONG at the rename")
            << QByteArray("rename") << ENAMETOOLONG << badName << noFolder;
}

void TestWriteErrors::eachErrnoReachesTheUserInWords()
{
    QFETCH(QByteArray, call);
    QFETCH(int, error);
    QFETCH(QString, saveBox);
    QFETCH(QString, exportReason);

    const QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString animation = dir.filePath(QStringLiteral("Star.gif"));
    const QString firmware = dir.filePath(QStringLiteral("Star.ino"));
    // Builds the full box text, for instance "Cannot write <folder>/Star.gif: No space left on
    // device." for the first row.
    const auto exportReport = [&](const QString &path) {
        return QStringLiteral("Cannot write %1: %2.").arg(path, exportReason);
    };
    // The name carries no extension; Save adds .txt itself, as interruptedWriteIsRetried() shows.
    form->Nom->setText(dir.filePath(QStringLiteral("Star")));

    {
        // The fault lasts for this block and hits all three actions, because the replaced call
        // fails every time it is made. The real calls are back before anything is compared.
        const FailingCall failing(call, error);
        QTest::mouseClick(form->Save, Qt::LeftButton);
        // The exports are called directly instead of by a click, so the test supplies the guard
        // itself; their reports are expected among the boxes.
        runGuarded([&] { form->figureActions()->ExportAnimation(animation); });
        runGuarded([&] { form->figureActions()->ExportFirmware(firmware); });
    }

    // Exactly three boxes, in the order of the actions.
    QCOMPARE(window.boxes(),
             QStringList({ saveBox, exportReport(animation), exportReport(firmware) }));
    // Compared with an empty tree, so any file left behind, finished or partial, would be
    // described and fail the row.
    QCOMPARE(describeChanges({}, snapshotFileTree(dir.path())), QString());
}

// A write that a signal interrupts before any byte went out is simply tried again.
void TestWriteErrors::interruptedWriteIsRetried()
{
    const QTemporaryDir dir;
    form->Nom->setText(dir.filePath(QStringLiteral("Star")));
    {
        // Saved by hand because FailingCall would fail every write, while this one must fail just
        // once.
        const WriterCalls saved = writerCalls();
        bool interrupted = false;
        writerCalls().write = [&](int fd, const void *bytes, size_t size) -> ssize_t {
            // exchange() returns the old value: the first call sees false and fails with EINTR,
            // later calls see true and really write.
            if (!std::exchange(interrupted, true)) {
                errno = EINTR;
                return -1;
            }
            return ::write(fd, bytes, size);
        };
        QTest::mouseClick(form->Save, Qt::LeftButton);
        // Has to happen before the block ends, as the replacement refers to the local flag.
        writerCalls() = saved;
        // Proves that the writer really went through the replaced call; otherwise the test would
        // pass without an interruption.
        QVERIFY(interrupted);
    }
    QCOMPARE(window.boxes(), QStringList());
    const FileTree saved = snapshotFileTree(dir.path());
    // Exactly one file: the figure was saved and nothing temporary stayed beside it.
    QCOMPARE(saved.keys(), QStringList { QStringLiteral("Star.txt") });
}

QTEST_MAIN(TestWriteErrors)
#include "tst_writeerrors.moc"
