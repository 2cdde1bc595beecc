/*
 * Checks how a failure becomes an error box: the closing full stop, the caption made from the
 * program's path, and the text chosen for whatever a handler throws through runGuarded. The boxes
 * are caught by a presenter installed with ErrorBox::setPresenter, so the tests can read them as
 * plain strings. The presenter is shared by the whole program, so a test that shows a box installs
 * its own first, and cleanup removes it after each test.
 */
#include "figurefile/figurefilemessages.h"
#include "messages/errorbox.h"
#include "messages/guarded.h"
#include "model/cancelled.h"
#include "model/pinelumeerror.h"

#include <QApplication>
#include <QTest>
#include <QToolButton>

#include <cerrno>
#include <functional>
#include <new>
#include <stdexcept>

using Handler = std::function<void()>;
Q_DECLARE_METATYPE(Handler)

class TestErrorBox : public QObject
{
    Q_OBJECT

private slots:
    // Runs after a failed test as well. Some presenters capture local variables of their test by
    // reference, so one left installed would write to variables that no longer exist.
    void cleanup() { ErrorBox::setPresenter(nullptr); }

    void fullStopRule_data();
    void fullStopRule();
    void applicationTitle_data();
    void applicationTitle();
    void guardedHandlerShowsWhatItThrows_data();
    void guardedHandlerShowsWhatItThrows();
    void cancelledHandlerShowsNothing();
    void boxReleasesAHeldAutoRepeatButton();
};

// The rows pin the limit at character code 46, the full stop itself: a text gets one added when
// its last character lies above it. So "a/" (47) becomes "a/.", while "a-" (45), a final space
// (32) and a line feed (10) leave the text as it is. An empty text has no last character and stays
// empty.
void TestErrorBox::fullStopRule_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    QTest::newRow("letter gets one") << "Disque plein"
                                     << "Disque plein.";
    QTest::newRow("digit gets one") << "Erreur E/S 28"
                                    << "Erreur E/S 28.";
    QTest::newRow("closing quote gets none") << "'' n'est"
                                             << "'' n'est.";
    QTest::newRow("full stop gets none") << "Fini."
                                         << "Fini.";
    QTest::newRow("space gets none") << "Fini "
                                     << "Fini ";
    QTest::newRow("hyphen (45) gets none") << "a-"
                                           << "a-";
    QTest::newRow("exclamation (33) gets none") << "a!"
                                                << "a!";
    QTest::newRow("slash (47) gets one") << "a/"
                                         << "a/.";
    QTest::newRow("control character gets none") << "a\n"
                                                 << "a\n";
    QTest::newRow("accented letter: lead byte above 46") << "refusé"
                                                         << "refusé.";
    QTest::newRow("empty stays empty") << ""
                                       << "";
}

void TestErrorBox::fullStopRule()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorBox::boxText(message), shown);
}

// The title is the file name up to its first dot, with everything after its first letter in lower
// case: "/opt/Pine.Lume.bin" gives "Pine.Lume.bin", then "Pine".
void TestErrorBox::applicationTitle_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");

    QTest::newRow("plain name") << "/usr/local/bin/pinelume"
                                << "pinelume";
    QTest::newRow("first letter kept, rest lowered") << "/opt/PineLUME"
                                                     << "Pinelume";
    QTest::newRow("up to the first dot") << "/opt/Pine.Lume.bin"
                                         << "Pine";
    QTest::newRow("dots in folders do not count") << "/a.b/c.d/tree"
                                                  << "tree";
    QTest::newRow("relative path") << "build/app/Tree.exe"
                                   << "Tree";
}

void TestErrorBox::applicationTitle()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(ErrorBox::applicationTitle(path), title);
}

void TestErrorBox::guardedHandlerShowsWhatItThrows_data()
{
    QTest::addColumn<Handler>("handler");
    QTest::addColumn<QString>("shown");

    using Kind = PinelumeError::Kind;
    QTest::newRow("Save's failure in the original words") << Handler([] {
        throw PinelumeError(Kind::Save, Message::of<FigureFileMessage::AccessDenied>(), EACCES, 5);
    }) << QStringLiteral("Accès au fichier refusé.");
    // With the fourth argument left out, the box shows the errno: EIO is 5 on Linux, hence "Erreur
    // E/S 5."
    QTest::newRow("Save's failure without a code, by its errno") << Handler([] {
        throw PinelumeError(Kind::Save, Message::of<FigureFileMessage::InputOutputError>(), EIO);
    }) << QStringLiteral("Erreur E/S 5.");
    // The kind decides the wording: the same InputOutputError that reads "Erreur E/S 5" for Save
    // appears here in English, nested inside the CannotWrite text.
    QTest::newRow("an export's failure in English") << Handler([] {
        throw PinelumeError(Kind::Write,
                            Message::of<FigureFileMessage::CannotWrite>(
                                    "red.gif", Message::of<FigureFileMessage::InputOutputError>()),
                            EIO);
    }) << QStringLiteral("Cannot write red.gif: Input/output error.");
    QTest::newRow("any other exception")
            << Handler([] { throw std::runtime_error("out of memory"); })
            << QStringLiteral("out of memory.");
    // A bad_alloc takes no message from the code that throws it, so the words shown here come from
    // the handling side.
    QTest::newRow("running out of memory")
            << Handler([] { throw std::bad_alloc(); }) << QStringLiteral("out of memory.");
    // An int doesn't derive from std::exception, so only a catch-all can stop it.
    QTest::newRow("something that is no exception")
            << Handler([] { throw 42; }) << QStringLiteral("Erreur inconnue.");
}

void TestErrorBox::guardedHandlerShowsWhatItThrows()
{
    QFETCH(Handler, handler);
    QFETCH(QString, shown);
    QStringList captions, texts;
    ErrorBox::setPresenter([&](const QString &caption, const QString &text) {
        captions << caption;
        texts << text;
    });

    bool ranOn = false;
    // An exception that got past runGuarded would leave the test function here. The second call
    // shows that a failure doesn't keep later handlers from running, and the single entry in texts
    // that it brings no box of its own.
    runGuarded(handler);
    runGuarded([&] { ranOn = true; });

    QCOMPARE(texts, QStringList { shown });
    QCOMPARE(captions, QStringList { "tst_errorbox" });
    QVERIFY(ranOn);
}

// The user stopped the job: there is nothing to tell.
void TestErrorBox::cancelledHandlerShowsNothing()
{
    QStringList texts;
    ErrorBox::setPresenter([&](const QString &, const QString &text) { texts << text; });
    runGuarded([] { throw Cancelled(); });
    QCOMPARE(texts, QStringList());
}

// One error gives one box: a held spinner arrow must not keep repeating behind it.
void TestErrorBox::boxReleasesAHeldAutoRepeatButton()
{
    ErrorBox::setPresenter([](const QString &, const QString &) {});
    QToolButton arrow;
    arrow.setAutoRepeat(true);
    arrow.setAutoRepeatInterval(5);
    int repeats = 0;
    connect(&arrow, &QToolButton::clicked, this, [&] { ++repeats; });
    arrow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&arrow));

    // Pressed without a release, so the arrow is still held when the box is shown.
    QTest::mousePress(&arrow, Qt::LeftButton);
    QVERIFY(arrow.isDown());
    ErrorBox::show(QStringLiteral("x"));
    QVERIFY(!arrow.isDown());

    const int afterBox = repeats;
    QTest::qWait(50);
    QCOMPARE(repeats, afterBox);
}

QTEST_MAIN(TestErrorBox)
#include "tst_errorbox.moc"
