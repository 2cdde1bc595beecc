#include "designer/mainwindow.h"

#include "controls/picturemenu.h"
#include "designer/tree.h"
#include "showdocument/showdocument.h"
#include "showui/showpanel.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QScreen>
#include <QSessionManager>
#include <QSettings>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QUndoGroup>
#include <QUndoStack>

namespace {

constexpr auto GeometryKey = "window/geometry";
constexpr auto StateKey = "window/state";
constexpr auto ColumnsKey = "show/columns";

// Room left for the window manager's frame while it is not known yet; it is looked for this
// often, as many times, after the window shows (none comes where no window manager runs).
constexpr QMargins AssumedFrame(8, 32, 8, 8);
constexpr int FrameWaitMs = 50;
constexpr int FrameWaits = 40;

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_show(new ShowDocument(this))
    , m_designer(new TForm1)
    , m_dock(new QDockWidget(tr("Show"), this))
{
    setObjectName(QStringLiteral("mainWindow"));
    // Where the designer alone would stand.
    const QPoint place = m_designer->pos();
    setCentralWidget(m_designer);
    move(place);
    // Screen readers name it apart from the panel beside it.
    m_designer->setAccessibleName(tr("Figure designer"));
    // Its layout is fixed: a panel beside it takes the rest of the window, never part of it.
    m_designer->setMinimumSize(m_designer->size());
    m_designer->history()->addStack(m_show->undoStack());

    m_dock->setObjectName(QStringLiteral("showDock"));
    m_dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    // Screen readers name the buttons of its title bar, which show only a glyph.
    for (QAbstractButton *button : m_dock->findChildren<QAbstractButton *>()) {
        if (button->objectName() == QStringLiteral("qt_dockwidget_floatbutton"))
            button->setAccessibleName(tr("Float the show panel"));
        else if (button->objectName() == QStringLiteral("qt_dockwidget_closebutton"))
            button->setAccessibleName(tr("Hide the show panel"));
    }
    m_panel = new ShowPanel(*m_show, m_designer->showPanelParts());
    m_dock->setWidget(m_panel);
    addDockWidget(Qt::RightDockWidgetArea, m_dock);
    m_dock->hide();

    m_panelAction = m_designer->pictureMenu().addAction(
            tr("Show panel"), QKeySequence(Qt::Key_F9),
            [this] { setPanelShown(m_panelAction->isChecked()); });
    m_panelAction->setCheckable(true);
    // Its key hides the panel from inside it too.
    m_panelAction->setShortcutContext(Qt::WindowShortcut);
    // The panel's own close button, when it floats, hides it as well.
    connect(m_dock->toggleViewAction(), &QAction::toggled, m_panelAction, &QAction::setChecked);

    connect(m_show, &ShowDocument::stateChanged, this, &MainWindow::showTitle);
    connect(m_dock->toggleViewAction(), &QAction::toggled, this, &MainWindow::showTitle);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { followFocus(now); });
    connect(qApp, &QGuiApplication::commitDataRequest, this, &MainWindow::commitData);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &MainWindow::windUp);

    resize(m_designer->size());
    restoreLayout();
    showTitle();
}

MainWindow::~MainWindow()
{
    windUp();
    // The panel uses the designer's player and tree, the designer the document's history.
    delete m_dock;
    delete m_designer;
}

void MainWindow::openFigureFile(const QString &path)
{
    m_designer->openFigureFile(path);
}

void MainWindow::openShowFile(const QString &path)
{
    setPanelShown(true);
    m_panel->openShow(path);
    m_panel->list()->setFocus();
}

void MainWindow::setPanelShown(bool shown)
{
    if (shown == !m_dock->isHidden()) {
        if (shown)
            m_panel->setFocus();
        return;
    }
    // The designer keeps its width: the window grows or shrinks by the panel's.
    const bool docked = !m_dock->isFloating() && !isMaximized() && !isFullScreen();
    m_dock->setVisible(shown);
    if (shown) {
        if (docked) {
            m_wanted = QSize(m_designer->minimumWidth() + separator() + m_panel->fullWidth(),
                             height());
            fitOnScreen(FrameWaits);
        }
        m_dock->raise();
        m_panel->setFocus();
    } else {
        if (docked)
            resize(m_designer->minimumWidth(), height());
        m_designer->setFocus();
    }
}

int MainWindow::separator() const
{
    return style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, this);
}

// As wide as the panel asks, within the screen's free area, its frame too, and moved there
// where it stands over an edge. A window just shown has no frame yet: it is fitted again once
// the window manager framed it.
void MainWindow::fitOnScreen(int waitsLeft)
{
    QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const bool framed = !frame.isNull();
    if (!framed)
        frame = AssumedFrame;
    const QRect room = screen()->availableGeometry().marginsRemoved(frame);
    resize(std::min(m_wanted.width(), room.width()), std::min(m_wanted.height(), room.height()));
    // pos() is the frame's place, geometry() the client area's.
    QPoint place = geometry().topLeft();
    place.setX(std::clamp(place.x(), room.left(), room.right() + 1 - width()));
    place.setY(std::clamp(place.y(), room.top(), room.bottom() + 1 - height()));
    move(pos() + place - geometry().topLeft());
    resizeDocks({ m_dock }, { width() - m_designer->minimumWidth() - separator() }, Qt::Horizontal);
    if (!framed && isVisible() && waitsLeft > 0)
        QTimer::singleShot(FrameWaitMs, this, [this, waitsLeft] { fitOnScreen(waitsLeft - 1); });
}

void MainWindow::followFocus(QWidget *now)
{
    // Dialogs and menus leave the history as it was.
    if (!now || (now->window() != this && now->window() != m_dock))
        return;
    QUndoGroup *history = m_designer->history();
    // The figure's history is the group's first, the designer's own.
    history->setActiveStack(m_panel->isAncestorOf(now) ? m_show->undoStack()
                                                       : history->stacks().constFirst());
}

void MainWindow::showTitle()
{
    const bool named = !m_dock->isHidden() || m_show->isModified() || !m_show->path().isEmpty();
    setWindowTitle(named ? tr("%1[*] \u2014 Pinelume").arg(m_show->displayName())
                         : QStringLiteral("Pinelume"));
    setWindowModified(m_show->isModified());
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The show's unsaved changes go with the program: the user says first.
    if (m_asking && !m_panel->confirmDiscard()) {
        event->ignore();
        return;
    }
    windUp();
    QMainWindow::closeEvent(event);
}

void MainWindow::commitData(QSessionManager &manager)
{
    if (m_show->isModified() && manager.allowsInteraction()) {
        const bool mayEnd = m_panel->confirmDiscard();
        manager.release();
        if (!mayEnd) {
            manager.cancel();
            return;
        }
    }
    // Asked once: the window's close at the session's end asks nothing more.
    endWithoutAsking();
}

void MainWindow::windUp()
{
    m_panel->stop();
    m_designer->stopPlayback();
    saveLayout();
}

void MainWindow::restoreLayout()
{
    const QSettings settings;
    restoreGeometry(settings.value(QLatin1StringView(GeometryKey)).toByteArray());
    restoreState(settings.value(QLatin1StringView(StateKey)).toByteArray());
    m_panel->restoreColumnState(settings.value(QLatin1StringView(ColumnsKey)).toByteArray());
}

void MainWindow::saveLayout() const
{
    QSettings settings;
    settings.setValue(QLatin1StringView(GeometryKey), saveGeometry());
    settings.setValue(QLatin1StringView(StateKey), saveState());
    settings.setValue(QLatin1StringView(ColumnsKey), m_panel->columnState());
}
