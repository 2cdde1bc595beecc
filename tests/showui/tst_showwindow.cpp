/*
 * Drives a show-editing window by key presses, drops, clipboard text and mouse clicks, then checks
 * the order of figures, the undo history, the saved bytes, the playing and the names given to
 * screen readers. Before each test a designer form is opened and its own action brings up the show
 * window; afterwards the show is emptied before the form closes. Tests build a show by loading a
 * figure into the designer and pressing Insert in the show's list. Figures carry one-letter names
 * in most tests, so an order reads as a string such as CAB. Designer and show share one undo
 * history, so figures loaded into the designer matter when steps are counted.
 */
#include "show/showfile.h"
#include "showui/showmodel.h"
#include "showui/showplayer.h"
#include "showui/showtimeline.h"
#include "showui/showwindow.h"
#include "tests/support/formfixture.h"
#include "tests/support/namedfigures.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

namespace {

// LEDs 0 and 7 are lit and the other six places are NoLed, which a saved line writes as 8. One
// frame at delay 5 lasts 20 ms, the figure the totals and timeline checks build on.
NamedFigure lettered(const std::string &name, std::int32_t frames = 1, std::int32_t delay = 5)
{
    return namedFigure(frames, { 0, 7, NoLed, NoLed, NoLed, NoLed, NoLed, NoLed }, delay, name);
}

// A file that can't be opened reads as empty, so a comparison with expected bytes fails instead of
// passing unnoticed.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestShowWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void composesFromTheKeyboardWithUndo();
    void dropsAndPastesAreStepsToo();
    void savesAndReopensByteForByte();
    void unsavedChangesAskBeforeClosing_data();
    void unsavedChangesAskBeforeClosing();
    void playsTheFiguresInOrder();
    void theTimelinePlaysFromTheMomentClicked();
    void rowsAreNamedForScreenReaders();

private:
    QString names() const;
    void addDesignerFigure(const NamedFigure &figure);
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Selects the row alone, whatever modifiers the last key left (selectRow() toggles with Ctrl).
    void selectOnly(int row);

    FormFixture m_fixture;
    // Found anew by init() for each test and null between tests; cleanup() relies on null to tell
    // that init() stopped before the window was found.
    ShowWindow *m_show = nullptr;
};

void TestShowWindow::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true); // the recent shows go to a test folder
    // Has to follow the switch to test mode, so that the list removed is the test one.
    // savesAndReopensByteForByte() later expects its own file at the head of this list.
    QSettings().remove(QStringLiteral("show/recent"));
}

void TestShowWindow::init()
{
    QVERIFY(m_fixture.open());
    QAction *open = nullptr;
    // The action is found by its shortcut, Ctrl+Shift+S, so its text may change without breaking
    // the tests; a changed shortcut fails the check below.
    for (QAction *action : m_fixture.form()->pictureActions()) {
        if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S))
            open = action;
    }
    QVERIFY(open);
    open->trigger();
    m_show = m_fixture.form()->findChild<ShowWindow *>();
    QVERIFY(m_show);
    QVERIFY(QTest::qWaitForWindowExposed(m_show));
}

void TestShowWindow::cleanup()
{
    // Nothing is asked of a test's leftovers.
    if (m_show) {
        // The window hands out its model as const, and the cast is what lets a test change it
        // directly. Emptying must come before the form closes, while the window is still there.
        auto *model = const_cast<ShowModel *>(&m_show->model());
        model->setFigures({});
    }
    m_fixture.close();
    m_show = nullptr;
}

QString TestShowWindow::names() const
{
    QString names;
    for (const NamedFigure &figure : m_show->model().show().figures())
        names += QString::fromStdString(figure.name);
    return names;
}

void TestShowWindow::addDesignerFigure(const NamedFigure &figure)
{
    // Insert takes the figure the designer holds, so loading comes first. The new row is left
    // selected, which lets a test move it at once.
    m_fixture.form()->loadFigure(figure);
    key(Qt::Key_Insert);
}

void TestShowWindow::key(int key, Qt::KeyboardModifiers modifiers)
{
    // Keys go to the list and not to the window, so each shortcut is tried with the focus where a
    // user composing a show has it.
    QTest::keyClick(m_show->list(), Qt::Key(key), modifiers);
}

void TestShowWindow::selectOnly(int row)
{
    QAbstractItemModel *model = m_show->list()->model();
    m_show->list()->selectionModel()->select(
            model->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TestShowWindow::composesFromTheKeyboardWithUndo()
{
    addDesignerFigure(lettered("A"));
    addDesignerFigure(lettered("B"));
    addDesignerFigure(lettered("C"));
    QCOMPARE(names(), QString("ABC"));
    QVERIFY(m_show->isWindowModified());
    auto *total = m_show->findChild<QLabel *>("showTotal");
    // Retried for a while, because the label may be brought up to date only after events have run.
    // Three figures of 20 ms each make 0:00.060.
    QTRY_COMPARE(total->text(), QString("3 figures, 0:00.060 in all"));

    // C, selected as the last added, goes up; A goes down past B.
    key(Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(names(), QString("ACB"));
    selectOnly(0);
    key(Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(names(), QString("CAB"));

    // One history for both windows: the designer's Undo names the show's step.
    QAction *designerUndo = nullptr;
    for (QAction *action : m_fixture.form()->pictureActions()) {
        if (action->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_Z))
            designerUndo = action;
    }
    QVERIFY(designerUndo);
    QCOMPARE(designerUndo->text(), QString("Undo Move A"));
    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(names(), QString("ACB"));
    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(names(), QString("ABC"));
    // Only C's move is redone. A's move could still be redone too, until the duplicate below
    // begins a new branch of the history and drops it.
    key(Qt::Key_Z, Qt::ShiftModifier | Qt::ControlModifier);
    QCOMPARE(names(), QString("ACB"));

    // Duplicate, remove, replace with the designer's figure.
    selectOnly(1);
    key(Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(names(), QString("ACCB"));
    // Acts on the selection that Ctrl+D left, which must be on one of the two Cs; removing either
    // gives ACB.
    key(Qt::Key_Delete);
    QCOMPARE(names(), QString("ACB"));
    m_fixture.form()->loadFigure(lettered("Z"));
    selectOnly(0);
    key(Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(names(), QString("ZCB"));
    QCOMPARE(designerUndo->text(), QString("Undo Replace A"));
    // Undone from the last: the replace, the loading of Z into the designer, the remove, the
    // duplicate, C's move up and C's insertion. That leaves AB; the count of six comes out only
    // with the loading as a step of the shared history.
    for (int step = 0; step < 6; ++step)
        key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(names(), QString("AB"));
}

void TestShowWindow::dropsAndPastesAreStepsToo()
{
    for (const char *name : { "A", "B", "C", "D" })
        addDesignerFigure(lettered(name));
    auto *model = const_cast<ShowModel *>(&m_show->model());

    // Rows dragged down are dropped before the row under the pointer.
    std::unique_ptr<QMimeData> dragged(
            model->mimeData({ model->index(0, 0), model->index(1, 3), model->index(0, 2) }));
    // Row 0 is dragged through two of its cells and must move once: A and B leave rows 0 and 1 and
    // land before D, giving CABD. The drop answers false although the rows have moved, because
    // Qt's view removes the dragged rows itself after an accepted move and would take out figures
    // already placed.
    QVERIFY(!model->dropMimeData(dragged.get(), Qt::MoveAction, 3, 0, {}));
    QCOMPARE(names(), QString("CABD"));

    // Copied rows are figure lines; pasted after the selection.
    selectOnly(0);
    key(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text().toStdString(), showText({ lettered("C") }));
    selectOnly(3);
    key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(names(), QString("CABDC"));

    // Text dropped between rows goes there.
    QMimeData lines;
    lines.setText(QString::fromStdString(showText({ lettered("X"), lettered("Y") })));
    // Row 1 means before the figure now at row 1, so X and Y go between C and A in their own
    // order.
    model->dropMimeData(&lines, Qt::CopyAction, 1, 0, {});
    QCOMPARE(names(), QString("CXYABDC"));

    // Files dropped anywhere go at the end, in the order given, as one step.
    QTemporaryDir dir;
    QFile first(dir.filePath("first.txt")), second(dir.filePath("second.ino"));
    QVERIFY(first.open(QIODevice::WriteOnly) && second.open(QIODevice::WriteOnly));
    first.write(showText({ lettered("P") }).c_str());
    second.write(("void loop() {\n" + showText({ lettered("Q"), lettered("R") }) + "}\n").c_str());
    // Both files are closed before the drop so that their buffered text is on disk when the model
    // reads them.
    first.close();
    second.close();
    QMimeData files;
    files.setUrls(
            { QUrl::fromLocalFile(first.fileName()), QUrl::fromLocalFile(second.fileName()) });
    // Row 0 is given on purpose: files ignore the place of the drop. The loop's lines around Q and
    // R add no figures.
    model->dropMimeData(&files, Qt::CopyAction, 0, 0, {});
    QCOMPARE(names(), QString("CXYABDCPQR"));

    // Four steps: the files, the dropped text, the paste and the drag. The two files brought three
    // figures but count once.
    for (int step = 0; step < 4; ++step)
        key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(names(), QString("ABCD"));

    // Rows apart: moved down together, removed together, each undone whole.
    selectOnly(0);
    // Select without Clear adds row 2 to row 0, so A and C are selected with B between them.
    m_show->list()->selectionModel()->select(
            model->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    key(Qt::Key_Down, Qt::AltModifier);
    // The rows close up and go below the figure after the lowest of them: A and C land together
    // after D. Moving each by one place would have given BADC.
    QCOMPARE(names(), QString("BDAC"));
    key(Qt::Key_Delete);
    QCOMPARE(names(), QString("BD"));
    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(names(), QString("BDAC"));
    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(names(), QString("ABCD"));
}

void TestShowWindow::savesAndReopensByteForByte()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("show.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A program's lines, CR LF or not: what the show keeps is the figures.
    file.write("void loop() {\n  SomeOne (3,5,7,8,8,8,8,8,8,200);     //Red\n}\n");
    file.close();

    QVERIFY(m_show->openShow(path));
    QCOMPARE(names(), QString("Red"));
    QVERIFY(!m_show->isWindowModified());
    QVERIFY(m_show->windowTitle().startsWith("show.txt"));
    addDesignerFigure(lettered("Star"));
    QVERIFY(m_show->isWindowModified());
    key(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!m_show->isWindowModified());
    const QByteArray saved = contentsOf(path);
    // Only the figure lines are written back, without the surrounding loop or the indent, each
    // ended by CR LF. Star shows the order of the numbers: 1 frame, LEDs 0 and 7, six 8s for
    // NoLed, delay 5.
    QCOMPARE(saved, QByteArray("SomeOne (3,5,7,8,8,8,8,8,8,200);     //Red\r\n"
                               "SomeOne (1,0,7,8,8,8,8,8,8,5);     //Star\r\n"));

    // Undone to the figure as opened, the show is as saved again once redone.
    key(Qt::Key_Z, Qt::ControlModifier);
    // Modified means different from the saved state, so undoing past the save sets it and redoing
    // back to the save clears it.
    QVERIFY(m_show->isWindowModified());
    key(Qt::Key_Z, Qt::ShiftModifier | Qt::ControlModifier);
    QVERIFY(!m_show->isWindowModified());

    QVERIFY(m_show->openShow(path));
    key(Qt::Key_S, Qt::ControlModifier);
    // Opening what was saved and saving it again must give the same bytes, so repeated saves don't
    // make the file drift.
    QCOMPARE(contentsOf(path), saved);
    QCOMPARE(QSettings().value("show/recent").toStringList().value(0),
             QFileInfo(path).absoluteFilePath());
}

void TestShowWindow::unsavedChangesAskBeforeClosing_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Cancel keeps the window and the show") << int(QMessageBox::Cancel) << false;
    QTest::newRow("Discard closes") << int(QMessageBox::Discard) << true;
}

void TestShowWindow::unsavedChangesAskBeforeClosing()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);

    addDesignerFigure(lettered("A"));
    QString asked;
    // close() doesn't return while its question is open, so the answer is queued beforehand and
    // runs in the box's own event loop. Should no box appear, asked stays empty and the check on
    // its text fails.
    QTimer::singleShot(0, [&asked, answer] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            asked = box->text();
            box->button(QMessageBox::StandardButton(answer))->click();
        }
    });
    QCOMPARE(m_show->close(), closes);
    QVERIFY2(asked.contains("not saved"), qPrintable(asked));
    QCOMPARE(m_show->isVisible(), !closes);
    // Holds for both answers: discarding closes the window but leaves the figures in the model.
    QCOMPARE(names(), QString("A"));
}

void TestShowWindow::playsTheFiguresInOrder()
{
    // The second plays nothing and is passed over.
    addDesignerFigure(lettered("A", 1, 3));
    addDesignerFigure(lettered("none", 0, 3));
    addDesignerFigure(lettered("B", 2, 2));
    auto *player = m_show->findChild<ShowPlayer *>();
    QVERIFY(player);
    QSignalSpy rows(player, &ShowPlayer::rowStarted);
    QSignalSpy finished(player, &ShowPlayer::finished);
    // The last figure added is still selected; with the selection cleared, the play starts at row
    // 0.
    m_show->list()->clearSelection();
    key(Qt::Key_F5);
    QVERIFY(player->isPlaying());
    QVERIFY(finished.wait(5000));
    // Two starts for three figures: row 1 has no frames and gives no signal, so the rows reported
    // are 0 and 2.
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0][0].toInt(), 0);
    QCOMPARE(rows[1][0].toInt(), 2);
    QVERIFY(!player->isPlaying());

    // Escape stops the show where it is.
    finished.clear();
    rows.clear();
    // 1000 frames at delay 500 last 2,000,000 ms by the same measure as 20 ms for one frame at
    // delay 5, so the show can't finish by itself before Escape.
    addDesignerFigure(lettered("long", 1000, 500));
    m_show->list()->clearSelection();
    key(Qt::Key_F5);
    // Space pauses the figure playing and Right steps it, as in the designer.
    auto *figurePlayer = m_fixture.form()->part<FigurePlayer>();
    key(Qt::Key_Space);
    QVERIFY(figurePlayer->isPaused());
    // Read after the pause, so that the one step further comes from the Right key and not from the
    // play running on.
    const std::int64_t step = figurePlayer->stepInRound();
    key(Qt::Key_Right);
    QCOMPARE(figurePlayer->stepInRound(), step + 1);
    key(Qt::Key_Escape);
    QCOMPARE(finished.size(), 1);
    QVERIFY(!player->isPlaying());
}

void TestShowWindow::theTimelinePlaysFromTheMomentClicked()
{
    // 20 ms, then 40 ms: three quarters in is the second figure, 25 ms into it.
    addDesignerFigure(lettered("A", 1, 5));
    addDesignerFigure(lettered("B", 2, 5));
    auto *timeline = m_show->findChild<ShowTimeline *>();
    QVERIFY(timeline);
    auto *player = m_show->findChild<ShowPlayer *>();
    QSignalSpy rows(player, &ShowPlayer::rowStarted);
    const int x = int(0.75 * (timeline->width() - 1));
    const std::int64_t clicked = timeline->msAt(x);
    // Three quarters of 60 ms is 45 ms. Cutting x down to a whole pixel can only make the moment
    // earlier, hence a range with 45 as its top; above 40 it is still well inside B, which begins
    // at 20.
    QVERIFY2(clicked > 40 && clicked <= 45, qPrintable(QString::number(clicked)));
    QTest::mouseClick(timeline, Qt::LeftButton, {}, QPoint(x, timeline->height() / 2));
    QVERIFY(player->isPlaying());
    // A single start, for row 1, shows that the play enters B directly and doesn't run through A
    // first.
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0][0].toInt(), 1);
    // The position counts from the start of the show, not of the figure, so inside B it is at
    // least the 20 ms that A takes.
    QVERIFY(player->positionMs() >= 20);
    player->stop();
}

void TestShowWindow::rowsAreNamedForScreenReaders()
{
    addDesignerFigure(lettered("Star"));
    addDesignerFigure(lettered(""));
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(m_show->list());
    QVERIFY(table);
    QAccessibleTableInterface *cells = table->tableInterface();
    QVERIFY(cells);
    for (int column = 0; column < ShowModel::ColumnCount; ++column) {
        QAccessibleInterface *star = cells->cellAt(0, column);
        QVERIFY(star);
        // Each cell's name begins with the figure's name, whatever the column, so a reader moving
        // across a row still hears which figure it is on. An empty name is spoken as "(no name)".
        QVERIFY2(star->text(QAccessible::Name).startsWith("Star"),
                 qPrintable(star->text(QAccessible::Name)));
        QVERIFY(cells->cellAt(1, column)->text(QAccessible::Name).startsWith("(no name)"));
    }
}

QTEST_MAIN(TestShowWindow)
#include "tst_showwindow.moc"
