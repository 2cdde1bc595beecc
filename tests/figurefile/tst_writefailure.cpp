#include "figurefile/systemreason.h"
#include "figurefile/writefailure.h"
#include "model/originalmessages.h"

#include <QTest>

#include <cerrno>
#include <cstring>

// How the safe writer tells a failed system call: the errno stays as the system gave it, the
// failures a user can act on get the original program's save code, and Save shows the code's
// French message or, without one, "Erreur E/S" and the errno, never a code that merely has
// the errno's number.
class TestWriteFailure : public QObject
{
    Q_OBJECT

private slots:
    void systemErrors_data();
    void systemErrors();
    void systemReasonsAreTheCLibrarysWords();
};

void TestWriteFailure::systemErrors_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("saveCode");
    QTest::addColumn<QByteArray>("reason");
    QTest::addColumn<QByteArray>("saveMessage");

    const QByteArray badName("Nom de fichier incorrect");
    const QByteArray denied("Acc\xc3\xa8s au fichier refus\xc3\xa9");
    const QByteArray tooMany("Trop de fichiers ouverts");
    const QByteArray noFolder("no such folder, or not a valid file name");
    const QByteArray permission("permission denied");

    QTest::newRow("ENOENT: missing folder") << ENOENT << 3 << noFolder << badName;
    QTest::newRow("ENOTDIR: path through a file") << ENOTDIR << 3 << noFolder << badName;
    QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << 3 << noFolder << badName;
    QTest::newRow("EACCES") << EACCES << 5 << permission << denied;
    QTest::newRow("EPERM") << EPERM << 5 << permission << denied;
    QTest::newRow("EROFS") << EROFS << 5 << permission << denied;
    QTest::newRow("EISDIR") << EISDIR << 5 << permission << denied;
    QTest::newRow("EMFILE") << EMFILE << 4 << QByteArray("too many open files") << tooMany;
    QTest::newRow("ENFILE") << ENFILE << 4 << QByteArray("too many open files") << tooMany;
    QTest::newRow("ENOSPC keeps the system's number")
            << ENOSPC << 0 << QByteArray("No space left on device") << QByteArray("Erreur E/S 28");
    QTest::newRow("EIO is an I/O error, not 'access denied' though both are 5")
            << EIO << 0 << QByteArray("Input/output error") << QByteArray("Erreur E/S 5");
    QTest::newRow("EINTR is an I/O error, not 'too many files' though both are 4")
            << EINTR << 0 << QByteArray("Interrupted system call") << QByteArray("Erreur E/S 4");
    QTest::newRow("ESRCH is no bad file name though both are 3")
            << ESRCH << 0 << QByteArray("No such process") << QByteArray("Erreur E/S 3");
    QTest::newRow("ELOOP") << ELOOP << 0 << QByteArray("Too many levels of symbolic links")
                           << QByteArray("Erreur E/S 40");
}

void TestWriteFailure::systemErrors()
{
    QFETCH(int, error);
    QFETCH(int, saveCode);
    QFETCH(QByteArray, reason);
    QFETCH(QByteArray, saveMessage);

    const PinelumeError failure = writeFailure(error);
    QCOMPARE(failure.kind(), PinelumeError::Kind::Write);
    QCOMPARE(failure.systemError(), error);
    QCOMPARE(failure.saveCode(), saveCode);
    QCOMPARE(QByteArray::fromStdString(failure.text()), reason);
    QCOMPARE(QByteArray(failure.what()), reason);

    const PinelumeError save(PinelumeError::Kind::Save, failure.message(), failure.systemError(),
                             failure.saveCode());
    QCOMPARE(QByteArray(save.what()), saveMessage);
}

// The reasons that have a translation of their own keep the C library's English word for word,
// as every other reason does.
void TestWriteFailure::systemReasonsAreTheCLibrarysWords()
{
    for (int error = 0; error < 140; ++error) {
        const char *description = strerrordesc_np(error);
        const std::string words = description ? description
                                              : "system error " + std::to_string(error);
        QCOMPARE(systemReason(error).english(), words);
    }
}

QTEST_GUILESS_MAIN(TestWriteFailure)
#include "tst_writefailure.moc"
