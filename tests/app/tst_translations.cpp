/*
 * Checks, under a French locale, the texts a user meets: menu entries, labels, tooltips, error
 * messages and accessible names. initTestCase() installs the translations once; after that init()
 * and cleanup() open and close the window around each test and data row. Library messages take a
 * path of their own: messageOf() runs a failing call, catches what it throws and returns the text
 * shown for it, while the form's tests read the widgets or the boxes the fixture gathers. Expected
 * texts are written out in full, so a change of wording in a translation has to be made here too.
 */
#include "animation/animationexport.h"
#include "controls/mappedbitmap.h"
#include "controls/speedbutton.h"
#include "controls/updown.h"
#include "figurefile/figurefilemessages.h"
#include "figurefile/figurereader.h"
#include "figurefile/figureselection.h"
#include "figurefile/systemreason.h"
#include "firmware/showcodec.h"
#include "messages/translatedmessage.h"
#include "messages/translations.h"
#include "model/originalmessages.h"
#include "model/pinelumeerror.h"
#include "tests/support/designerview.h"
#include "tests/support/formfixture.h"
#include "treelink/intelhex.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <cerrno>
#include <functional>
#include <new>
#include <stdexcept>

namespace {

// What the user is told of the error `fails` throws.
QString messageOf(const std::function<void()> &fails)
{
    try {
        fails();
    } catch (...) {
        // This takes no argument and relies on the exception being handled at this moment, so it
        // has to be called inside the catch block.
        return TranslatedMessage::ofCurrentException();
    }
    // A call that does not throw yields a text that no row expects, so the comparison fails and
    // says why.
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
    void controlsAreNamedInFrench_data();
    void controlsAreNamedInFrench();
    void toggleStateAndPictureAreToldInFrench();

private:
    FormFixture window;
    DesignerView *form = nullptr;
    QTemporaryDir dir;
};

// QTest calls this before the tests and their _data functions. That order matters:
// libraryMessagesAreFrench_data() already makes its messages while it builds the rows, so the
// translations must be in place by then.
void TestTranslations::initTestCase()
{
    QVERIFY(dir.isValid());
    QCOMPARE(QLocale().language(), QLocale::French); // read from LANG, whatever the C library has
    Translations::install();
}

void TestTranslations::init()
{
    // The designer as the program shows it, in its one window beside the show panel.
    QVERIFY(window.open(false, true));
    form = window.form();
}

void TestTranslations::cleanup()
{
    window.close();
    form = nullptr;
}

void TestTranslations::pictureMenuIsFrench()
{
    // The whole list is compared, so the order counts, and an added entry fails the test, even a
    // separator with its empty text.
    QStringList entries;
    for (const QAction *action : form->pictureMenu()->actions())
        entries << action->text();
    QCOMPARE(entries,
             (QStringList { "Ouvrir\u2026", "Coller la figure", "Copier la ligne de la figure",
                            "Exporter l'animation\u2026", "Exporter le micrologiciel\u2026",
                            "Annuler", "Rétablir", "En boucle", "Vitesse de l'aperçu",
                            "Se connecter au sapin\u2026", "Se déconnecter",
                            "Câblage du sapin\u2026", "Écrire la figure dans le sapin",
                            "Panneau du spectacle" }));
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
    // The box comes from setText() alone; neither Enter nor a change of focus is needed for the
    // field to be checked.
    QCOMPARE(window.boxes(), QStringList { "'abc' n'est pas une valeur entière correcte." });
}

void TestTranslations::durationTooltipIsFrench_data()
{
    QTest::addColumn<QString>("frames");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<QString>("delay");
    QTest::addColumn<QString>("tooltip");

    // 8 is no LED, as they run from 0 to 7, so this order plays two LEDs and its six other steps
    // add nothing to the duration.
    const QStringList redPair { "5", "7", "8", "8", "8", "8", "8", "8" };
    const QStringList one { "0", "8", "8", "8", "8", "8", "8", "8" };
    const QStringList all { "0", "1", "2", "3", "4", "5", "6", "7" };
    // The duration is frames x LEDs x (dark + lit): 3 x 2 x (200 + 200) ms = 2400 ms, shown as 2,4
    // s.
    QTest::newRow("the red pair, with a decimal comma")
            << "3" << redPair << "200"
            << "Joue 2,4 s : 3 trames de 2 LED, 200 ms éteintes et 200 ms allumées";
    QTest::newRow("one of everything, in the singular")
            << "1" << one << "1"
            << "Joue 2 ms : 1 trame de 1 LED, 1 ms éteintes et 1 ms allumées";
    // 1000 x 8 x 10 s = 80000 s, which is 22 h 13 min 20 s; the seconds are left out. French
    // groups digits with U+202F, a narrow no-break space, hence the escape in the expected text.
    QTest::newRow("hours and minutes, digits grouped")
            << "1000" << all << "5000"
            << "Joue 22 h 13 min : 1\u202f000 trames de 8 LED, 5 s éteintes et 5 s allumées";
    // The largest signed 32-bit delay: dark and lit together make 4294967294 ms, about 49.7 days,
    // so the sum has to be worked out in a wider type than the delay's own.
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

    // The fields are set one after another and the tooltip is read straight after the last, so it
    // has to follow setText() without waiting for the event loop.
    form->Edit1->setText(frames);
    const std::array<QLineEdit *, 8> fields = blinkOrderFields(*form);
    for (std::size_t slot = 0; slot < fields.size(); ++slot)
        fields[slot]->setText(order[qsizetype(slot)]);
    form->Edit2->setText(delay);
    QCOMPARE(form->Test->toolTip(), tooltip);
}

// Each message as the libraries really make it, as the user reads it.
void TestTranslations::libraryMessagesAreFrench_data()
{
    // The messages are made here, while the rows are built, and the test itself only compares two
    // finished strings. The lambdas may therefore capture locals by reference: they have run
    // before this function returns.
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    const std::string missing = dir.filePath("Missing.txt").toStdString();
    QTest::newRow("a file that is not there, with the system's reason")
            << messageOf([&] { ReadFigureFile(missing); })
            << QString::fromStdString("Impossible de lire " + missing
                                      + " : Aucun fichier ou dossier de ce nom");
    // A complete line has ten numbers: the frame count, eight slots and the delay. The source's
    // name holds the same colon and space that elsewhere stand before a reason, and must come
    // through uncut.
    QTest::newRow("a near miss inside a message, a source named with \": \"")
            << messageOf([] { ReadFigureText("SomeOne (1,2,3);\n", "notes: old.txt"); })
            << "notes: old.txt ne contient aucune ligne de figure (la ligne 1 commence comme "
               "l'une d'elles mais a 3 nombres, et non 10)";
    // This line does have its ten numbers, so only the size of the first one, far above
    // 2147483647, is left to complain about.
    QTest::newRow("a number too large") << messageOf([] {
        ReadFigureText("SomeOne (99999999999,0,0,0,0,0,0,0,0,0);", "Red.txt");
    }) << "Red.txt, ligne 1 : le nombre 99999999999 ne tient pas sur 32 bits";
    // A default figure has no frames, which is what makes this export fail; the path only has to
    // survive in the message.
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

    // Figures are listed by their place, counted from 1, so the one without a name still has
    // something to be called by: it is number 2 here.
    NamedFigure nameless, twin;
    twin.name = "Twin";
    QTest::newRow("a list of figures, one without a name, and a name quoted as it is")
            << messageOf([&] {
                   selectFigure({ red, nameless, twin }, "Blue", "tree.ino");
               })
            << "tree.ino ne contient aucune figure nommée \"Blue\" ; ses figures sont 1 \"Red\", "
               "2 (sans nom), 3 \"Twin\"";
    // The suffixes' "or" was left in English while the sentence was taken apart.
    QTest::newRow("the suffixes an animation's name may end in") << messageOf([&] {
        // This figure has no frames either, as in the export row above, yet the suffix is what
        // gets reported: the name is checked before the figure.
        exportAnimation(FigureState {}, mappedBitmap(":/tree.bmp"), "x.bmp");
    }) << "Impossible d'exporter x.bmp : le nom du fichier doit se terminer par .gif ou .webp";
    QTest::newRow("the tree's wiring, told the same wherever it is checked")
            << messageOf([] {
                   // 20 is the first pin past the range 2 to 19, and it stands in the last place,
                   // so LED 7 must be the one named.
                   checkWiring(TreeWiring { { 2, 3, 4, 5, 6, 7, 8, 20 }, true });
               })
            << "La LED 7 est câblée sur la broche 20, mais les LED du sapin prennent les broches "
               "Arduino 2 à 19.";
    // The first line is Intel HEX's end-of-file record. The second is no record at all, but the
    // complaint is that something follows the end, so that check comes before the line is parsed.
    QTest::newRow("a line of a HEX file, its reason inside")
            << messageOf([] { readIntelHex(":00000001FF\nxyz\n", "player.hex"); })
            << "player.hex, ligne 2 : un enregistrement suit l'enregistrement de fin de fichier";
    QTest::newRow("a reason of the system's own, in the C library's English") << messageOf([] {
        // Only the sentence around the reason is translated here; the reason itself passes through
        // as it came, unlike the missing file's in the first row.
        throw PinelumeError(PinelumeError::Kind::Write, Message::of<FigureFileMessage::CannotWrite>(
                                                                "a.gif", systemReason(ELOOP)));
    }) << "Impossible d'écrire a.gif : Too many levels of symbolic links";
    // Filling placeholders one after another could take the %1 inside the name for one of the
    // message's own.
    QTest::newRow("an argument holding a placeholder stays as it is")
            << messageOf([] { ReadFigureText("nothing", "%2 %1.txt"); })
            << "%2 %1.txt ne contient aucune ligne de figure";

    // One message is nested in another, yet the user reads a single plain sentence, with nothing
    // put around it.
    QTest::newRow("Save's original French") << messageOf([] {
        throw PinelumeError(PinelumeError::Kind::Save,
                            Message::of<FigureFileMessage::CannotSaveFigure>(
                                    Message::of<FigureFileMessage::AccessDenied>()),
                            13, SaveCode::AccessDenied);
    }) << "Accès au fichier refusé";
    QTest::newRow("an error of other code stays as it is")
            << messageOf([] { throw std::runtime_error("Something new: nobody translated it"); })
            << "Something new: nobody translated it";
    // What bad_alloc's own what() says is up to the C++ library, so the French text cannot depend
    // on its wording.
    QTest::newRow("running out of memory")
            << messageOf([] { throw std::bad_alloc(); }) << "mémoire insuffisante";
}

void TestTranslations::libraryMessagesAreFrench()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(message, shown);
}

void TestTranslations::errorBoxIsFrench()
{
    // The box ends the sentence with a full stop, which the library's message for a missing file,
    // tested above, does not have.
    const QString missing = dir.filePath("Gone.txt");
    form->openFigureFile(missing);
    QCOMPARE(window.boxes(), QStringList { "Impossible de lire " + missing
                                           + " : Aucun fichier ou dossier de ce nom." });
}

void TestTranslations::controlsAreNamedInFrench_data()
{
    QTest::addColumn<QString>("control"); // its object name, and for a spinner which arrow
    QTest::addColumn<QString>("name");

    QTest::newRow("frame count") << "Edit1"
                                 << "Nombre de trames (NB_Trame)";
    QTest::newRow("delay") << "Edit2"
                           << "Délai en ms (MilliSec)";
    QTest::newRow("third step") << "BL3"
                                << "Ordre de clignotement, pas 3";
    QTest::newRow("figure name") << "Nom"
                                 << "Nom de la figure";
    QTest::newRow("frame count down") << "UpDown1 down"
                                      << "Diminuer le nombre de trames";
    // Spinner numbers do not match step numbers: UpDown1 belongs to the frame count, and the third
    // step's spinner is UpDown5.
    QTest::newRow("third step up") << "UpDown5 up"
                                   << "Augmenter l'ordre de clignotement, pas 3";
    QTest::newRow("frame count's label") << "NB_Trames"
                                         << "Étiquette du nombre de trames (NB_Trame)";
    // Buttons are numbered from 1 and LEDs from 0, so SpeedButton4 toggles LED 3.
    QTest::newRow("toggle L3") << "SpeedButton4"
                               << "Bascule de la LED 3";
    QTest::newRow("Reset_Fig") << "Button1"
                               << "Vider la figure (Reset_Fig)";
    QTest::newRow("picture") << "Tree"
                             << "Image du sapin";
}

void TestTranslations::controlsAreNamedInFrench()
{
    QFETCH(QString, control);
    QFETCH(QString, name);

    QObject *object = form->control(control);
    // A control name that is not found stops the row here, since a null object has no accessible
    // interface to ask for its text.
    QVERIFY(object);
    QCOMPARE(QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name), name);
}

void TestTranslations::toggleStateAndPictureAreToldInFrench()
{
    // The interface is asked anew at each call, so the texts gathered below show the state after
    // each click.
    const auto descriptionOf = [](QObject *object) {
        return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Description);
    };
    // From its untouched state the first click turns the LED dark and the second lights it, which
    // gives three descriptions for two clicks.
    QStringList said { descriptionOf(form->SpeedButton4) };
    QTest::mouseClick(form->SpeedButton4, Qt::LeftButton);
    said << descriptionOf(form->SpeedButton4);
    QTest::mouseClick(form->SpeedButton4, Qt::LeftButton);
    said << descriptionOf(form->SpeedButton4);
    QCOMPARE(said, (QStringList { "Pas encore montrée", "Éteinte", "Allumée" }));

    QTest::mouseClick(form->SpeedButton6, Qt::LeftButton);
    // The key in the words of Qt's own French.
    const QString key
            = QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P).toString(QKeySequence::NativeText);
    // LED 3 was clicked twice and is lit, LED 5 once and is dark. The six LEDs nobody touched
    // appear in neither list.
    QCOMPARE(descriptionOf(form->Tree),
             "Un sapin avec 8 LED. Allumées : LED 3. Éteintes : LED 5. " + key
                     + " ou un clic trace une ligne sur l'image, efface les lampes et met à 0 "
                       "le nombre de trames et le délai.");
}

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
