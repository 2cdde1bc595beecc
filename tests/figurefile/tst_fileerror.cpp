/*
 * Checks the French messages and numeric codes that FileError reports, both when built from a code
 * and when built from a system errno. Each _data slot fills a table, and Qt Test then runs the
 * slot of the same name once per row, so column names and types must match the QFETCH calls. The
 * two tables differ on purpose: the same number can carry another message when it comes from
 * errno.
 */
#include "figurefile/fileerror.h"

#include <QTest>

#include <cerrno>

class TestFileError : public QObject
{
    Q_OBJECT

private slots:
    void messageForCode_data();
    void messageForCode();
    void systemErrors_data();
    void systemErrors();
};

void TestFileError::messageForCode_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("2") << 2 << QByteArray("Fichier introuvable");
    QTest::newRow("3") << 3 << QByteArray("Nom de fichier incorrect");
    QTest::newRow("4") << 4 << QByteArray("Trop de fichiers ouverts");
    // Accented letters are spelled as UTF-8 bytes. A \x escape swallows every hex digit after it,
    // so a letter from a to f right behind one would need a split literal.
    QTest::newRow("5, accented") << 5 << QByteArray("Acc\xc3\xa8s au fichier refus\xc3\xa9");
    QTest::newRow("100, accented")
            << 100 << QByteArray("Lecture au-del\xc3\xa0 de la fin de fichier");
    QTest::newRow("101") << 101 << QByteArray("Disque plein");
    QTest::newRow("106, accented") << 106 << QByteArray("Saisie num\xc3\xa9rique incorrecte");
    QTest::newRow("unknown code shown by number") << 28 << QByteArray("Erreur E/S 28");
    QTest::newRow("neighbour of a known code") << 102 << QByteArray("Erreur E/S 102");
    QTest::newRow("zero") << 0 << QByteArray("Erreur E/S 0");
    QTest::newRow("negative") << -1 << QByteArray("Erreur E/S -1");
}

void TestFileError::messageForCode()
{
    QFETCH(int, code);
    QFETCH(QByteArray, message);

    QCOMPARE(QByteArray::fromStdString(fileErrorMessage(code)), message);
    const FileError error(code);
    QCOMPARE(error.code(), code);
    QCOMPARE(QByteArray(error.what()), message);
}

void TestFileError::systemErrors_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("message");

    const QByteArray badName("Nom de fichier incorrect");
    const QByteArray denied("Acc\xc3\xa8s au fichier refus\xc3\xa9");
    const QByteArray tooMany("Trop de fichiers ouverts");

    // ENOENT is 2, yet code 3 is expected here, not 2 with its "Fichier introuvable".
    QTest::newRow("ENOENT: missing folder") << ENOENT << 3 << badName;
    QTest::newRow("ENOTDIR: path through a file") << ENOTDIR << 3 << badName;
    QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << 3 << badName;
    QTest::newRow("EACCES") << EACCES << 5 << denied;
    QTest::newRow("EPERM") << EPERM << 5 << denied;
    QTest::newRow("EROFS") << EROFS << 5 << denied;
    QTest::newRow("EISDIR") << EISDIR << 5 << denied;
    QTest::newRow("EMFILE") << EMFILE << 4 << tooMany;
    QTest::newRow("ENFILE") << ENFILE << 4 << tooMany;
    // The code column follows the platform's ENOSPC, but the text fixes 28, its Linux number.
    QTest::newRow("ENOSPC keeps the system's number")
            << ENOSPC << ENOSPC << QByteArray("Erreur E/S 28");
    // Code 5 alone gives the access-denied text in messageForCode, so the message here cannot be
    // derived from code() alone.
    QTest::newRow("EIO is an I/O error, not 'access denied' though both are 5")
            << EIO << EIO << QByteArray("Erreur E/S 5");
    QTest::newRow("EINTR is an I/O error, not 'too many files' though both are 4")
            << EINTR << EINTR << QByteArray("Erreur E/S 4");
    QTest::newRow("ELOOP") << ELOOP << ELOOP << QByteArray("Erreur E/S 40");
}

void TestFileError::systemErrors()
{
    QFETCH(int, error);
    QFETCH(int, code);
    QFETCH(QByteArray, message);

    const FileError fileError = FileError::fromErrno(error);
    QCOMPARE(fileError.code(), code);
    // Wrapping what() in QByteArray compares the text, not the pointers.
    QCOMPARE(QByteArray(fileError.what()), message);
}

QTEST_GUILESS_MAIN(TestFileError)
#include "tst_fileerror.moc"
