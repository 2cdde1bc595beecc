/*
 * Checks how a Message is worded in English and how its id is compared. The rows of english_data
 * build messages from the ids of several libraries, and english compares the wording with the text
 * of the row. isItsOwnIdOnly asks is() about ids of the same library and of others.
 * noEnglishIsWrittenTwice builds no message and walks the text tables themselves.
 */
#include "figurefile/figurefilemessages.h"
#include "firmware/firmwaremessages.h"
#include "model/message.h"
#include "model/modelmessages.h"
#include "tests/support/messagetables.h"
#include "treelink/treelinkmessages.h"

#include <QSet>
#include <QTest>

// Lets a Message travel through the QVariant that a data row is kept in.
Q_DECLARE_METATYPE(Message)

// A message worded in English from its id: each %n takes its argument in one pass, a message
// inside a message is worded too, and a list is joined by ", ".
class TestMessage : public QObject
{
    Q_OBJECT

private slots:
    void english_data();
    void english();
    void isItsOwnIdOnly();
    void noEnglishIsWrittenTwice();
};

void TestMessage::english_data()
{
    QTest::addColumn<Message>("message");
    QTest::addColumn<QString>("english");

    QTest::newRow("no argument") << Message::of<FigureFileMessage::NumberMissing>()
                                 << "a number is missing";
    // std::size_t(-1) is 2^64 - 1 where size_t has 64 bits, which is the number expected here.
    QTest::newRow("numbers, the largest and a negative one")
            << Message::of<FirmwareMessage::PinOutOfRange>(std::size_t(-1), -3)
            << "LED 18446744073709551615 is wired to pin -3, but the tree's LEDs take Arduino "
               "pins 2 to 19.";
    QTest::newRow("a message inside a message") << Message::of<FigureFileMessage::CannotRead>(
            "Red.txt", Message::of<FigureFileMessage::NoSuchFileOrDirectory>())
                                                << "Cannot read Red.txt: No such file or directory";
    // NameEndsInBackslash fills the second place of CannotExportFigureIntoProgram, whose text
    // fills the second place of CannotWrite, so the wording has to go down more than one level.
    QTest::newRow("a message inside a message inside a message")
            << Message::of<FigureFileMessage::CannotWrite>(
                       "tree.ino",
                       Message::of<FirmwareMessage::CannotExportFigureIntoProgram>(
                               "2", Message::of<FigureFileMessage::NameEndsInBackslash>()))
            << "Cannot write tree.ino: Cannot export figure 2 into the program: the name ends in "
               "a backslash, which would carry its comment on into the next program line.";
    QTest::newRow("a list of texts and messages")
            << Message::of<FigureFileMessage::NoFigureOfTheNameGiven>(
                       "tree.ino",
                       MessageArgument::list({ "1 \"Red\"",
                                               Message::of<FigureFileMessage::FigureWithoutName>(2),
                                               Message::of<FigureFileMessage::Figures>(3) }))
            << "tree.ino holds no figure of the name given; its figures are 1 \"Red\", 2 (no "
               "name), 3 figures";
    // The list and the last text leave nothing behind, but the fixed characters between them stay:
    // a space, a colon and a space after COM1.
    QTest::newRow("an empty list, an empty text")
            << Message::of<TreeLinkMessage::BoardRefused>("COM1", MessageArgument::list({}), "")
            << "The board on COM1 : ";
    // Filling in one argument after another would replace the %2 of the file name by the second
    // argument.
    QTest::newRow("arguments holding placeholders stay as they are")
            << Message::of<FigureFileMessage::CannotWrite>("%2.gif", "%1 %%1")
            << "Cannot write %2.gif: %1 %%1";
}

void TestMessage::english()
{
    QFETCH(Message, message);
    QFETCH(QString, english);
    QCOMPARE(QString::fromStdString(message.english()), english);
}

// Each library numbers its ids from 0, so a message is told apart by its library too.
void TestMessage::isItsOwnIdOnly()
{
    const Message cannotRead = Message::of<FigureFileMessage::CannotRead>("Red.txt", "why");
    QVERIFY(cannotRead.is(FigureFileMessage::CannotRead));
    QVERIFY(!cannotRead.is(FigureFileMessage::FileTooLarge));
    QVERIFY(!cannotRead.is(ModelMessage::NotAWholeNumber));
    QVERIFY(!cannotRead.is(TreeLinkMessage::FrameDamaged));

    const Message outOfMemory = Message::of<ModelMessage::OutOfMemory>();
    QVERIFY(outOfMemory.is(ModelMessage::OutOfMemory));
    QVERIFY(!outOfMemory.is(FigureFileMessage::FileTooLarge));
    QVERIFY(!outOfMemory.is(FirmwareMessage::ProgramTooLarge));
}

// Two ids with one English, in one library or in two, would share one French in the .ts file,
// whatever each needs.
void TestMessage::noEnglishIsWrittenTwice()
{
    QSet<QByteArray> seen;
    QByteArrayList twice;
    // The generic lambda takes tables of different types. Both seen and twice live outside it, so
    // a text repeated in another library is found too.
    forEachMessageTable([&](const auto &texts) {
        for (const auto &text : texts) {
            // The length is passed along, so the text needs no terminating zero.
            const QByteArray english(text.english.data(), qsizetype(text.english.size()));
            // Goes on after a repeat, so one run lists them all; a text found three times is
            // listed twice.
            if (seen.contains(english))
                twice += english;
            seen.insert(english);
        }
    });
    QVERIFY2(twice.isEmpty(), twice.join(" | ").constData());
}

QTEST_GUILESS_MAIN(TestMessage)
#include "tst_message.moc"
