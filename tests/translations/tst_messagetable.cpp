#include "messages/translatedmessage.h"
#include "messages/translations.h"
#include "model/message.h"
#include "tests/support/messagetables.h"
#include "tests/translations/tsfile.h"

#include <QLocale>
#include <QTest>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// What argument n of a sample message holds: text no translation could hold by chance.
std::string marker(std::size_t n)
{
    return "<argument " + std::to_string(n) + ">";
}

// Message I of a library's table with as many arguments as its English has placeholders, each
// its marker.
template<typename Id, std::size_t I> Message sampleOf()
{
    constexpr Id id = Id(I);
    return []<std::size_t... N>(std::index_sequence<N...>)
    {
        return Message::of<id>(marker(N + 1)...);
    }
    (std::make_index_sequence<std::size_t(placeholderCount(englishOf(id)))>());
}

// A sample of every message of every library, table after table, each in its order.
std::vector<Message> everySample()
{
    std::vector<Message> samples;
    forEachMessageTable([&]<typename Id, std::size_t Count>(const MessageText<Id>(&)[Count]) {
        [&]<std::size_t... I>(std::index_sequence<I...>)
        {
            (samples.push_back(sampleOf<Id, I>()), ...);
        }
        (std::make_index_sequence<Count>());
    });
    return samples;
}

} // namespace

// Every message of every library's table (tests/support/messagetables.h) against
// translations/pinelume_fr.ts and the translations the program embeds: each id has its finished
// French, with the same %n as its English, and the program, told the message in French, puts
// every argument where the French says. No French of the context "Message" is left over, so no
// library's table is missing from the tests.
class TestMessageTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyMessageHasItsFrench_data();
    void everyMessageHasItsFrench();
    void everyFrenchIsOfAMessage();

private:
    QList<TsMessage> m_french;
};

void TestMessageTable::initTestCase()
{
    QCOMPARE(QLocale().language(), QLocale::French); // LANG, set by CTest
    Translations::install();
    for (const TsMessage &message : messagesOf(QStringLiteral(PINELUME_TS_FILE))) {
        if (message.context == u"Message")
            m_french += message;
    }
    QVERIFY(!m_french.isEmpty());
}

void TestMessageTable::everyMessageHasItsFrench_data()
{
    QTest::addColumn<int>("index");
    const std::vector<Message> samples = everySample();
    for (std::size_t i = 0; i < samples.size(); ++i)
        QTest::newRow(samples[i].pattern().data()) << int(i);
}

void TestMessageTable::everyMessageHasItsFrench()
{
    QFETCH(int, index);
    static const std::vector<Message> samples = everySample();
    const Message &sample = samples[std::size_t(index)];
    const QString english = QString::fromUtf8(sample.pattern());

    const auto entry = std::find_if(m_french.begin(), m_french.end(),
                                    [&](const TsMessage &m) { return m.source == english; });
    QVERIFY2(entry != m_french.end(),
             "not in translations/pinelume_fr.ts: run make translations, then translate it");
    QVERIFY2(entry->finished, "no finished French in translations/pinelume_fr.ts");
    QCOMPARE(placeholders(entry->translation), placeholders(english));

    QString expected = entry->translation;
    for (std::size_t n = sample.arguments().size(); n >= 1; --n) // %1 is no prefix of %10
        expected.replace(QStringLiteral("%%1").arg(n), QString::fromStdString(marker(n)));
    const QString told = TranslatedMessage::of(sample);
    QCOMPARE(told, expected);
    for (std::size_t n = 1; n <= sample.arguments().size(); ++n)
        QVERIFY2(told.contains(QString::fromStdString(marker(n))), qPrintable(told));
}

// A French of the context "Message" that no table holds is of a table the tests do not know.
void TestMessageTable::everyFrenchIsOfAMessage()
{
    QStringList english;
    for (const Message &sample : everySample())
        english += QString::fromUtf8(sample.pattern());
    for (const TsMessage &french : std::as_const(m_french))
        QVERIFY2(english.contains(french.source), qPrintable(french.source));
}

QTEST_GUILESS_MAIN(TestMessageTable)
#include "tst_messagetable.moc"
