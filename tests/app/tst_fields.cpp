/*
 * Drives the designer window as a user would, with keys, spinner arrows, the reset button and
 * clicks on the picture, and compares the text in the fields, the numbers stored in the figure and
 * the error boxes recorded. Field and figure can differ, because refused text stays visible while
 * the figure keeps its last good number. init opens the window anew for each test and each table
 * row, so none may rely on what an earlier one left behind.
 */
#include "controls/picturebox.h"
#include "controls/speedbutton.h"
#include "controls/updown.h"
#include "model/ledtable.h"
#include "tests/support/designerview.h"
#include "tests/support/formfixture.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

// The ten numeric fields, the spinners, the reset and the picture click.
class TestFields : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void typingStoresAtEveryKeystroke_data();
    void typingStoresAtEveryKeystroke();
    void rejectedTextShowsTheBoxAndKeepsTheValue_data();
    void rejectedTextShowsTheBoxAndKeepsTheValue();
    void selectingAndTypingReplacesWithoutError();
    void pastingStores();
    void settingTheSameTextStoresNothing();
    void spinnerSteps_data();
    void spinnerSteps();
    void spinnerArrowsAreButtonsAndKeys();
    void spinningTheDelayPastOneThousandStoresIt();
    void resetPutsEightEverywhere();
    void pictureClickDrawsItsLineAndClearsTheTiming();

private:
    QLineEdit *field(const QString &name) const { return form->findChild<QLineEdit *>(name); }
    std::int32_t stored(const QString &name) const;

    FormFixture window;
    DesignerView *form = nullptr;
};

void TestFields::init()
{
    QVERIFY(window.open(true));
    form = window.form();
}

void TestFields::cleanup()
{
    window.close();
    form = nullptr;
}

// Reads the number behind a field by the field's name. Names other than Edit1 and Edit2 must be
// BL1 to BL8: the digit after "BL" less one is the slot, so "BL8" reads BlinkOrder[7]. A name
// without that digit would give index -1.
std::int32_t TestFields::stored(const QString &name) const
{
    const FigureState &figure = form->figure();
    if (name == "Edit1")
        return figure.FrameCount;
    if (name == "Edit2")
        return figure.DelayMs;
    return figure.BlinkOrder[name.mid(2).toInt() - 1];
}

// The last column lists the boxes that unfinished prefixes bring. "$1A" passes through "$", which
// is refused, then "$1" (1) and "$1A" (1 × 16 + 10 = 26).
void TestFields::typingStoresAtEveryKeystroke_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");
    QTest::addColumn<QStringList>("refusedOnTheWay");

    const QString refused = QStringLiteral("'%1' n'est pas une valeur entière correcte.");
    QTest::newRow("frame count: 2 after 1 makes 12") << "Edit1"
                                                     << "12" << 12 << QStringList {};
    QTest::newRow("delay") << "Edit2"
                           << "250" << 250 << QStringList {};
    QTest::newRow("delay beyond the spinner") << "Edit2"
                                              << "100000" << 100000 << QStringList {};
    // Every keystroke stores, so a prefix that is no number yet is refused on the way.
    QTest::newRow("first slot, hexadecimal") << "BL1"
                                             << "$1A" << 26 << QStringList { refused.arg("$") };
    QTest::newRow("last slot, negative") << "BL8"
                                         << "-1" << -1 << QStringList { refused.arg("-") };
    QTest::newRow("slot with a leading space") << "BL4"
                                               << " 7" << 7 << QStringList { refused.arg(" ") };
}

void TestFields::typingStoresAtEveryKeystroke()
{
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(int, value);
    QFETCH(QStringList, refusedOnTheWay);

    QLineEdit *edit = field(name);
    edit->setFocus();
    // With the old text selected, the first key replaces it in one change. Otherwise the typed
    // characters would join the old number.
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), typed);
    QCOMPARE(stored(name), value);
    QCOMPARE(window.boxes(), refusedOnTheWay);
}

void TestFields::rejectedTextShowsTheBoxAndKeepsTheValue_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");

    QTest::newRow("cleared frame count") << "Edit1"
                                         << "";
    // A space after the number is refused, although one before it is accepted: " 7" stores 7.
    QTest::newRow("trailing space") << "BL2"
                                    << "7 ";
    QTest::newRow("thousands separator") << "Edit2"
                                         << "1,000";
    QTest::newRow("letters") << "BL5"
                             << "abc";
    // One more than 2147483647, the largest signed 32-bit integer.
    QTest::newRow("beyond 32 bits") << "Edit1"
                                    << "2147483648";
}

void TestFields::rejectedTextShowsTheBoxAndKeepsTheValue()
{
    QFETCH(QString, name);
    QFETCH(QString, text);

    QLineEdit *edit = field(name);
    // A known good value goes in first, so that the later check can tell a kept number from one
    // reset to 0.
    edit->setText("5");
    QCOMPARE(stored(name), 5);

    edit->setText(text);
    QCOMPARE(window.boxes(),
             QStringList { QString("'%1' n'est pas une valeur entière correcte.").arg(text) });
    QCOMPARE(stored(name), 5);
    QCOMPARE(edit->text(), text);
}

void TestFields::selectingAndTypingReplacesWithoutError()
{
    QLineEdit *slot = field("BL3");
    slot->setFocus();
    slot->selectAll();
    QTest::keyClick(slot, Qt::Key_5);
    QCOMPARE(stored("BL3"), 5);
    QVERIFY(window.boxes().isEmpty());

    // Deleting first leaves an empty field for a moment: one box, and the slot keeps 5.
    QTest::keyClick(slot, Qt::Key_Backspace);
    QCOMPARE(window.boxes(), QStringList { "'' n'est pas une valeur entière correcte." });
    QCOMPARE(stored("BL3"), 5);
    QTest::keyClick(slot, Qt::Key_6);
    QCOMPARE(stored("BL3"), 6);
}

void TestFields::pastingStores()
{
    QGuiApplication::clipboard()->setText("42");
    QLineEdit *delay = field("Edit2");
    delay->setFocus();
    delay->selectAll();
    QTest::keyClick(delay, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(delay->text(), QString("42"));
    QCOMPARE(form->figure().DelayMs, 42);
}

// A refused text makes the handler's runs countable: each run adds a box, so a count still at 1
// means that it didn't run again.
void TestFields::settingTheSameTextStoresNothing()
{
    field("BL1")->setText("x");
    QCOMPARE(window.boxes().size(), 1);
    field("BL1")->setText("x"); // shows "x" already: its handler does not run again
    QCOMPARE(window.boxes().size(), 1);
}

// A step starts from the number in the buddy field, first brought into the spinner's range: 0 to
// 100, or up to 5000 for the delay. So "150" becomes 100 and one step down gives 99, "-20" becomes
// 0 and one step up gives 1, and "$A" counts as 10 and is written back in decimal as 11.
void TestFields::spinnerSteps_data()
{
    QTest::addColumn<QString>("spinner");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("shown");

    QTest::newRow("up from the buddy's number") << "UpDown1"
                                                << "41" << 1 << "42";
    QTest::newRow("down from the buddy's number") << "UpDown3"
                                                  << "5" << -1 << "4";
    QTest::newRow("no wrap at the top") << "UpDown1"
                                        << "100" << 1 << "100";
    QTest::newRow("no wrap at the bottom") << "UpDown10"
                                           << "0" << -1 << "0";
    QTest::newRow("delay tops out at 5000") << "UpDown2"
                                            << "4999" << 3 << "5000";
    QTest::newRow("number above the range is clamped first") << "UpDown4"
                                                             << "150" << -1 << "99";
    QTest::newRow("negative number is clamped first") << "UpDown5"
                                                      << "-20" << 1 << "1";
    QTest::newRow("hexadecimal text counts") << "UpDown6"
                                             << "$A" << 1 << "11";
}

void TestFields::spinnerSteps()
{
    QFETCH(QString, spinner);
    QFETCH(QString, start);
    QFETCH(int, steps);
    QFETCH(QString, shown);

    auto *upDown = form->findChild<UpDown *>(spinner);
    upDown->buddy()->setText(start);
    // The sign of steps picks the arrow and its size the number of clicks: 3 from "4999" reach
    // 5000 with the first click and stay there.
    for (int i = 0; i < qAbs(steps); ++i)
        QTest::mouseClick(steps > 0 ? upDown->upArrow() : upDown->downArrow(), Qt::LeftButton);

    QCOMPARE(upDown->buddy()->text(), shown);
    QCOMPARE(stored(upDown->buddy()->objectName()), shown.toInt());
    QVERIFY(window.boxes().isEmpty());
}

void TestFields::spinnerArrowsAreButtonsAndKeys()
{
    QLineEdit *slot = field("BL1");
    slot->setFocus();
    // The arrow keys go to the line edit but move its spinner: from 0 to 1, to 2 and back to 1.
    QTest::keyClick(slot, Qt::Key_Up);
    QTest::keyClick(slot, Qt::Key_Up);
    QTest::keyClick(slot, Qt::Key_Down);
    QCOMPARE(slot->text(), QString("1"));
    QCOMPARE(form->figure().BlinkOrder[0], 1);

    // A held arrow repeats steadily.
    auto *spinner = form->UpDown3;
    QTest::mousePress(spinner->upArrow(), Qt::LeftButton);
    // Waits with the event loop running, since the repeats come from a timer. The check is for at
    // least 4, as the value may have moved past it between two looks.
    QTRY_VERIFY(form->figure().BlinkOrder[0] >= 4);
    QTest::mouseRelease(spinner->upArrow(), Qt::LeftButton);

    // The Tab key skips the spinners.
    for (auto *upDown : form->findChildren<UpDown *>()) {
        QCOMPARE(upDown->focusPolicy(), Qt::NoFocus);
        QCOMPARE(upDown->upArrow()->focusPolicy(), Qt::NoFocus);
    }
}

// The spinner writes plain digits, so every position it offers is stored.
void TestFields::spinningTheDelayPastOneThousandStoresIt()
{
    field("Edit2")->setText("999");
    QTest::mouseClick(form->UpDown2->upArrow(), Qt::LeftButton);
    QCOMPARE(field("Edit2")->text(), QString("1000"));
    QCOMPARE(form->figure().DelayMs, 1000);
    QVERIFY(window.boxes().isEmpty());
}

void TestFields::resetPutsEightEverywhere()
{
    const QStringList numeric { "BL1", "BL2", "BL3", "BL4",   "BL5",
                                "BL6", "BL7", "BL8", "Edit1", "Edit2" };
    for (const QString &name : numeric)
        field(name)->setText("3");
    field("Nom")->setText("Star");
    QTest::mouseClick(form->SpeedButton2, Qt::LeftButton);

    // At the second press the fields already show 8, and setting the same text again runs no
    // handler; the figure must hold 8 all the same.
    for (int press = 1; press <= 2; ++press) {
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        for (const QString &name : numeric) {
            QCOMPARE(field(name)->text(), QString("8"));
            QCOMPARE(stored(name), 8); // also on the second press, when no field changes
        }
    }
    QCOMPARE(field("Nom")->text(), QString("Star"));
    QVERIFY(form->preview().dark[1]); // the toggles' preview is no part of the figure
    QVERIFY(window.boxes().isEmpty());
}

void TestFields::pictureClickDrawsItsLineAndClearsTheTiming()
{
    field("Edit1")->setText("3");
    field("Edit2")->setText("200");
    field("BL1")->setText("5");
    // QImage shares its pixels until one side is written to, so this keeps the picture from before
    // the click.
    const QImage before = form->Tree->picture();

    // The point clicked has no bearing on the line, which ends at the client size; the later click
    // at (10, 10) draws the same one.
    QTest::mouseClick(form->Tree, Qt::LeftButton, {}, QPoint(300, 200));

    // A black line from the picture's top-left corner towards (client width, client height);
    // it shows only where it crosses the tree and the ground.
    const QImage &after = form->Tree->picture();
    const QSize client = form->viewport()->size();
    int crossings = 0;
    for (int x = 0; x < PictureWidth; ++x) {
        // x × height / width rounded to the nearest row, in whole numbers. With a client area of
        // 600 by 480, x = 301 gives (288960 + 600) / 1200 = 241, where the exact value is 240.8.
        const int y = (2 * x * client.height() + client.width()) / (2 * client.width());
        // Rows below the picture can't be checked, and a pixel that was black already can't tell
        // whether the line passed.
        if (y >= PictureHeight || before.pixelColor(x, y) == QColor(Qt::black))
            continue;
        ++crossings;
        // One row off is accepted, as the painter may round a slanted line differently.
        const bool onLine = after.pixelColor(x, y) == QColor(Qt::black)
                            || (y > 0 && after.pixelColor(x, y - 1) == QColor(Qt::black))
                            || (y < 479 && after.pixelColor(x, y + 1) == QColor(Qt::black));
        QVERIFY2(onLine, qPrintable(QString("no line near %1,%2").arg(x).arg(y)));
    }
    // Without this, a loop that skipped every column would pass without having checked a single
    // pixel.
    QVERIFY(crossings > 100);
    QCOMPARE(form->Tree->penPosition(), QPoint(client.width(), client.height()));

    QCOMPARE(form->figure().FrameCount, 0);
    QCOMPARE(form->figure().DelayMs, 0);
    QCOMPARE(field("Edit1")->text(), QString("0"));
    QCOMPARE(field("Edit2")->text(), QString("0"));
    QCOMPARE(form->figure().BlinkOrder[0], 5);

    // With the same client size a second click adds nothing.
    const QImage once = after.copy();
    QTest::mouseClick(form->Tree, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(form->Tree->picture(), once);
}

QTEST_MAIN(TestFields)
#include "tst_fields.moc"
