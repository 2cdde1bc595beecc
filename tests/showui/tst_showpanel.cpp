#include "designer/mainwindow.h"
#include "show/showfile.h"
#include "showdocument/showdocument.h"
#include "showdocument/showmodel.h"
#include "showui/showpanel.h"
#include "showui/showtimeline.h"
#include "tests/support/formfixture.h"
#include "tests/support/namedfigures.h"
#include "transport/transport.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

namespace {

NamedFigure lettered(const std::string &name, std::int32_t frames = 1, std::int32_t delay = 5)
{
    return namedFigure(frames, { 0, 7, NoLed, NoLed, NoLed, NoLed, NoLed, NoLed }, delay, name);
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Closes the modal dialogs an action opens (a file dialog), as Cancel would, until stopped.
class DialogCloser
{
public:
    DialogCloser()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            if (QWidget *dialog = QApplication::activeModalWidget())
                dialog->close();
        });
        m_timer.start(20);
    }

private:
    QTimer m_timer;
};

} // namespace

// The show panel beside the designer, in the program's one window.
class TestShowPanel : public QObject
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
    void keysReachThePartWithTheFocus_data();
    void keysReachThePartWithTheFocus();
    void theTitleNamesTheShow();
    void theLayoutIsRemembered();

private:
    QString names() const;
    void addDesignerFigure(const NamedFigure &figure);
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Selects the row alone, whatever modifiers the last key left (selectRow() toggles with Ctrl).
    void selectOnly(int row);
    // The action of the picture's menu or of the panel with this key.
    QAction *designerAction(const QKeySequence &key) const;
    QAction *panelAction(const QString &text) const;
    // Opens the main window with the panel shown by its key, the list focused.
    void openWithPanel();

    FormFixture m_fixture;
    MainWindow *m_window = nullptr;
    ShowPanel *m_show = nullptr;
};

void TestShowPanel::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true); // the recent shows and the layout go to a test folder
    QSettings().clear();
}

void TestShowPanel::init()
{
    // Each test starts with the window as it first opens.
    for (const char *key : { "window", "show/columns" })
        QSettings().remove(QLatin1StringView(key));
    openWithPanel();
}

void TestShowPanel::openWithPanel()
{
    QVERIFY(m_fixture.open(true, true));
    m_window = qobject_cast<MainWindow *>(m_fixture.form()->topWindow());
    QVERIFY(m_window);
    m_show = m_window->panel();
    QVERIFY(!m_show->isVisible());
    QAction *toggle = designerAction(QKeySequence(Qt::Key_F9));
    QVERIFY(toggle && toggle->isCheckable());
    QTest::keyClick(m_fixture.form()->Edit1, Qt::Key_F9);
    QVERIFY(m_show->isVisible());
    QVERIFY(toggle->isChecked());
    QTRY_VERIFY(m_show->list()->hasFocus());
}

void TestShowPanel::cleanup()
{
    // Nothing is asked of a test's leftovers.
    if (m_window)
        m_window->endWithoutAsking();
    m_fixture.close();
    m_window = nullptr;
    m_show = nullptr;
}

QString TestShowPanel::names() const
{
    QString names;
    for (const NamedFigure &figure : m_show->document().show().figures())
        names += QString::fromStdString(figure.name);
    return names;
}

void TestShowPanel::addDesignerFigure(const NamedFigure &figure)
{
    m_fixture.form()->loadFigure(figure);
    key(Qt::Key_Insert);
}

void TestShowPanel::key(int key, Qt::KeyboardModifiers modifiers)
{
    m_show->list()->setFocus();
    QTest::keyClick(m_show->list(), Qt::Key(key), modifiers);
}

void TestShowPanel::selectOnly(int row)
{
    QAbstractItemModel *model = m_show->list()->model();
    m_show->list()->selectionModel()->select(
            model->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QAction *TestShowPanel::designerAction(const QKeySequence &key) const
{
    for (QAction *action : m_fixture.form()->pictureActions()) {
        if (action->shortcuts().contains(key))
            return action;
    }
    return nullptr;
}

QAction *TestShowPanel::panelAction(const QString &text) const
{
    for (QAction *action : m_show->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

void TestShowPanel::composesFromTheKeyboardWithUndo()
{
    addDesignerFigure(lettered("A"));
    addDesignerFigure(lettered("B"));
    addDesignerFigure(lettered("C"));
    QCOMPARE(names(), QString("ABC"));
    QVERIFY(m_window->isWindowModified());
    auto *total = m_show->findChild<QLabel *>("showTotal");
    QTRY_COMPARE(total->text(), QString("3 figures, 0:00.060 in all"));

    // C, selected as the last added, goes up; A goes down past B.
    key(Qt::Key_Up, Qt::AltModifier);
    QCOMPARE(names(), QString("ACB"));
    selectOnly(0);
    key(Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(names(), QString("CAB"));

    // The window's Undo names the show's step while the panel has the focus.
    QAction *designerUndo = designerAction(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QVERIFY(designerUndo);
    QCOMPARE(designerUndo->text(), QString("Undo Move A"));
    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(names(), QString("ACB"));
    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(names(), QString("ABC"));
    key(Qt::Key_Z, Qt::ShiftModifier | Qt::ControlModifier);
    QCOMPARE(names(), QString("ACB"));

    // Duplicate, remove, replace with the designer's figure.
    selectOnly(1);
    key(Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(names(), QString("ACCB"));
    key(Qt::Key_Delete);
    QCOMPARE(names(), QString("ACB"));
    m_fixture.form()->loadFigure(lettered("Z"));
    selectOnly(0);
    key(Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(names(), QString("ZCB"));
    QCOMPARE(designerUndo->text(), QString("Undo Replace A"));

    // In the designer, the same keys work the figure's history and leave the show alone.
    QLineEdit *frames = m_fixture.form()->Edit1;
    frames->setFocus();
    QCOMPARE(designerUndo->text(), QString("Undo Load figure"));
    QTest::keyClick(frames, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_fixture.form()->Nom->text(), QString("C"));
    QCOMPARE(names(), QString("ZCB"));

    // Back in the show: its own steps, the figure's loads were none of them.
    for (int step = 0; step < 5; ++step)
        key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(names(), QString("AB"));
    QCOMPARE(m_fixture.form()->Nom->text(), QString("C"));
}

void TestShowPanel::dropsAndPastesAreStepsToo()
{
    for (const char *name : { "A", "B", "C", "D" })
        addDesignerFigure(lettered(name));
    ShowModel *model = &m_show->document().model();

    // Rows dragged down are dropped before the row under the pointer.
    std::unique_ptr<QMimeData> dragged(
            model->mimeData({ model->index(0, 0), model->index(1, 3), model->index(0, 2) }));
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
    model->dropMimeData(&lines, Qt::CopyAction, 1, 0, {});
    QCOMPARE(names(), QString("CXYABDC"));

    // Files dropped anywhere go at the end, in the order given, as one step.
    QTemporaryDir dir;
    QFile first(dir.filePath("first.txt")), second(dir.filePath("second.ino"));
    QVERIFY(first.open(QIODevice::WriteOnly) && second.open(QIODevice::WriteOnly));
    first.write(showText({ lettered("P") }).c_str());
    second.write(("void loop() {\n" + showText({ lettered("Q"), lettered("R") }) + "}\n").c_str());
    first.close();
    second.close();
    QMimeData files;
    files.setUrls(
            { QUrl::fromLocalFile(first.fileName()), QUrl::fromLocalFile(second.fileName()) });
    model->dropMimeData(&files, Qt::CopyAction, 0, 0, {});
    QCOMPARE(names(), QString("CXYABDCPQR"));

    for (int step = 0; step < 4; ++step)
        key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(names(), QString("ABCD"));

    // Rows apart: moved down together, removed together, each undone whole.
    selectOnly(0);
    m_show->list()->selectionModel()->select(
            model->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    key(Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(names(), QString("BDAC"));
    key(Qt::Key_Delete);
    QCOMPARE(names(), QString("BD"));
    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(names(), QString("BDAC"));
    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(names(), QString("ABCD"));
}

void TestShowPanel::savesAndReopensByteForByte()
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
    QVERIFY(!m_window->isWindowModified());
    QCOMPARE(m_window->windowTitle(), QString("show.txt[*] \u2014 Pinelume"));
    addDesignerFigure(lettered("Star"));
    QVERIFY(m_window->isWindowModified());
    key(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!m_window->isWindowModified());
    const QByteArray saved = contentsOf(path);
    QCOMPARE(saved, QByteArray("SomeOne (3,5,7,8,8,8,8,8,8,200);     //Red\r\n"
                               "SomeOne (1,0,7,8,8,8,8,8,8,5);     //Star\r\n"));

    // Undone to the show as opened, then redone: the show is as saved again. Opening starts
    // the show's history afresh.
    key(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(m_window->isWindowModified());
    QCOMPARE(names(), QString("Red"));
    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(names(), QString("Red"));
    key(Qt::Key_Z, Qt::ShiftModifier | Qt::ControlModifier);
    QVERIFY(!m_window->isWindowModified());

    QVERIFY(m_show->openShow(path));
    key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(contentsOf(path), saved);
    QCOMPARE(QSettings().value("show/recent").toStringList().value(0),
             QFileInfo(path).absoluteFilePath());
}

void TestShowPanel::unsavedChangesAskBeforeClosing_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Cancel keeps the window and the show") << int(QMessageBox::Cancel) << false;
    QTest::newRow("Discard closes the window") << int(QMessageBox::Discard) << true;
}

void TestShowPanel::unsavedChangesAskBeforeClosing()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);

    addDesignerFigure(lettered("A"));
    QString asked;
    QTimer::singleShot(0, [&asked, answer] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            asked = box->text();
            box->button(QMessageBox::StandardButton(answer))->click();
        }
    });
    QCOMPARE(m_window->close(), closes);
    QVERIFY2(asked.contains("not saved"), qPrintable(asked));
    QCOMPARE(m_window->isVisible(), !closes);
    QCOMPARE(names(), QString("A"));
}

void TestShowPanel::playsTheFiguresInOrder()
{
    // The second plays nothing and is passed over.
    addDesignerFigure(lettered("A", 1, 3));
    addDesignerFigure(lettered("none", 0, 3));
    addDesignerFigure(lettered("B", 2, 2));
    auto *transport = m_fixture.form()->part<Transport>();
    QVERIFY(transport);
    // The rows the show plays, each once as it starts.
    std::vector<int> rows;
    connect(transport, &Transport::stateChanged, this, [&] {
        if (transport->row() >= 0 && (rows.empty() || rows.back() != transport->row()))
            rows.push_back(transport->row());
    });
    m_show->list()->clearSelection();
    key(Qt::Key_F5);
    QVERIFY(transport->isPlaying());
    QVERIFY(transport->playsList());
    QTRY_VERIFY_WITH_TIMEOUT(!transport->isPlaying(), 5000);
    QCOMPARE(rows, (std::vector<int> { 0, 2 }));

    // Escape stops the show where it is.
    rows.clear();
    addDesignerFigure(lettered("long", 1000, 500));
    m_show->list()->clearSelection();
    key(Qt::Key_F5);
    // Space pauses the figure playing and Right steps it, as in the designer.
    auto *figurePlayer = m_fixture.form()->part<FigurePlayer>();
    key(Qt::Key_Space);
    QVERIFY(figurePlayer->isPaused());
    QCOMPARE(transport->state(), Transport::State::Paused);
    const std::int64_t step = figurePlayer->stepInRound();
    key(Qt::Key_Right);
    QCOMPARE(figurePlayer->stepInRound(), step + 1);
    // Nothing is undone while the show plays, as in the designer.
    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(names(), QString("AnoneBlong"));
    key(Qt::Key_Escape);
    QVERIFY(!transport->isPlaying());
    QVERIFY(!figurePlayer->isPlaying());
}

void TestShowPanel::theTimelinePlaysFromTheMomentClicked()
{
    // 20 ms, then 40 ms: three quarters in is the second figure, 25 ms into it.
    addDesignerFigure(lettered("A", 1, 5));
    addDesignerFigure(lettered("B", 2, 5));
    auto *timeline = m_show->findChild<ShowTimeline *>();
    QVERIFY(timeline);
    auto *transport = m_fixture.form()->part<Transport>();
    const int x = int(0.75 * (timeline->width() - 1));
    const std::int64_t clicked = timeline->msAt(x);
    QVERIFY2(clicked > 40 && clicked <= 45, qPrintable(QString::number(clicked)));
    QTest::mouseClick(timeline, Qt::LeftButton, {}, QPoint(x, timeline->height() / 2));
    QVERIFY(transport->isPlaying());
    QCOMPARE(transport->row(), 1);
    QVERIFY(transport->positionMs() >= clicked);
    // Paused, a click moves the show there and it stays paused.
    transport->pause();
    QTest::mouseClick(timeline, Qt::LeftButton, {}, QPoint(x / 3, timeline->height() / 2));
    QCOMPARE(transport->state(), Transport::State::Paused);
    QCOMPARE(transport->row(), 0);
    QCOMPARE(transport->positionMs(), timeline->msAt(x / 3));
    transport->stop();
}

void TestShowPanel::rowsAreNamedForScreenReaders()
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
        QVERIFY2(star->text(QAccessible::Name).startsWith("Star"),
                 qPrintable(star->text(QAccessible::Name)));
        QVERIFY(cells->cellAt(1, column)->text(QAccessible::Name).startsWith("(no name)"));
    }
}

void TestShowPanel::keysReachThePartWithTheFocus_data()
{
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<bool>("inPanel");
    QTest::addColumn<QString>("action"); // the panel's, or empty for the designer's
    const QKeySequence open(Qt::CTRL | Qt::Key_O), loop(Qt::CTRL | Qt::Key_L);
    QTest::newRow("Ctrl+O in the list opens a show") << open << true << "&Open show\u2026";
    QTest::newRow("Ctrl+O in a field opens a figure") << open << false << QString();
    QTest::newRow("Ctrl+Shift+T in the list writes the show")
            << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T) << true << "&Write show to tree";
    QTest::newRow("Escape in the list stops the show")
            << QKeySequence(Qt::Key_Escape) << true << "&Stop";
    QTest::newRow("F5 in the list plays the show")
            << QKeySequence(Qt::Key_F5) << true << "&Play show";
    QTest::newRow("Ctrl+L in the list is the picture's Loop") << loop << true << QString();
    QTest::newRow("Ctrl+L in a field is the picture's Loop") << loop << false << QString();
}

// The designer's keys and the panel's never stand for two actions at once, whatever has the
// focus: the one of the part with the focus acts, alone.
void TestShowPanel::keysReachThePartWithTheFocus()
{
    QFETCH(QKeySequence, key);
    QFETCH(bool, inPanel);
    QFETCH(QString, action);

    QTest::failOnWarning(QRegularExpression("Ambiguous shortcut"));
    addDesignerFigure(lettered("A"));
    QAction *expected = action.isEmpty() ? designerAction(key) : panelAction(action);
    QVERIFY(expected);
    QList<QAction *> others;
    for (QAction *candidate : m_window->findChildren<QAction *>()) {
        if (candidate != expected && candidate->shortcuts().contains(key))
            others << candidate;
    }
    // Where a key goes, whether or not its action can act now (the tree's writes wait for a
    // connection): every action with the key takes part.
    expected->setEnabled(true);
    for (QAction *other : others)
        other->setEnabled(true);
    QSignalSpy triggered(expected, &QAction::triggered);
    QList<std::shared_ptr<QSignalSpy>> otherTriggers;
    for (QAction *other : others)
        otherTriggers << std::make_shared<QSignalSpy>(other, &QAction::triggered);

    const DialogCloser closer;
    QWidget *focus = inPanel ? static_cast<QWidget *>(m_show->list()) : m_fixture.form()->Edit1;
    focus->setFocus();
    QTest::keySequence(focus, key);
    QCOMPARE(triggered.size(), 1);
    for (const auto &other : otherTriggers)
        QCOMPARE(other->size(), 0);
    m_show->stop();
}

void TestShowPanel::theTitleNamesTheShow()
{
    QCOMPARE(m_window->windowTitle(), QString("Untitled show[*] \u2014 Pinelume"));
    QVERIFY(!m_window->isWindowModified());
    addDesignerFigure(lettered("A"));
    QVERIFY(m_window->isWindowModified());
    key(Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(!m_window->isWindowModified());
    // Hidden, an untitled show without changes leaves the program's name alone.
    key(Qt::Key_F9);
    QVERIFY(!m_show->isVisible());
    QCOMPARE(m_window->windowTitle(), QString("Pinelume"));
    QVERIFY(m_fixture.form()->window()->isAncestorOf(QApplication::focusWidget()));
}

// The window's size, the panel's place and the list's columns come back in the next window.
void TestShowPanel::theLayoutIsRemembered()
{
    auto *dock = m_window->findChild<QDockWidget *>();
    QVERIFY(dock);
    m_window->resize(m_window->width() + 37, m_window->height() + 23);
    m_window->addDockWidget(Qt::LeftDockWidgetArea, dock);
    m_show->list()->horizontalHeader()->resizeSection(ShowModel::NameColumn, 211);
    QTRY_COMPARE(m_window->dockWidgetArea(dock), Qt::LeftDockWidgetArea);
    const QSize size = m_window->size();
    cleanup();

    QVERIFY(m_fixture.open(true, true));
    m_window = qobject_cast<MainWindow *>(m_fixture.form()->topWindow());
    m_show = m_window->panel();
    dock = m_window->findChild<QDockWidget *>();
    QTRY_COMPARE(m_window->size(), size);
    QVERIFY(m_show->isVisible());
    QCOMPARE(m_window->dockWidgetArea(dock), Qt::LeftDockWidgetArea);
    QCOMPARE(m_show->list()->horizontalHeader()->sectionSize(ShowModel::NameColumn), 211);
}

QTEST_MAIN(TestShowPanel)
#include "tst_showpanel.moc"
