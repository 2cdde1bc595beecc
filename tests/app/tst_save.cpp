#include "app/errorbox.h"
#include "app/tree.h"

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
    void failureShowsTheBoxAndKeepsTheFigure();

private:
    QByteArray saved(const QString &name) const;

    TForm1 *form = nullptr;
    QTemporaryDir dir;
    QStringList boxes;
};

void TestSave::init()
{
    boxes.clear();
    ErrorBox::setPresenter([this](const QString &, const QString &text) { boxes << text; });
    form = new TForm1;
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));
}

void TestSave::cleanup()
{
    delete form;
    form = nullptr;
    ErrorBox::setPresenter(nullptr);
}

QByteArray TestSave::saved(const QString &name) const
{
    QFile file(dir.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void TestSave::savesTheStoredFigureUnderItsName()
{
    form->Edit1->setText("3");
    form->Edit2->setText("250");
    QLineEdit *const fields[] = { form->BL1, form->BL2, form->BL3, form->BL4,
                                 form->BL5, form->BL6, form->BL7, form->BL8 };
    for (int slot = 0; slot < 8; ++slot)
        fields[slot]->setText(QString::number(slot));
    form->BL8->setText("7x"); // rejected: the slot keeps 7 while the field shows 7x
    QCOMPARE(boxes.size(), 1);

    form->Nom->setText(dir.filePath("Star"));
    QTest::mouseClick(form->Save, Qt::LeftButton);

    const QByteArray expected = "SomeOne (3,0,1,2,3,4,5,6,7,250);     //"
        + dir.filePath("Star").toUtf8() + "\r\n";
    QCOMPARE(saved("Star.txt"), expected);
    QCOMPARE(boxes.size(), 1);
}

void TestSave::failureShowsTheBoxAndKeepsTheFigure()
{
    form->Edit1->setText("4");
    const FigureState before = form->figure();
    form->Nom->setText(dir.filePath("no such folder/Star"));

    QTest::mouseClick(form->Save, Qt::LeftButton);

    QCOMPARE(boxes, QStringList { "Nom de fichier incorrect." });
    QCOMPARE(form->figure(), before);
    QCOMPARE(saved("no such folder/Star.txt"), QByteArray("<missing>"));
}

QTEST_MAIN(TestSave)
#include "tst_save.moc"
