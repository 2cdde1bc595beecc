#include "model/message.h"

#include <QSet>
#include <QTest>

Q_DECLARE_METATYPE(Message)

// A message worded in English from its id: each %n takes its argument in one pass, a message
// inside a message is worded too, and a list is joined by ", ".
class TestMessage : public QObject
{
    Q_OBJECT

private slots:
    void english_data();
    void english();
    void noEnglishIsWrittenTwice();
};

void TestMessage::english_data()
{
    QTest::addColumn<Message>("message");
    QTest::addColumn<QString>("english");

    QTest::newRow("no argument") << Message::of<MessageId::NumberMissing>()
                                 << "a number is missing";
    QTest::newRow("numbers, the largest and a negative one")
            << Message::of<MessageId::PinOutOfRange>(std::size_t(-1), -3)
            << "LED 18446744073709551615 is wired to pin -3, but the tree's LEDs take Arduino "
               "pins 2 to 19.";
    QTest::newRow("a message inside a message") << Message::of<MessageId::CannotRead>(
            "Red.txt", Message::of<MessageId::NoSuchFileOrDirectory>())
                                                << "Cannot read Red.txt: No such file or directory";
    QTest::newRow("a message inside a message inside a message")
            << Message::of<MessageId::CannotWrite>(
                       "tree.ino", Message::of<MessageId::CannotExportFigureIntoProgram>(
                                           "2", Message::of<MessageId::NameEndsInBackslash>()))
            << "Cannot write tree.ino: Cannot export figure 2 into the program: the name ends in "
               "a backslash, which would carry its comment on into the next program line.";
    QTest::newRow("a list of texts and messages")
            << Message::of<MessageId::NoFigureOfTheNameGiven>(
                       "tree.ino",
                       MessageArgument::list({ "1 \"Red\"",
                                               Message::of<MessageId::FigureWithoutName>(2),
                                               Message::of<MessageId::Figures>(3) }))
            << "tree.ino holds no figure of the name given; its figures are 1 \"Red\", 2 (no "
               "name), 3 figures";
    QTest::newRow("an empty list, an empty text")
            << Message::of<MessageId::BoardRefused>("COM1", MessageArgument::list({}), "")
            << "The board on COM1 : ";
    QTest::newRow("arguments holding placeholders stay as they are")
            << Message::of<MessageId::CannotWrite>("%2.gif", "%1 %%1")
            << "Cannot write %2.gif: %1 %%1";
}

void TestMessage::english()
{
    QFETCH(Message, message);
    QFETCH(QString, english);
    QCOMPARE(QString::fromStdString(message.english()), english);
}

// Two ids with one English would share one French in the .ts file, whatever each needs.
void TestMessage::noEnglishIsWrittenTwice()
{
    QSet<QByteArray> seen;
    for (const MessageText &text : MessageTexts) {
        const QByteArray english(text.english.data(), qsizetype(text.english.size()));
        QVERIFY2(!seen.contains(english), english.constData());
        seen.insert(english);
    }
    QCOMPARE(seen.size(), qsizetype(MessageCount));
}

QTEST_GUILESS_MAIN(TestMessage)
#include "tst_message.moc"
