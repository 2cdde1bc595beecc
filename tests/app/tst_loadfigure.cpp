/*
 * Brings figures into a real window by opening files, dropping and pasting, then reads the result
 * from the fields, from figure() and from the boxes the fixture recorded. shown() gathers the
 * field texts in figure-line order, so one list comparison covers a whole figure. Answers for the
 * chooser must be given to the fixture before the action that asks for one. Refused input is
 * tested as closely as accepted input: fields and figure must stay as they were. Opening and
 * pasting are checked at once, drops only after the event loop has run.
 */
#include "controls/picturebox.h"
#include "controls/speedbutton.h"
#include "display/lamplayer.h"
#include "tests/support/designerview.h"
#include "tests/support/formfixture.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Figures come into the window from files, drops and the clipboard, through the fields.
class TestLoadFigure : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadsThroughTheFieldsAndKeepsTheLamps();
    void savingAnOpenedFigureRewritesItsBytes_data();
    void savingAnOpenedFigureRewritesItsBytes();
    void openedNameThatWouldLeaveTheCommentIsNotSaved();
    void failedLoadChangesNothing_data();
    void failedLoadChangesNothing();
    void severalFiguresAreChosenFrom();
    void cancelledChoiceChangesNothing();
    void openShortcutAsksForAFileInTheCurrentFolder();
    void drops_data();
    void drops();
    void pastes_data();
    void pastes();
    void nothingComesInWhileAFigurePlays();

private:
    QString writeFile(const QString &name, const QByteArray &contents);
    QStringList shown() const;
    bool drop(QWidget *target, QMimeData *data);

    FormFixture window;
    DesignerView *form = nullptr;
    // One folder serves all tests of the run, so files written by one test are still there in the
    // next. No test may create Missing.txt, which a row of failedLoadChangesNothing needs to be
    // absent.
    QTemporaryDir dir;
};

namespace {

// Holds both ends of the signed 32-bit range and a negative number, so a narrower type or an
// unwanted limit on the way to the fields would show.
const QByteArray Red = "SomeOne (3,5,7,-1,2147483647,-2147483648,0,8,8,200);     //Red\r\n";
const QStringList RedShown { "3", "5", "7", "-1",  "2147483647", "-2147483648",
                             "0", "8", "8", "200", "Red" };
// What a newly opened window shows; drops and pastes that are refused must leave exactly this.
const QStringList StartShown { "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "" };

// The first line is ordinary program text, which has to be skipped. The figures are indented, and
// the second has no name.
const QByteArray ThreeFigures = "void setup() {}\n"
                                "  SomeOne (1,0,1,2,3,4,5,6,7,100);     //Star\r\n"
                                "  SomeOne (2,5,7,8,8,8,8,8,8,250);\r\n"
                                "  SomeOne (4,6,6,6,6,6,6,6,6,50);     //Yellow\r\n";
// The chooser's entries as the fixture records them, joined by a bar; a figure without a name gets
// a placeholder.
const QString ThreeEntries = "Star  (1,0,1,2,3,4,5,6,7,100) | (no name)  (2,5,7,8,8,8,8,8,8,250) | "
                             "Yellow  (4,6,6,6,6,6,6,6,6,50)";

enum class Target { Picture, FrameCountField };
enum class Offer { RedFile, RedText, PlainText, TwoFiles, WebAddress };

// The caller owns the returned object and must delete it once the drop has been delivered.
QMimeData *mimeDataFor(Offer offer, const QString &redPath)
{
    auto *data = new QMimeData;
    switch (offer) {
    case Offer::RedFile:
        data->setUrls({ QUrl::fromLocalFile(redPath) });
        data->setText(redPath); // as file managers add
        break;
    case Offer::RedText:
        // The figure is on the second line, so the text has to be searched and not just read from
        // its start.
        data->setText(QString::fromUtf8("Copied from the program:\n" + Red));
        break;
    case Offer::PlainText:
        data->setText("42");
        break;
    case Offer::TwoFiles:
        data->setUrls({ QUrl::fromLocalFile(redPath), QUrl::fromLocalFile(redPath) });
        break;
    case Offer::WebAddress:
        data->setUrls({ QUrl("https://example.org/Red.txt") });
        break;
    }
    return data;
}

} // namespace

// QTest stores column values in QVariants, which need these types declared. The macro has to stand
// outside any namespace and before the first use of the type.
Q_DECLARE_METATYPE(Target)
Q_DECLARE_METATYPE(Offer)
Q_DECLARE_METATYPE(std::optional<std::size_t>)

void TestLoadFigure::init()
{
    QVERIFY(dir.isValid());
    // A new window for each test and data row, so its fields start out as StartShown.
    QVERIFY(window.open(true));
    form = window.form();
}

void TestLoadFigure::cleanup()
{
    window.close();
    form = nullptr;
}

// Returns the full path, or a null string when the file cannot be opened or written completely.
// The QFile closes on return, so the contents are on disk before the path is used.
QString TestLoadFigure::writeFile(const QString &name, const QByteArray &contents)
{
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        return QString();
    return file.fileName();
}

// The ten numeric fields in the order of a figure line, then the name.
QStringList TestLoadFigure::shown() const
{
    // Edit1 holds the frame count and Edit2 the delay, with the eight blink-order fields between
    // them.
    QStringList texts { form->Edit1->text() };
    for (const QLineEdit *field : blinkOrderFields(*form))
        texts << field->text();
    return texts << form->Edit2->text() << form->Nom->text();
}

// A drag over `target` and a drop there, the way the window system delivers them; true when
// some widget took the drop.
bool TestLoadFigure::drop(QWidget *target, QMimeData *data)
{
    const QPoint spot = target->rect().center();
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    // QApplication offers the enter event to the target and then to its parents until one accepts
    // it, and sends the events that follow to that widget. The order enter, move, drop therefore
    // has to be kept.
    QDragEnterEvent enter(spot, actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(spot, actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    // A drag that is refused ends with a leave and not a drop, so no widget goes on believing that
    // something hovers over it.
    if (!enter.isAccepted() || !move.isAccepted()) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(target, &leave);
        return false;
    }
    QDropEvent dropped(spot, actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
    return dropped.isAccepted();
}

void TestLoadFigure::loadsThroughTheFieldsAndKeepsTheLamps()
{
    QTest::mouseClick(form->SpeedButton6, Qt::LeftButton); // LED 5 dark: a lamp and a glyph
    // The point is the corner of the lamp plus 7, the middle of a disc 15 pixels across.
    const QColor lamp = form->PaintBox1->lampColourAt(QPoint(273 + 7, 340 + 7));
    QCOMPARE(lamp, QColor(Qt::black));
    // Starts from the current figure and changes only what a figure line carries, so anything else
    // in the state must come through the load unaltered.
    FigureState expected = form->figure();
    const LedPreview preview = form->preview();

    form->openFigureFile(writeFile("Red.txt", Red));

    QCOMPARE(window.boxes(), QStringList());
    QCOMPARE(shown(), RedShown);
    expected.FrameCount = 3;
    expected.BlinkOrder = { 5, 7, -1, 2147483647, -2147483648, 0, 8, 8 };
    expected.DelayMs = 200;
    QCOMPARE(form->figure(), expected);
    QVERIFY(form->preview() == preview); // the toggles' preview stays as it was
    QCOMPARE(form->PaintBox1->lampColourAt(QPoint(273 + 7, 340 + 7)), lamp);
    QVERIFY(!form->SpeedButton6->glyph().isNull());
}

// Names are given as bytes, since the test is about the exact bytes that come back from Save.
void TestLoadFigure::savingAnOpenedFigureRewritesItsBytes_data()
{
    QTest::addColumn<QByteArray>("name");

    QTest::newRow("plain") << QByteArray("Red");
    QTest::newRow("spaces and slashes kept") << QByteArray(" two  words ");
    QTest::newRow("accents, CJK, emoji")
            << QByteArray("\xc3\x89toile \xe4\xb8\xad \xf0\x9f\x8c\x9f");
    // The literal is split because b is a hexadecimal digit: written in one piece, the escape
    // before it would take it in.
    QTest::newRow("byte order mark and a noncharacter") << QByteArray("a\xef\xbb\xbf"
                                                                      "b\xef\xbf\xbf");
    // Inside the name a backslash is harmless; at the end of the line it would join the next line
    // to the comment.
    QTest::newRow("a backslash inside") << QByteArray("a\\b");
}

// Open, then Save: the name comes back with the figure, path and all, so Save writes the same
// file with the same bytes.
void TestLoadFigure::savingAnOpenedFigureRewritesItsBytes()
{
    QFETCH(QByteArray, name);

    const QByteArray fullName = QFile::encodeName(dir.path()) + "/" + name;
    // The name in the line is the full path without .txt, because Save takes the place to write
    // from the name and adds the ending.
    const QByteArray line = "SomeOne (2,5,7,8,8,8,8,8,8,1000);     //" + fullName + "\r\n";
    const QString path = writeFile(QFile::decodeName(name + ".txt"), line);

    form->openFigureFile(path);
    QCOMPARE(window.boxes(), QStringList());
    // With the original gone, a file found at this path afterwards can only have been written by
    // Save.
    QVERIFY(QFile::remove(path));
    QTest::mouseClick(form->Save, Qt::LeftButton);

    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), line);
}

// A line written by hand may carry a CR in its name; it opens, but Save keeps it out of a file.
void TestLoadFigure::openedNameThatWouldLeaveTheCommentIsNotSaved()
{
    // The CR stands in the middle of the name, apart from the CR LF that ends the line, so it must
    // be read as part of the name.
    const QByteArray fullName = QFile::encodeName(dir.path()) + "/a\rb";
    const QString path = writeFile(QStringLiteral("cr.txt"),
                                   "SomeOne (2,5,7,8,8,8,8,8,8,1000);     //" + fullName + "\r\n");

    form->openFigureFile(path);
    QCOMPARE(form->Nom->text(), QFile::decodeName(fullName));
    QTest::mouseClick(form->Save, Qt::LeftButton);

    // Exactly one box: opening the file raised none, and the refusal came from Save.
    QCOMPARE(window.boxes(), QStringList { "Nom de fichier incorrect." });
    QVERIFY(!QFile::exists(QFile::decodeName(fullName + ".txt")));
}

void TestLoadFigure::failedLoadChangesNothing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("box"); // "%1" stands for the file's path

    // Empty contents tell the test not to write the file at all.
    QTest::newRow("missing file") << "Missing.txt" << QByteArray()
                                  << "Cannot read %1: No such file or directory.";
    QTest::newRow("no figure line")
            << "notes.txt" << QByteArray("Remember the lights\n") << "%1 holds no figure line.";
    // The first line is a good figure, yet the load must fail as a whole. 2147483648 is one more
    // than the largest signed 32-bit number.
    QTest::newRow("a number beyond 32 bits")
            << "Big.txt" << Red + "SomeOne (1,2,3,4,5,6,7,8,9,2147483648);\r\n"
            << "%1, line 2: the number 2147483648 does not fit in 32 bits.";
    // The byte 0xEB opens a three-byte sequence in UTF-8, but the letter l follows it, so the name
    // cannot be decoded.
    QTest::newRow("a Latin-1 name")
            << "Noel.txt" << QByteArray("SomeOne (1,2,3,4,5,6,7,8,9,10);//No\xebl\n")
            << "%1, line 1: the name is not valid UTF-8.";
    // The message tells a malformed figure from a file that has none, by naming the line and the
    // count of its numbers.
    QTest::newRow("only something like a figure")
            << "Short.txt" << QByteArray("SomeOne (1,2,3);\n")
            << "%1 holds no figure line (line 1 starts like one but has 3 numbers, not 10)";
}

void TestLoadFigure::failedLoadChangesNothing()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, contents);
    QFETCH(QString, box);

    // A figure is loaded first, so that a failed load which reset the fields to their start values
    // would be caught.
    form->openFigureFile(writeFile("Red.txt", Red));
    form->BL2->setText("7x"); // refused: the field shows text the figure does not hold
    const QStringList before = shown();
    const FigureState figure = form->figure();
    // The tool tip is compared as well, since a failed load must not alter what the button says
    // about the present state.
    const QString toolTip = form->Test->toolTip();

    const QString path = contents.isEmpty() ? dir.filePath(file) : writeFile(file, contents);
    form->openFigureFile(path);

    // mid(1) skips the box raised by the refused text above; after it, the failed load may add
    // just one.
    QCOMPARE(window.boxes().mid(1), QStringList { box.arg(path) });
    QCOMPARE(shown(), before);
    QCOMPARE(form->figure(), figure);
    QCOMPARE(form->Test->toolTip(), toolTip);
}

void TestLoadFigure::severalFiguresAreChosenFrom()
{
    const QString path = writeFile("program.c", ThreeFigures);
    // Choices count from 0, so this picks the second figure, the one without a name.
    window.answerChooser(1);

    form->openFigureFile(path);

    QCOMPARE(window.choices(), QStringList { path + ": " + ThreeEntries });
    QCOMPARE(shown(), (QStringList { "2", "5", "7", "8", "8", "8", "8", "8", "8", "250", "" }));
    QCOMPARE(form->figure().DelayMs, 250);
    QCOMPARE(window.boxes(), QStringList());
}

void TestLoadFigure::cancelledChoiceChangesNothing()
{
    form->openFigureFile(writeFile("Red.txt", Red));
    // An empty answer stands for a chooser that is cancelled.
    window.answerChooser(std::nullopt);

    form->openFigureFile(writeFile("program.c", ThreeFigures));

    // Shows that the chooser did appear; without this, a load that never got that far would pass
    // too.
    QCOMPARE(window.choices().size(), 1);
    QCOMPARE(shown(), RedShown);
    QCOMPARE(window.boxes(), QStringList());
}

// The file dialog is Qt's own here, so the test can work it as the user would.
void TestLoadFigure::openShortcutAsksForAFileInTheCurrentFolder()
{
    const QString path = writeFile("Red.txt", Red);
    // The current folder belongs to the whole process, so it is put back right after the dialog
    // closes.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));

    QString folder;
    QStringList filters;
    // Queued before the key is sent: the key press does not return until the dialog closes, and
    // the timer fires inside the dialog's own event loop. The locals captured by reference are
    // still alive then.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        // Without a dialog, folder and filters stay empty and the comparisons below fail.
        if (!dialog)
            return;
        folder = dialog->directory().absolutePath();
        filters = dialog->nameFilters();
        dialog->selectFile(path);
        static_cast<QDialog *>(dialog)->accept(); // QFileDialog hides it
    });
    QTest::keyClick(form->Edit1, Qt::Key_O, Qt::ControlModifier);
    QDir::setCurrent(previous);

    QCOMPARE(folder, QDir(dir.path()).absolutePath());
    QCOMPARE(filters, (QStringList { "Figure files (*.txt)", "All files (*)" }));
    QCOMPARE(shown(), RedShown);
}

void TestLoadFigure::drops_data()
{
    QTest::addColumn<Target>("target");
    QTest::addColumn<Offer>("offer");
    QTest::addColumn<QStringList>("shownAfter"); // empty: as the plain-text drop leaves it
    QTest::addColumn<QString>("box");

    QTest::newRow("a file on the picture") << Target::Picture << Offer::RedFile << RedShown << "";
    QTest::newRow("figure text on the picture")
            << Target::Picture << Offer::RedText << RedShown << "";
    QTest::newRow("a file on a field")
            << Target::FrameCountField << Offer::RedFile << RedShown << "";
    // Here the field could take the text itself; a figure in it must win and fill all the fields
    // instead.
    QTest::newRow("figure text on a field")
            << Target::FrameCountField << Offer::RedText << RedShown << "";
    QTest::newRow("other text on a field goes into it")
            << Target::FrameCountField << Offer::PlainText << QStringList() << "";
    QTest::newRow("other text on the picture") << Target::Picture << Offer::PlainText << StartShown
                                               << "The dropped text holds no figure line.";
    QTest::newRow("two files") << Target::Picture << Offer::TwoFiles << StartShown
                               << "Only one file can be opened at a time, not 2.";
    QTest::newRow("a web address")
            << Target::Picture << Offer::WebAddress << StartShown
            << "Only files on this computer can be opened, not https://example.org/Red.txt.";
}

void TestLoadFigure::drops()
{
    QFETCH(Target, target);
    QFETCH(Offer, offer);
    QFETCH(QStringList, shownAfter);
    QFETCH(QString, box);

    const QString redPath = writeFile("Red.txt", Red);
    QMimeData *data = mimeDataFor(offer, redPath);
    // The cast gives both branches one type, which the conditional operator needs for two
    // different widget classes.
    QWidget *widget = target == Target::Picture ? static_cast<QWidget *>(form->Tree) : form->Edit1;
    // Even a drop that ends in a message is accepted; the refusal comes later, as a box.
    QVERIFY(drop(widget, data));
    delete data; // the figure is taken after the drop has ended

    if (shownAfter.isEmpty()) {
        // The field's own drop, as before: its text changed, and no figure came in.
        QVERIFY(form->Edit1->text().contains("42"));
        // The field already held a 0, and where the 42 lands beside it is the field's affair. The
        // figure is therefore compared with the resulting text and not with a fixed number.
        QCOMPARE(form->figure().FrameCount, form->Edit1->text().toInt());
        QCOMPARE(form->Nom->text(), QString());
        QCOMPARE(window.boxes(), QStringList());
        return;
    }
    // The load runs from the event loop after the drop, so both results are waited for. For a
    // refused drop the fields match at once, and it is the box that takes time.
    QTRY_COMPARE(shown(), shownAfter);
    QTRY_COMPARE(window.boxes(), box.isEmpty() ? QStringList() : QStringList { box });
}

void TestLoadFigure::pastes_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("asFile");
    QTest::addColumn<std::optional<std::size_t>>("choice");
    QTest::addColumn<QStringList>("shownAfter");
    QTest::addColumn<QStringList>("boxes");

    // trimmed() removes the CR LF: a line copied without its end must still be read as a figure.
    QTest::newRow("a figure line")
            << Red.trimmed() << false << std::optional<std::size_t>() << RedShown << QStringList();
    QTest::newRow("a copied file")
            << Red << true << std::optional<std::size_t>() << RedShown << QStringList();
    // Answer 2 is the third entry, Yellow.
    QTest::newRow("three figures: the chooser")
            << ThreeFigures << false << std::optional<std::size_t>(2)
            << QStringList { "4", "6", "6", "6", "6", "6", "6", "6", "6", "50", "Yellow" }
            << QStringList();
    QTest::newRow("text without a figure")
            << QByteArray("SomeOne") << false << std::optional<std::size_t>() << StartShown
            << QStringList { "The clipboard holds no figure line." };
    QTest::newRow("a number beyond 32 bits")
            << QByteArray("x\nSomeOne (1,2,3,4,5,6,7,8,9,-9999999999);") << false
            << std::optional<std::size_t>() << StartShown
            << QStringList {
                   "The clipboard, line 2: the number -9999999999 does not fit in 32 bits."
               };
}

void TestLoadFigure::pastes()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, asFile);
    QFETCH(std::optional<std::size_t>, choice);
    QFETCH(QStringList, shownAfter);
    QFETCH(QStringList, boxes);

    // The clipboard takes ownership in setMimeData, so this object is not deleted here, unlike the
    // one used for a drop.
    auto *data = new QMimeData;
    if (asFile)
        data->setUrls({ QUrl::fromLocalFile(writeFile("Red.txt", text)) });
    else
        data->setText(QString::fromUtf8(text));
    QGuiApplication::clipboard()->setMimeData(data);
    window.answerChooser(choice);

    // The key goes to an ordinary text field, so the shortcut has to work while the user is typing
    // in one.
    QTest::keyClick(form->BL3, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);

    QCOMPARE(shown(), shownAfter);
    QCOMPARE(window.boxes(), boxes);
    // For a paste, the chooser's heading names the clipboard where a file would give its path.
    if (choice)
        QVERIFY(window.choices().value(0).startsWith("The clipboard: Star  ("));
}

void TestLoadFigure::nothingComesInWhileAFigurePlays()
{
    // A hundred frames and a delay of 5000 keep the figure playing until the last checks; a short
    // one could end by itself and let input in again.
    form->Edit1->setText("100");
    form->BL1->setText("5");
    form->Edit2->setText("5000");
    const QStringList before = shown();
    // A valid figure, so that a paste which got through would change the fields. It also serves as
    // the mark that a copy would overwrite.
    QGuiApplication::clipboard()->setText(QString::fromUtf8(Red));
    QTest::mouseClick(form->Test, Qt::LeftButton);
    QVERIFY(form->isPlaying());

    auto *data = mimeDataFor(Offer::RedFile, writeFile("Red.txt", Red));
    // Tried on the picture and on a field, since the field has a drop of its own that must be
    // closed as well.
    QVERIFY(!drop(form->Tree, data));
    QVERIFY(!drop(form->Edit1, data));
    delete data;
    QTest::keyClick(form->Edit1, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(form->Edit1, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    bool dialogShown = false;
    QTimer::singleShot(0, this, [&] { // a dialog that did open would otherwise block the test
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            dialogShown = true;
            dialog->close();
        }
    });
    QTest::keyClick(form->Edit1, Qt::Key_O, Qt::ControlModifier);
    // Sent directly as an event, with the point given both in the picture and on the screen, where
    // a menu would open.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(560, 60),
                                 form->Tree->mapToGlobal(QPoint(560, 60)));
    QApplication::sendEvent(form->Tree, &rightClick);
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    // Gives the timer and anything a drop or paste may have queued the chance to run before the
    // state is checked.
    QCoreApplication::processEvents();

    // Still playing: the refused input did not stop the figure either, and the checks above were
    // made during play.
    QVERIFY(form->isPlaying());
    QVERIFY(!dialogShown);
    QCOMPARE(shown(), before);
    // Unchanged text shows that the copy shortcut, too, did nothing during play.
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf8(Red));
    QCOMPARE(window.boxes(), QStringList());
    QTest::keyClick(form->Edit1, Qt::Key_Escape);
}

QTEST_MAIN(TestLoadFigure)
#include "tst_loadfigure.moc"
