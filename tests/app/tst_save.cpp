/*
 * Clicks the form's Save button and checks the file it writes, the message boxes it raises and the
 * figure left behind. init() opens the window for each test or data row and cleanup() closes it,
 * while the shared temporary directory lasts as long as the test object. Names that cannot be
 * saved get a directory of their own, so that a stray file would show.
 */
#include "tests/support/designerview.h"
#include "tests/support/formfixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

// "Save" writes what the figure holds, named by the name field, and reports failures.
class TestSave : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void savesTheStoredFigureUnderItsName();
    void failureShowsTheBoxAndKeepsTheFigure_data();
    void failureShowsTheBoxAndKeepsTheFigure();

private:
    QByteArray saved(const QString &name) const;

    FormFixture window;
    DesignerView *form = nullptr;
    QTemporaryDir dir;
};

void TestSave::init()
{
    QVERIFY(window.open());
    form = window.form();
}

void TestSave::cleanup()
{
    window.close();
    form = nullptr;
}

QByteArray TestSave::saved(const QString &name) const
{
    QFile file(dir.filePath(name));
    // A file that cannot be opened reads as a word of its own, so it is not mistaken for an empty
    // one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void TestSave::savesTheStoredFigureUnderItsName()
{
    form->Edit1->setText("3");
    form->Edit2->setText("250");
    const auto fields = blinkOrderFields(*form);
    for (int slot = 0; slot < 8; ++slot)
        fields[slot]->setText(QString::number(slot));
    form->BL8->setText("7x"); // rejected: the slot keeps 7 while the field shows 7x
    QCOMPARE(window.boxes().size(), 1);

    form->Nom->setText(dir.filePath("Star"));
    QTest::mouseClick(form->Save, Qt::LeftButton);

    // Frames 3, slots 0 to 7, delay 250: the last slot is the stored 7, not the shown 7x.
    const QByteArray expected = "SomeOne (3,0,1,2,3,4,5,6,7,250);     //"
                                + dir.filePath("Star").toUtf8() + "\r\n";
    QCOMPARE(saved("Star.txt"), expected);
    QCOMPARE(window.boxes().size(), 1);
}

void TestSave::failureShowsTheBoxAndKeepsTheFigure_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("missing folder") << QStringLiteral("no such folder/Star");
    QTest::newRow("line break pasted into the name") << QStringLiteral("Red\nledOn(3);");
    QTest::newRow("trailing backslash") << QStringLiteral("Red\\");
}

void TestSave::failureShowsTheBoxAndKeepsTheFigure()
{
    QFETCH(QString, name);
    const QTemporaryDir empty;
    form->Edit1->setText("4");
    const FigureState before = form->figure();
    form->Nom->setText(empty.filePath(name));
    // A line edit may alter text it is given; the row counts only if the name arrived whole.
    QCOMPARE(form->Nom->text(), empty.filePath(name));

    QTest::mouseClick(form->Save, Qt::LeftButton);

    QCOMPARE(window.boxes(), QStringList { "Nom de fichier incorrect." });
    QCOMPARE(form->figure(), before);
    // Hidden entries count too, so a leftover dot file fails the row.
    QCOMPARE(QDir(empty.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

QTEST_MAIN(TestSave)
#include "tst_save.moc"
