/*
 * Checks the French sentences for save codes and the choice between French and English when an
 * error is shown. saveMessage compares OriginalMessages::saveMessage with a table of codes.
 * onlyOriginalKindsSpeakFrench compares what() of an error, wraps the error with toldAs in a
 * CannotWrite message and compares what() again. The wrapped error must keep the kind, errno and
 * save code of the first.
 */
#include "figurefile/figurefilemessages.h"
#include "model/originalmessages.h"
#include "model/pinelumeerror.h"

#include <QTest>

Q_DECLARE_METATYPE(PinelumeError)

// The original program's French messages, word for word, and the rule that picks them.
class TestOriginalMessages : public QObject
{
    Q_OBJECT

private slots:
    void saveMessage_data();
    void saveMessage();
    void onlyOriginalKindsSpeakFrench_data();
    void onlyOriginalKindsSpeakFrench();
};

void TestOriginalMessages::saveMessage_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("2") << 2 << QByteArray("Fichier introuvable");
    QTest::newRow("3") << 3 << QByteArray("Nom de fichier incorrect");
    QTest::newRow("4") << 4 << QByteArray("Trop de fichiers ouverts");
    // The accents are spelled as UTF-8 bytes. A hex escape takes in every hex digit behind it, so
    // a letter from a to f right after one would need a split literal.
    QTest::newRow("5, accented") << 5 << QByteArray("Acc\xc3\xa8s au fichier refus\xc3\xa9");
    QTest::newRow("100, accented")
            << 100 << QByteArray("Lecture au-del\xc3\xa0 de la fin de fichier");
    QTest::newRow("101") << 101 << QByteArray("Disque plein");
    QTest::newRow("106, accented") << 106 << QByteArray("Saisie num\xc3\xa9rique incorrecte");
    // From here on the codes have no sentence of their own and are shown as "Erreur E/S" with the
    // number.
    QTest::newRow("unknown code shown by number") << 28 << QByteArray("Erreur E/S 28");
    QTest::newRow("neighbour of a known code") << 102 << QByteArray("Erreur E/S 102");
    QTest::newRow("zero") << 0 << QByteArray("Erreur E/S 0");
    QTest::newRow("negative") << -1 << QByteArray("Erreur E/S -1");
}

void TestOriginalMessages::saveMessage()
{
    QFETCH(int, code);
    QFETCH(QByteArray, message);

    QCOMPARE(QByteArray::fromStdString(OriginalMessages::saveMessage(code)), message);
}

void TestOriginalMessages::onlyOriginalKindsSpeakFrench_data()
{
    QTest::addColumn<PinelumeError>("error");
    QTest::addColumn<QByteArray>("shown");
    QTest::addColumn<QByteArray>("shownWithContext");

    using Kind = PinelumeError::Kind;
    const QByteArray denied("Acc\xc3\xa8s au fichier refus\xc3\xa9");
    const QByteArray notANumber("'12a' n'est pas une valeur enti\xc3\xa8re correcte");
    const Message permission = Message::of<FigureFileMessage::AccessDenied>();
    // The save code 5 picks the sentence, not the errno beside it.
    QTest::newRow("Save by its code")
            << PinelumeError(Kind::Save, permission, EACCES, 5) << denied << denied;
    // EIO is commonly 5 too, but an errno is not looked up as a save code: that would give the
    // sentence of the row above.
    QTest::newRow("Save without a code shows the errno")
            << PinelumeError(Kind::Save, Message::of<FigureFileMessage::InputOutputError>(), EIO)
            << QByteArray("Erreur E/S 5") << QByteArray("Erreur E/S 5");
    QTest::newRow("a field that holds no number")
            << PinelumeError::notANumber("12a") << notANumber << notANumber;
    // Same message, errno and save code as in the first row: the kind alone makes the difference.
    QTest::newRow("a write with a save code keeps its English")
            << PinelumeError(Kind::Write, permission, EACCES, 5) << QByteArray("permission denied")
            << QByteArray("Cannot write x: permission denied");
    QTest::newRow("a read keeps its English")
            << PinelumeError(Kind::Read, Message::of<FigureFileMessage::NoFigureLine>("x"))
            << QByteArray("x holds no figure line")
            << QByteArray("Cannot write x: x holds no figure line");
}

void TestOriginalMessages::onlyOriginalKindsSpeakFrench()
{
    QFETCH(PinelumeError, error);
    QFETCH(QByteArray, shown);
    QFETCH(QByteArray, shownWithContext);

    QCOMPARE(QByteArray(error.what()), shown);
    const PinelumeError told
            = error.toldAs(Message::of<FigureFileMessage::CannotWrite>("x", error.message()));
    QCOMPARE(QByteArray(told.what()), shownWithContext);
    // text() carries the English context in each row, also where what() stays French and drops it.
    QCOMPARE(told.text(), "Cannot write x: " + error.text());
    QVERIFY(told.message().is(FigureFileMessage::CannotWrite));
    QCOMPARE(told.kind(), error.kind());
    QCOMPARE(told.systemError(), error.systemError());
    QCOMPARE(told.saveCode(), error.saveCode());
}

QTEST_GUILESS_MAIN(TestOriginalMessages)
#include "tst_originalmessages.moc"
