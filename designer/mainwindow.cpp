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
#include <QUndoGroup>
#include <QUndoStack>

namespace {

constexpr auto GeometryKey = "window/geometry";
constexpr auto StateKey = "window/state";
constexpr auto ColumnsKey = "show/columns";

// Room left for the window manager's frame while it is not known yet.
constexpr QMargins AssumedFrame(8, 32, 8, 8);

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
    const int designerWidth = m_designer->width();
    const int separator = style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent, nullptr, this);
    m_dock->setVisible(shown);
    if (shown) {
        if (!m_dock->isFloating() && !isMaximized() && !isFullScreen()) {
            resize(designerWidth + separator + m_panel->fullWidth(), height());
            fitOnScreen();
            resizeDocks({ m_dock }, { width() - designerWidth - separator }, Qt::Horizontal);
        }
        m_dock->raise();
        m_panel->setFocus();
    } else if (!m_dock->isFloating() && !isMaximized() && !isFullScreen()) {
        resize(designerWidth, height());
        m_designer->setFocus();
    }
}

// Within the screen's free area, its frame too, moved there where it stands over an edge.
void MainWindow::fitOnScreen()
{
    const QRect screen = this->screen()->availableGeometry();
    QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (frame.isNull())
        frame = AssumedFrame;
    const QRect room = screen.marginsRemoved(frame);
    resize(std::min(width(), room.width()), std::min(height(), room.height()));
    QPoint place = pos() + QPoint(frame.left(), frame.top());
    place.setX(std::clamp(place.x(), room.left(), room.right() + 1 - width()));
    place.setY(std::clamp(place.y(), room.top(), room.bottom() + 1 - height()));
    move(place - QPoint(frame.left(), frame.top()));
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
