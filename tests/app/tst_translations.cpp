#include "animation/animationexport.h"
#include "controls/mappedbitmap.h"
#include "controls/speedbutton.h"
#include "figurefile/figurereader.h"
#include "figurefile/figureselection.h"
#include "firmware/showcodec.h"
#include "messages/translations.h"
#include "messages/usermessage.h"
#include "model/originalmessages.h"
#include "model/pinelumeerror.h"
#include "tests/support/designerview.h"
#include "tests/support/formfixture.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <functional>

namespace {

// What the user would be told of the error `fails` throws, as the library words it.
QString messageOf(const std::function<void()> &fails)
{
    try {
        fails();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
    return QStringLiteral("(nothing thrown)");
}

} // namespace

// The window and the messages under a French locale (LANG=fr_FR.UTF-8, set by CTest): Pinelume's
// own texts in French, the original program's labels and messages as they always were.
class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pictureMenuIsFrench();
    void originalLabelsStayAsTheyAre();
    void durationTooltipIsFrench_data();
    void durationTooltipIsFrench();
    void libraryMessagesAreFrench_data();
    void libraryMessagesAreFrench();
    void errorBoxIsFrench();

private:
    FormFixture window;
    DesignerView *form = nullptr;
    QTemporaryDir dir;
};

void TestTranslations::initTestCase()
{
    QVERIFY(dir.isValid());
    QCOMPARE(QLocale().language(), QLocale::French); // read from LANG, whatever the C library has
    Translations::install();
}

void TestTranslations::init()
{
    QVERIFY(window.open());
    form = window.form();
}

void TestTranslations::cleanup()
{
    window.close();
    form = nullptr;
}

void TestTranslations::pictureMenuIsFrench()
{
    QStringList entries;
    for (const QAction *action : form->pictureMenu()->actions())
        entries << action->text();
    QCOMPARE(entries,
             (QStringList { "Ouvrir\u2026", "Coller la figure", "Copier la ligne de la figure",
                            "Exporter l'animation\u2026", "Exporter le micrologiciel\u2026",
                            "Annuler", "Rétablir", "En boucle", "Vitesse de l'aperçu",
                            "Se connecter au sapin\u2026", "Se déconnecter",
                            "Câblage du sapin\u2026", "Écrire la figure dans le sapin" }));
}

void TestTranslations::originalLabelsStayAsTheyAre()
{
    QCOMPARE(form->Test->text(), QString("Test"));
    QCOMPARE(form->Save->text(), QString("Save"));
    QCOMPARE(form->Button1->text(), QString("Reset_Fig"));
    QCOMPARE(form->NB_Trames->toPlainText(), QString("NB_Trame\n"));
    QCOMPARE(form->MilliSec->toPlainText(), QString("MilliSec"));
    QCOMPARE(form->FigureType->toPlainText(), QString("Figure Name"));
    QCOMPARE(form->ToogleLEd->toPlainText(), QString("Toogle\nLED"));
    QCOMPARE(form->Memo1->toPlainText(), QString("Blink\nOrder"));
    const SpeedButton *buttons[] = { form->SpeedButton1, form->SpeedButton2, form->SpeedButton3,
                                     form->SpeedButton4, form->SpeedButton5, form->SpeedButton6,
                                     form->SpeedButton7, form->SpeedButton8 };
    for (int led = 0; led < 8; ++led)
        QCOMPARE(buttons[led]->text(), QString("L%1").arg(led));

    // A field that holds no number keeps the original program's French message.
    form->Edit1->setText("abc");
    QCOMPARE(window.boxes(), QStringList { "'abc' n'est pas une valeur entière correcte." });
}

void TestTranslations::durationTooltipIsFrench_data()
{
    QTest::addColumn<QString>("frames");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QString>("delay");
    QTest::addColumn<QString>("tooltip");

    const QStringList redPair { "5", "7", "8", "8", "8", "8", "8", "8" };
    const QStringList one { "0", "8", "8", "8", "8", "8", "8", "8" };
    const QStringList all { "0", "1", "2", "3", "4", "5", "6", "7" };
    QTest::newRow("the red pair, with a decimal comma")
            << "3" << redPair << "200"
            << "Joue 2,4 s : 3 trames de 2 LED, 200 ms éteintes et 200 ms allumées";
    QTest::newRow("one of everything, in the singular")
            << "1" << one << "1"
            << "Joue 2 ms : 1 trame de 1 LED, 1 ms éteintes et 1 ms allumées";
    QTest::newRow("hours and minutes, digits grouped")
            << "1000" << all << "5000"
            << "Joue 22 h 13 min : 1\u202f000 trames de 8 LED, 5 s éteintes et 5 s allumées";
    QTest::newRow("days") << "1" << one << "2147483647"
                          << "Joue 49 jours 17 h : 1 trame de 1 LED, 24 jours 20 h éteintes et "
                             "24 jours 20 h allumées";
    QTest::newRow("no delay") << "3" << redPair << "0"
                              << "Joue d'un coup : 3 trames de 2 LED, sans délai";
    QTest::newRow("no frame") << "0" << redPair << "200"
                              << "Ne joue rien : le nombre de trames (NB_Trame) vaut 0";
    QTest::newRow("no LED") << "3" << QStringList(8, "8") << "200"
                            << "Ne joue rien : aucun pas de Blink Order ne contient une LED de 0 "
                               "à 7";
}

void TestTranslations::durationTooltipIsFrench()
{
    QFETCH(QString, frames);
    QFETCH(QStringList, order);
    QFETCH(QString, delay);
    QFETCH(QString, tooltip);

    form->Edit1->setText(frames);
    const std::array<QLineEdit *, 8> fields = blinkOrderFields(*form);
    for (std::size_t slot = 0; slot < fields.size(); ++slot)
        fields[slot]->setText(order[qsizetype(slot)]);
    form->Edit2->setText(delay);
    QCOMPARE(form->Test->toolTip(), tooltip);
}

// Each message as the plain libraries really make it, then as the user reads it.
void TestTranslations::libraryMessagesAreFrench_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    const std::string missing = dir.filePath("Missing.txt").toStdString();
    QTest::newRow("a file that is not there, with the system's reason")
            << messageOf([&] { ReadFigureFile(missing); })
            << QString::fromStdString("Impossible de lire " + missing
                                      + " : Aucun fichier ou dossier de ce nom");
    QTest::newRow("a near miss inside a message, a source named with \": \"")
            << messageOf([] { ReadFigureText("SomeOne (1,2,3);\n", "notes: old.txt"); })
            << "notes: old.txt ne contient aucune ligne de figure (la ligne 1 commence comme "
               "l'une d'elles mais a 3 nombres, et non 10)";
    QTest::newRow("a number too large") << messageOf([] {
        ReadFigureText("SomeOne (99999999999,0,0,0,0,0,0,0,0,0);", "Red.txt");
    }) << "Red.txt, ligne 1 : le nombre 99999999999 ne tient pas sur 32 bits";
    const std::string gif = dir.filePath("a: b.gif").toStdString();
    QTest::newRow("an export's reason, a path holding \": \"")
            << messageOf([&] { exportAnimation(FigureState {}, mappedBitmap(":/tree.bmp"), gif); })
            << QString::fromStdString("Impossible d'exporter " + gif
                                      + " : la figure ne joue rien : son nombre de trames vaut 0");
    QTest::newRow("the wiring") << messageOf([] {
        checkWiring(TreeWiring { { 2, 2, 4, 5, 6, 7, 8, 9 }, true });
    }) << "Les LED 0 et 1 sont toutes deux câblées sur la broche 2.";
    NamedFigure red, fast;
    red.name = "Red";
    fast.name = "Fast";
    QTest::newRow("a count inside a message")
            << messageOf([&] {
                   selectFigure({ red, fast }, "", "tree.ino");
               })
            << "tree.ino contient 2 figures (1 \"Red\", 2 \"Fast\") ; choisissez-en une avec "
               "--figure NAME ou --figure N";

    QTest::newRow("Save's original French") << messageOf([] {
        throw PinelumeError(PinelumeError::Kind::Save, "Cannot save the figure", 13,
                            SaveCode::AccessDenied);
    }) << "Accès au fichier refusé";
    QTest::newRow("a message no pattern knows stays as it is")
            << "Something new: nobody translated it"
            << "Something new: nobody translated it";
}

void TestTranslations::libraryMessagesAreFrench()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(UserMessage::translated(message), shown);
}

void TestTranslations::errorBoxIsFrench()
{
    const QString missing = dir.filePath("Gone.txt");
    form->openFigureFile(missing);
    QCOMPARE(window.boxes(), QStringList { "Impossible de lire " + missing
                                           + " : Aucun fichier ou dossier de ce nom." });
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
