#include "tests/translations/tsfile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// translations/pinelume_fr.ts against the sources, as lupdate reads them: every text marked for
// translation has its French, and the file holds nothing else. A text added without its French
// fails here, named; `make translations` brings the file up to date, and the French is then
// written into it.
class TestTranslationFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyTextHasItsTranslation();
    void translationsKeepEveryPlaceholder();
    void theFileIsUpToDateWithTheSources();

private:
    QTemporaryDir m_dir;
    QString m_updated; // the committed file as lupdate brings it up to date
};

void TestTranslationFile::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_updated = m_dir.filePath(QStringLiteral("pinelume_fr.ts"));
    QVERIFY(QFile::copy(QStringLiteral(PINELUME_TS_FILE), m_updated));
    QFile::setPermissions(m_updated, QFile::ReadOwner | QFile::WriteOwner);

    QProcess lupdate;
    lupdate.setWorkingDirectory(QStringLiteral(PINELUME_SOURCE_DIR));
    lupdate.start(QStringLiteral(PINELUME_LUPDATE),
                  QString::fromUtf8(PINELUME_LUPDATE_ARGUMENTS).split(u'|')
                          + QStringList { QStringLiteral("-ts"), m_updated });
    QVERIFY(lupdate.waitForFinished(120000));
    QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
             lupdate.readAllStandardError().constData());
}

void TestTranslationFile::everyTextHasItsTranslation()
{
    const QList<TsMessage> messages = messagesOf(m_updated);
    QVERIFY(!messages.isEmpty());
    QStringList untranslated;
    for (const TsMessage &message : messages) {
        if (!message.finished)
            untranslated << message.context + ": \"" + message.source + "\"";
    }
    QVERIFY2(untranslated.isEmpty(),
             qPrintable("texts without a translation in translations/pinelume_fr.ts (run make "
                        "translations, then translate them):\n"
                        + untranslated.join(u'\n')));
}

void TestTranslationFile::translationsKeepEveryPlaceholder()
{
    QStringList broken;
    for (const TsMessage &message : messagesOf(m_updated)) {
        if (message.finished && placeholders(message.source) != placeholders(message.translation))
            broken << message.context + ": \"" + message.translation + "\"";
    }
    QVERIFY2(broken.isEmpty(),
             qPrintable("translations that lose or add a %n:\n" + broken.join(u'\n')));
}

void TestTranslationFile::theFileIsUpToDateWithTheSources()
{
    QFile committed(QStringLiteral(PINELUME_TS_FILE));
    QFile updated(m_updated);
    QVERIFY(committed.open(QIODevice::ReadOnly));
    QVERIFY(updated.open(QIODevice::ReadOnly));
    QVERIFY2(committed.readAll() == updated.readAll(),
             "translations/pinelume_fr.ts differs from what lupdate makes of the sources: run make "
             "translations and commit the file");
}

QTEST_GUILESS_MAIN(TestTranslationFile)
#include "tst_translationfile.moc"
