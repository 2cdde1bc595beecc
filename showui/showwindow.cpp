/*
 * Shows one ShowModel in a list, a timeline and a side panel, and edits, plays, saves and exports
 * it. Changes to the show go through m_edits, which is given the undo stack passed in, and the
 * views follow by signals. ShowPlayer plays the show and reports each row's start and the finish,
 * while a timer polls the position in between. Opening and writing run inside runGuarded() and set
 * a flag as their last step there, which tells the caller whether all went through.
 */
#include "showui/showwindow.h"

#include "animation/animationexport.h"
#include "display/figureplayer.h"
#include "document/figuredocument.h"
#include "figurefile/figurereader.h"
#include "files/animationexportjob.h"
#include "files/animationfiledialog.h"
#include "files/filesmessages.h"
#include "files/firmwarefiledialog.h"
#include "firmware/firmwaresketch.h"
#include "messages/guarded.h"
#include "model/pinelumeerror.h"
#include "show/showcapacity.h"
#include "show/showfile.h"
#include "showui/showedits.h"
#include "showui/showmodel.h"
#include "showui/showplayer.h"
#include "showui/showtimeline.h"
#include "treeui/treeconnection.h"
#include "undo/figureundo.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QStyle>
#include <QTableView>
#include <QUndoStack>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Few enough for one digit each in the menu, where 1 to 8 also serve as access keys.
constexpr int RecentShowCount = 8;
constexpr auto RecentKey = "show/recent";
// The position's readout and the timeline's line follow the play this often.
constexpr int PositionIntervalMs = 40;

QStringList recentShows()
{
    return QSettings().value(QLatin1StringView(RecentKey)).toStringList();
}

} // namespace

// The edits work on the model, so the model has to be made first. The undo stack and the figure
// player come in with the parts, while model, edits and show player are children of the window.
ShowWindow::ShowWindow(ShowWindowParts parts, QWidget *parent)
    : QMainWindow(parent)
    , m_parts(parts)
    , m_model(new ShowModel(this))
    , m_edits(new ShowEdits(*m_model, *m_parts.history.stack(), this))
    , m_player(new ShowPlayer(m_parts.player, m_parts.loop, this))
{
    setObjectName(QStringLiteral("showWindow"));
    // Closing only hides the window, so the object and its show are still there when it is shown
    // again.
    setAttribute(Qt::WA_DeleteOnClose, false);

    m_list = new QTableView;
    m_list->setObjectName(QStringLiteral("showList"));
    m_list->setAccessibleName(tr("Figures of the show"));
    m_list->setModel(m_model);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setDragEnabled(true);
    m_list->setAcceptDrops(true);
    m_list->setDropIndicatorShown(true);
    m_list->setDragDropMode(QAbstractItemView::DragDrop);
    m_list->setDefaultDropAction(Qt::MoveAction);
    // A drop goes in between rows and does not overwrite cells.
    m_list->setDragDropOverwriteMode(false);
    // Tab leaves the list for the next widget; it would step from cell to cell otherwise.
    m_list->setTabKeyNavigation(false);
    m_list->setWordWrap(false);
    // Select all is Ctrl+A; the corner would be a button without a name for screen readers.
    m_list->setCornerButtonEnabled(false);
    // Fixed sizes: measuring ten thousand rows' contents would stall the window.
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView *columns = m_list->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (int column = 0; column < ShowModel::ColumnCount; ++column) {
        // The wider of header and cells wins. With digits of 8 pixels, a number column has 88 for
        // its cells, enough for -2147483648, a slot column 24 and the name 144, while the header's
        // text gets 24 to spare.
        const int header = fontMetrics().horizontalAdvance(
                                   m_model->headerData(column, Qt::Horizontal).toString())
                           + 3 * digit;
        // Room for a number of 32 bits, a name of a few words, the LED of a step.
        int cells = 11 * digit;
        if (column == ShowModel::NameColumn)
            cells = 18 * digit;
        else if (column >= ShowModel::FirstSlotColumn && column < ShowModel::DelayColumn)
            cells = 3 * digit;
        columns->resizeSection(column, std::max(header, cells));
    }
    columns->setStretchLastSection(false);

    // The timeline reads the show by reference; the model given next only tells it when to read
    // again.
    m_timeline = new ShowTimeline(m_model->show());
    m_timeline->setModel(m_model);
    m_total = new QLabel;
    m_total->setObjectName(QStringLiteral("showTotal"));
    m_position = new QLabel;
    m_position->setObjectName(QStringLiteral("showPosition"));
    m_capacity = new QLabel;
    m_capacity->setObjectName(QStringLiteral("showCapacity"));
    m_capacity->setWordWrap(true);
    for (QLabel *label : { m_total, m_position, m_capacity })
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    auto *side = new QVBoxLayout;
    side->addWidget(m_total);
    side->addWidget(m_position);
    side->addSpacing(fontMetrics().height());
    side->addWidget(m_capacity);
    side->addStretch();
    auto *sidePanel = new QWidget;
    sidePanel->setAccessibleName(tr("The show's length and room"));
    sidePanel->setLayout(side);
    sidePanel->setFixedWidth(30 * digit);

    auto *top = new QHBoxLayout;
    top->addWidget(m_list, 1);
    top->addWidget(sidePanel);
    auto *layout = new QVBoxLayout;
    layout->addLayout(top, 1);
    layout->addWidget(m_timeline);
    auto *central = new QWidget;
    central->setAccessibleName(tr("Show"));
    central->setLayout(layout);
    setCentralWidget(central);

    // Has to come before the first showPlayState() below, which uses m_pauseAction and
    // m_stepActions.
    createActions();
    menuBar()->setAccessibleName(tr("Show menu"));
    // Screen readers name every part they show: the list's area, its headers.
    m_list->viewport()->setAccessibleName(tr("Figures of the show"));
    m_list->horizontalHeader()->setAccessibleName(tr("Columns"));
    m_list->verticalHeader()->setAccessibleName(tr("Rows"));

    // The model only asks for a move or a drop; the change is made through m_edits, where it can
    // be undone.
    connect(m_model, &ShowModel::moveRequested, this,
            [this](const std::vector<int> &rows, int before) {
                runGuarded([&] { m_edits->move(rows, before); });
            });
    connect(m_model, &ShowModel::dropRequested, this,
            [this](const QMimeData *data, int row) { runGuarded([&] { takeDrop(data, row); }); });
    connect(m_edits, &ShowEdits::rowsTouched, this, &ShowWindow::selectRows);
    connect(m_edits, &ShowEdits::stateChanged, this, &ShowWindow::showState);
    // Once per edit, however many signals it took the model: the room is counted over the
    // whole show.
    m_totalsTimer.setSingleShot(true);
    m_totalsTimer.setInterval(0);
    connect(&m_totalsTimer, &QTimer::timeout, this, &ShowWindow::showTotals);
    const auto totalsChanged = [this] { m_totalsTimer.start(); };
    connect(m_model, &QAbstractItemModel::rowsInserted, this, totalsChanged);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, totalsChanged);
    connect(m_edits, &ShowEdits::rowsTouched, this, totalsChanged);
    connect(m_model, &QAbstractItemModel::modelReset, this, totalsChanged);
    connect(m_list, &QAbstractItemView::activated, this, [this](const QModelIndex &index) {
        runGuarded([&] { loadIntoDesigner(index.row()); });
    });
    connect(m_timeline, &ShowTimeline::seekRequested, this,
            [this](std::int64_t ms) { runGuarded([&] { playFrom(ms); }); });
    // The readout follows at once instead of up to 40 ms later at the next tick.
    connect(m_player, &ShowPlayer::rowStarted, this, [this](int row) {
        m_model->setPlayingRow(row);
        m_list->scrollTo(m_model->index(row, 0));
        showPosition();
    });
    // Puts the timer, the marks and the menu text back. stop() does none of this itself, so it
    // relies on the player sending finished, as at the show's natural end.
    connect(m_player, &ShowPlayer::finished, this, [this] {
        m_positionTimer.stop();
        m_model->setPlayingRow(-1);
        m_timeline->setPosition(-1);
        showPosition();
        m_playAction->setText(tr("&Play show"));
    });
    connect(m_player, &ShowPlayer::rowStarted, this, &ShowWindow::showPlayState);
    connect(m_player, &ShowPlayer::finished, this, &ShowWindow::showPlayState);
    m_positionTimer.setInterval(PositionIntervalMs);
    connect(&m_positionTimer, &QTimer::timeout, this, &ShowWindow::showPosition);

    // The whole row in view beside the panel, where the screen has room.
    int rowWidth = m_list->verticalHeader()->sizeHint().width()
                   + m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    for (int column = 0; column < ShowModel::ColumnCount; ++column)
        rowWidth += columns->sectionSize(column);
    resize(rowWidth + sidePanel->width() + 4 * digit, 30 * fontMetrics().height());
    showState();
    showTotals();
    showPosition();
    showPlayState();
}

// Pause is enabled while a show plays, the steps only while it is paused. A disabled action leaves
// its key alone, so Space, Left and Right then reach the list or the timeline. The pause action
// calls this itself, since rowStarted and finished do not tell of a pause.
void ShowWindow::showPlayState()
{
    m_pauseAction->setEnabled(m_player->isPlaying());
    for (QAction *step : m_stepActions)
        step->setEnabled(m_player->isPlaying() && m_parts.player.isPaused());
}

// Stopped while the model, the timeline and the timers still exist, since the handlers of finished
// touch them.
ShowWindow::~ShowWindow()
{
    m_player->stop();
}

void ShowWindow::createActions()
{
    // The handler is copied into the closure, since the action runs it long after this function
    // has returned.
    const auto guarded = [this](auto handler) {
        return [this, handler] { runGuarded([this, handler] { handler(); }); };
    };
    const auto add = [&](QMenu *menu, const QString &text, const QKeySequence &key, auto handler) {
        QAction *action = menu->addAction(text, this, guarded(handler));
        action->setShortcut(key);
        // Only while this window is active, so that the same keys can mean something else in
        // another window.
        action->setShortcutContext(Qt::WindowShortcut);
        return action;
    };

    QMenu *file = menuBar()->addMenu(tr("&File"));
    add(file, tr("&Open show\u2026"), QKeySequence::Open, [this] { openClicked(); });
    addRecentMenu(file);
    add(file, tr("&Save"), QKeySequence::Save, [this] { save(); });
    add(file, tr("Save &as\u2026"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
        [this] { saveAs(); });
    file->addSeparator();
    add(file, tr("Export show &firmware\u2026"), QKeySequence(), [this] { exportFirmware(); });
    add(file, tr("Export show &animation\u2026"), QKeySequence(), [this] { exportAnimation(); });
    file->addSeparator();
    add(file, tr("&Close"), QKeySequence::Close, [this] { close(); });

    QMenu *edit = menuBar()->addMenu(tr("&Edit"));
    // Undo and redo act on the history passed in, whose stack m_edits also works with, so a step
    // made elsewhere on that stack can be undone from here.
    QAction *undo = edit->addAction(QString(), this, [this] { m_parts.history.undo(); });
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QAction *redo = edit->addAction(QString(), this, [this] { m_parts.history.redo(); });
    redo->setShortcuts(
            { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y) });
    m_parts.history.nameActions(undo, redo);
    edit->addSeparator();
    add(edit, tr("Cu&t"), QKeySequence::Cut, [this] { cutFigures(); });
    add(edit, tr("&Copy"), QKeySequence::Copy, [this] { copyFigures(); });
    add(edit, tr("&Paste"), QKeySequence::Paste, [this] { pasteFigures(); });
    edit->addSeparator();
    add(edit, tr("&Add the designer's figure"), QKeySequence(Qt::Key_Insert),
        [this] { addFigure(); });
    add(edit, tr("&Replace with the designer's figure"), QKeySequence(Qt::CTRL | Qt::Key_R),
        [this] { replaceFigure(); });
    add(edit, tr("D&uplicate"), QKeySequence(Qt::CTRL | Qt::Key_D), [this] { duplicateFigures(); });
    add(edit, tr("Re&move"), QKeySequence(Qt::Key_Delete), [this] { removeFigures(tr("Remove")); });
    add(edit, tr("Move u&p"), QKeySequence(Qt::ALT | Qt::Key_Up), [this] { moveBy(-1); });
    add(edit, tr("Move do&wn"), QKeySequence(Qt::ALT | Qt::Key_Down), [this] { moveBy(1); });
    edit->addSeparator();
    add(edit, tr("Select a&ll"), QKeySequence::SelectAll, [this] { m_list->selectAll(); });

    QMenu *play = menuBar()->addMenu(tr("&Play"));
    // One action both plays and stops, so its text is changed in playFrom() and when the player
    // finishes; Escape only stops.
    m_playAction = add(play, tr("&Play show"), QKeySequence(Qt::Key_F5), [this] { togglePlay(); });
    add(play, tr("&Stop"), QKeySequence(Qt::Key_Escape), [this] { stop(); });
    // As in the designer: only while a show plays, so that the list keeps its keys otherwise.
    m_pauseAction = add(play, tr("P&ause"), QKeySequence(Qt::Key_Space), [this] {
        if (m_parts.player.isPaused())
            m_parts.player.resume();
        else
            m_parts.player.pause();
        showPlayState();
    });
    m_stepActions = {
        add(play, tr("Step &forward"), QKeySequence(Qt::Key_Right),
            [this] { m_parts.player.stepForward(); }),
        add(play, tr("Step &back"), QKeySequence(Qt::Key_Left),
            [this] { m_parts.player.stepBack(); }),
    };
    // The same action the show player was given, so both go by one state; it may be null.
    if (m_parts.loop)
        play->addAction(m_parts.loop);

    QMenu *tree = menuBar()->addMenu(tr("&Tree"));
    add(tree, tr("&Write show to tree"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T),
        [this] { writeToTree(); });
}

void ShowWindow::addRecentMenu(QMenu *file)
{
    m_recentMenu = file->addMenu(tr("Open &recent"));
    m_recentMenu->setObjectName(QStringLiteral("recentShows"));
    // Built anew each time it opens, so it shows what the settings hold then.
    connect(m_recentMenu, &QMenu::aboutToShow, this, [this] {
        m_recentMenu->clear();
        const QStringList paths = recentShows();
        for (int i = 0; i < paths.size(); ++i) {
            const QString path = paths[i];
            m_recentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(path), this,
                                    [this, path] { runGuarded([&] { openRecent(path); }); });
        }
        if (paths.isEmpty())
            m_recentMenu->addAction(tr("No recent shows"))->setEnabled(false);
    });
}

std::vector<int> ShowWindow::selectedRows() const
{
    std::vector<int> rows;
    for (const QModelIndex &index : m_list->selectionModel()->selectedRows())
        rows.push_back(index.row());
    // The selection model gives rows in no fixed order. Callers take front() as the topmost and
    // back() as the lowest row, and copied figures keep the list's order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void ShowWindow::selectRows(int first, int count)
{
    QItemSelectionModel *selection = m_list->selectionModel();
    // With no rows to select, the row at first only becomes the current one, so that the arrow
    // keys go on from there. first may equal the row count, past the last row, and then no row is
    // made current.
    if (count <= 0) {
        selection->clearSelection();
        if (first >= 0 && first < m_model->rowCount())
            selection->setCurrentIndex(m_model->index(first, 0), QItemSelectionModel::NoUpdate);
        return;
    }
    // Whole rows, both ends included: first 3 and count 2 give rows 3 and 4. These rows must exist
    // already, so the model has to be changed before this is called.
    const QItemSelection rows(m_model->index(first, 0),
                              m_model->index(first + count - 1, ShowModel::ColumnCount - 1));
    selection->select(rows, QItemSelectionModel::ClearAndSelect);
    // NoUpdate moves the current row without touching the selection just made.
    selection->setCurrentIndex(m_model->index(first, 0), QItemSelectionModel::NoUpdate);
    m_list->scrollTo(m_model->index(first, 0));
}

void ShowWindow::addFigure()
{
    const std::vector<int> rows = selectedRows();
    // After the lowest selected row: rows 2 and 5 give 6. With none selected, at the end.
    const int row = rows.empty() ? m_model->rowCount() : rows.back() + 1;
    m_edits->insert(row, { m_parts.document.namedFigure() }, tr("Add"));
}

void ShowWindow::replaceFigure()
{
    const std::vector<int> rows = selectedRows();
    if (rows.size() != 1)
        return;
    m_edits->replace(rows.front(), m_parts.document.namedFigure());
}

void ShowWindow::removeFigures(const QString &verb)
{
    m_edits->remove(selectedRows(), verb);
}

void ShowWindow::duplicateFigures()
{
    const std::vector<int> rows = selectedRows();
    // Copies go in as one block after the lowest selected row: rows 1 and 3 are doubled at 4 and
    // 5.
    if (!rows.empty())
        m_edits->insert(rows.back() + 1, selectedFigures(), tr("Duplicate"));
}

std::vector<NamedFigure> ShowWindow::selectedFigures() const
{
    std::vector<NamedFigure> figures;
    for (const int row : selectedRows())
        figures.push_back(m_model->show().at(row));
    return figures;
}

// The target is the row to go before, counted as the list stands before the move. Rows 2 and 3 go
// up with target 1 and down with target 5, past row 4. Rows apart from each other share one
// target; at the list's edge nothing happens.
void ShowWindow::moveBy(int offset)
{
    const std::vector<int> rows = selectedRows();
    if (rows.empty())
        return;
    if (offset < 0 && rows.front() > 0)
        m_edits->move(rows, rows.front() - 1);
    else if (offset > 0 && rows.back() + 1 < m_model->rowCount())
        m_edits->move(rows, rows.back() + 2);
}

void ShowWindow::copyFigures()
{
    const std::vector<NamedFigure> figures = selectedFigures();
    // An empty selection leaves the clipboard as it was.
    if (!figures.empty())
        QApplication::clipboard()->setText(QString::fromStdString(showText(figures)));
}

void ShowWindow::cutFigures()
{
    // Copied first, since the removal takes the selected rows away.
    copyFigures();
    removeFigures(tr("Cut"));
}

void ShowWindow::pasteFigures()
{
    const QString text = QApplication::clipboard()->text();
    // Read whole before the insert, so text on which the reader throws leaves the show as it was.
    const std::vector<NamedFigure> figures
            = ReadFigureText(text.toStdString(), tr("The clipboard").toStdString());
    const std::vector<int> rows = selectedRows();
    m_edits->insert(rows.empty() ? m_model->rowCount() : rows.back() + 1, figures, tr("Paste"));
}

// Files, each read whole before any goes in, or figure lines as text.
void ShowWindow::takeDrop(const QMimeData *data, int row)
{
    std::vector<NamedFigure> figures;
    // Asked first: a drag of files often carries their paths as text too, which would be read as
    // figure lines.
    if (data->hasUrls()) {
        for (const QUrl &url : data->urls()) {
            // One address that is not a local file refuses the whole drop, even after others were
            // read, since nothing has been inserted yet.
            if (!url.isLocalFile()) {
                throw PinelumeError(PinelumeError::Kind::Read,
                                    Message::of<FilesMessage::OnlyLocalFiles>(
                                            url.toDisplayString().toStdString()));
            }
            // encodeName() gives the path in the bytes the file system expects, where
            // toStdString() on the path itself would give UTF-8.
            const std::vector<NamedFigure> read
                    = readShowFile(QFile::encodeName(url.toLocalFile()).toStdString());
            figures.insert(figures.end(), read.begin(), read.end());
        }
        // Files go at the end, in order.
        row = m_model->rowCount();
    } else if (data->hasText()) {
        figures = ReadFigureText(data->text().toStdString(), tr("The dropped text").toStdString());
    }
    m_edits->insert(row, figures, tr("Drop"));
}

void ShowWindow::loadIntoDesigner(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    m_parts.document.load(m_model->show().at(row));
}

// True means the caller may go on and drop the changes. Choosing Save gives back the save's own
// result, so a cancelled file dialog or a failed write also holds back the closing or opening.
bool ShowWindow::confirmDiscard()
{
    if (!m_edits->isModified())
        return true;
    const QMessageBox::StandardButton answer = QMessageBox::warning(
            this, tr("Unsaved show"),
            tr("The show %1 has changes that are not saved.")
                    .arg(m_edits->path().isEmpty() ? tr("(untitled)")
                                                   : QFileInfo(m_edits->path()).fileName()),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Save)
        return save();
    return answer == QMessageBox::Discard;
}

void ShowWindow::closeEvent(QCloseEvent *event)
{
    // Asked before the play is stopped, so a cancelled close leaves it running.
    if (!confirmDiscard()) {
        event->ignore();
        return;
    }
    m_player->stop();
    QMainWindow::closeEvent(event);
}

bool ShowWindow::openShow(const QString &path)
{
    if (!confirmDiscard())
        return false;
    bool opened = false;
    runGuarded([&] {
        // Read before anything changes: if it throws, the old show stays, still playing, and
        // opened stays false.
        const std::vector<NamedFigure> figures
                = readShowFile(QFile::encodeName(path).toStdString());
        m_player->stop();
        // Absolute, so the path still holds if the working directory changes, and one file is not
        // listed twice as a relative and a full path.
        m_edits->open(QFileInfo(path).absoluteFilePath(), figures);
        rememberRecent(QFileInfo(path).absoluteFilePath());
        opened = true;
    });
    if (opened && m_model->rowCount() > 0)
        selectRows(0, 1);
    m_list->setFocus();
    return opened;
}

void ShowWindow::openClicked()
{
    const QString path = QFileDialog::getOpenFileName(
            this, tr("Open show"), QFileInfo(m_edits->path()).path(),
            tr("Figure files (*.txt *.ino *.c *.cpp *.h);;All files (*)"));
    if (!path.isEmpty())
        openShow(path);
}

void ShowWindow::openRecent(const QString &path)
{
    openShow(path);
}

bool ShowWindow::save()
{
    if (m_edits->path().isEmpty())
        return saveAs();
    return writeTo(m_edits->path());
}

bool ShowWindow::saveAs()
{
    QString path = QFileDialog::getSaveFileName(this, tr("Save show"), m_edits->path(),
                                                tr("Shows (*.txt);;All files (*)"));
    if (path.isEmpty())
        return false;
    // A name without a suffix gets one: show becomes show.txt, while show.ino stays.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".txt");
    return writeTo(path);
}

bool ShowWindow::writeTo(const QString &path)
{
    // Becomes true after the file is written and marked as saved. A write that throws leaves it
    // false and the show marked as changed, and confirmDiscard() then keeps the show.
    bool written = false;
    runGuarded([&] {
        writeShowFile(QFile::encodeName(path).toStdString(), m_model->show().figures());
        const QString absolute = QFileInfo(path).absoluteFilePath();
        m_edits->markSaved(absolute);
        rememberRecent(absolute);
        written = true;
    });
    return written;
}

void ShowWindow::rememberRecent(const QString &path)
{
    QStringList paths = recentShows();
    // A path already listed moves to the front: A, B, C with B gives B, A, C. A ninth path pushes
    // out the last.
    paths.removeAll(path);
    paths.prepend(path);
    while (paths.size() > RecentShowCount)
        paths.removeLast();
    QSettings().setValue(QLatin1StringView(RecentKey), paths);
}

void ShowWindow::playFrom(std::int64_t ms)
{
    if (m_model->show().totalMs() <= 0)
        return;
    m_player->play(m_model->show(), ms);
    // If the player has not started, the tree, the menu text and the timer are left as they were.
    if (!m_player->isPlaying())
        return;
    // The tree plays along from a figure's start: it has no way to start inside one.
    const Show &show = m_model->show();
    const int row = show.rowAt(ms);
    // With figures starting at 0 and 5000 ms, a play from 5000 sends row 1 and the rest to the
    // tree, while one from 6200 sends it nothing.
    if (m_parts.tree && show.startMs(row) == ms) {
        const std::vector<FigureState> all = show.states();
        m_parts.tree->playLive(std::vector(all.begin() + row, all.end()));
    }
    m_playAction->setText(tr("&Stop show"));
    m_positionTimer.start();
}

void ShowWindow::togglePlay()
{
    if (m_player->isPlaying()) {
        stop();
        return;
    }
    // Several selected rows count as none, so the show then plays from 0.
    const std::vector<int> rows = selectedRows();
    // From the first selected figure, or from the start.
    playFrom(rows.size() == 1 ? m_model->show().startMs(rows.front()) : 0);
}

void ShowWindow::stop()
{
    // The player and the tree play on their own, so each is stopped.
    m_player->stop();
    if (m_parts.tree)
        m_parts.tree->stopLive();
}

// Runs on each tick of m_positionTimer, about 25 times a second, and when a row starts or the play
// ends. One reading feeds both the timeline and the label, so they agree.
void ShowWindow::showPosition()
{
    const Show &show = m_model->show();
    const std::int64_t position = m_player->isPlaying() ? m_player->positionMs() : -1;
    m_timeline->setPosition(position);
    m_position->setText(position < 0 ? tr("Not playing")
                                     : tr("Playing: %1 of %2")
                                               .arg(ShowModel::timeText(position),
                                                    ShowModel::timeText(show.totalMs())));
}

// A show too large for the tree is refused by the link, with its size, before anything is sent.
void ShowWindow::writeToTree()
{
    if (!m_parts.tree || m_model->rowCount() == 0)
        return;
    m_parts.tree->writeShow(m_model->show().states());
}

void ShowWindow::exportFirmware()
{
    const QString name = m_edits->path().isEmpty() ? tr("show")
                                                   : QFileInfo(m_edits->path()).completeBaseName();
    const QString path = askFirmwarePath(this, name);
    // An empty path means there is nothing to write to. The :: below is needed, as the plain name
    // would be this member function.
    if (!path.isEmpty())
        ::exportFirmware(m_model->show().figures(), QFile::encodeName(path).toStdString());
}

// A long show takes seconds, so the export runs off the GUI thread, on a copy of the show.
void ShowWindow::exportAnimation()
{
    const QString path = askAnimationPath(this);
    if (path.isEmpty())
        return;
    const std::vector<FigureState> figures = m_model->show().states();
    runAnimationExport(this, path,
                       [figures](const QImage &picture, const std::string &file,
                                 const FrameProgress::Report &report) {
                           return exportShowAnimation(figures, picture, file, report);
                       });
}

void ShowWindow::showState()
{
    const QString name = m_edits->path().isEmpty() ? tr("Untitled show")
                                                   : QFileInfo(m_edits->path()).fileName();
    // Qt puts its mark for unsaved changes in the place of [*] while the window is set as
    // modified, and leaves it out otherwise.
    setWindowTitle(tr("%1[*] \u2014 Pinelume show").arg(name));
    setWindowModified(m_edits->isModified());
}

// Counts over the whole show, so edits reach it through m_totalsTimer, while the constructor calls
// it once directly.
void ShowWindow::showTotals()
{
    const Show &show = m_model->show();
    const QString total = ShowModel::timeText(show.totalMs());
    m_total->setText(show.size() == 1 ? tr("1 figure, %1 in all").arg(total)
                                      : tr("%1 figures, %2 in all").arg(show.size()).arg(total));
    const ShowCapacity capacity = showCapacity(show.figures());
    const QLocale locale;
    const auto bytes = [&](std::size_t count) { return locale.toString(qulonglong(count)); };
    const QString plays = capacity.figuresThatPlay == 1
                                  ? tr("1 figure that plays")
                                  : tr("%1 figures that play").arg(bytes(capacity.figuresThatPlay));
    QString tree = tr("Tree: %1 of %2 bytes (%3)")
                           .arg(bytes(capacity.treeBytes), bytes(capacity.treeCapacity), plays);
    // The counts are unsigned, so the excess is taken only when the tree is too small; 100 - 200
    // would wrap round to a huge number.
    if (!capacity.fitsTree())
        tree += QLatin1Char('\n')
                + tr("%1 bytes too many for the tree")
                          .arg(bytes(capacity.treeBytes - capacity.treeCapacity));
    QString firmware
            = tr("Exported program: at least %1 of %2 bytes")
                      .arg(bytes(capacity.firmwareBytes), bytes(capacity.firmwareCapacity));
    if (!capacity.fitsFirmware())
        firmware += QLatin1Char('\n')
                    + tr("%1 bytes too many for the board")
                              .arg(bytes(capacity.firmwareBytes - capacity.firmwareCapacity));
    m_capacity->setText(tree + QStringLiteral("\n\n") + firmware);
}
