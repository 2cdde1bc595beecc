/*
 * Puts the designer window together and carries out its buttons' work. The constructor creates the
 * controls, binds the fields to the document, and then adds playback, undo, the picture's menu and
 * the tree connection, in an order where a part comes after those it is given. Clicks reach the
 * handlers through runGuarded(); the handlers change the document or start the transport, and the
 * document's signals bring the fields and Test's tool tip up to date. MainWindow uses the same
 * object as its central widget and borrows its parts for the show panel.
 */
#include "designer/tree.h"

#include "controls/eagerbutton.h"
#include "controls/picturebox.h"
#include "controls/picturemenu.h"
#include "designer/accessibility.h"
#include "designer/designerwindow.h"
#include "designer/fieldbinding.h"
#include "designer/ledtogglebuttons.h"
#include "designer/mainwindow.h"
#include "display/figureplayer.h"
#include "display/lamplayer.h"
#include "figurefile/figurefile.h"
#include "files/figureactions.h"
#include "messages/guarded.h"
#include "messages/playdurationwords.h"
#include "model/playduration.h"
#include "model/playschedule.h"
#include "playback/playbackcontrols.h"
#include "playback/playbackinputguard.h"
#include "showui/showpanel.h"
#include "transport/transport.h"
#include "treeui/treeconnection.h"
#include "undo/figureundo.h"
#include "undo/undokeys.h"

#include <QAction>
#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QUndoGroup>

namespace {

// Where the controls would be at 96 dots per inch; every size here is in pixels.
constexpr QSize ClientSize(640, 484);
constexpr QPoint WindowPosition(422, 250);
// The lamp layer's right and bottom edges: a smaller client area scrolls.
constexpr QSize ScrolledSize(632, 472);

} // namespace

std::unique_ptr<QWidget> newDesignerWindow()
{
    return std::make_unique<TForm1>();
}

std::unique_ptr<QWidget> newMainWindow()
{
    return std::make_unique<MainWindow>();
}

TForm1::TForm1(QWidget *parent)
    : QScrollArea(parent)
    , m_document(new FigureDocument(this))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Pinelume"));
    setFont(formFont());
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setBackgroundRole(QPalette::Button);

    // It needs no parent here, as setWidget() takes ownership. Being resizable with a minimum
    // size, it fills a larger viewport and scrolls in a smaller one.
    auto *client = new QWidget;
    client->setMinimumSize(ScrolledSize);
    client->setBackgroundRole(QPalette::Button);
    setWidget(client);
    setWidgetResizable(true);
    m_controls = createFormControls(client);
    // The bindings are not kept in a member: each is a child of its edit and is deleted with it.
    for (int field = 0; field < FigureDocument::FieldCount; ++field)
        new FieldBinding(m_controls.fields[std::size_t(field)], *m_document, field);
    // Comes before Accessibility::apply(), which is given the preview that the toggles own.
    m_toggles = new LedToggleButtons(m_controls.toggles, *m_controls.PaintBox1, *m_document, this);
    Accessibility::apply(m_controls, *m_toggles->preview(), *this);

    m_player = new FigurePlayer(*m_controls.PaintBox1, this);
    m_transport = new Transport(*m_player, this);
    m_inputGuard = new PlaybackInputGuard(
            this, [this] { stopPlayback(); }, this);
    // TestClick() installs the guard; the end of playing takes it away again.
    connect(m_player, &FigurePlayer::finished, m_inputGuard, &PlaybackInputGuard::remove);
    bindHandlers();
    m_undo = new FigureUndo({ m_document, m_toggles->preview(), m_controls.toggles,
                              m_controls.PaintBox1, m_controls.Tree },
                            this);
    // The figure's stack must be added first: MainWindow::followFocus() takes the group's first
    // stack for the figure's and adds the show's after it. Adding a stack does not make it active,
    // and without an active one undo and redo would do nothing, hence the call to
    // setActiveStack().
    m_history = new QUndoGroup(this);
    m_history->addStack(m_undo->stack());
    m_history->setActiveStack(m_undo->stack());

    m_menu = new PictureMenu(this, m_controls.Tree);
    m_figureActions = new FigureActions(*m_document, *m_menu, this);
    m_figureActions->takeDropsOn(client);
    // Needs the menu, the history and the finished controls, and must run before showPanelParts()
    // hands out the two actions.
    createUndoActions();
    m_playback = new PlaybackControls(*m_transport, *m_player, *m_inputGuard, *m_controls.PaintBox1,
                                      *m_menu, this);
    m_tree = new TreeConnection(*m_document, *m_menu, this);
    m_tree->follow(*m_transport);
    m_controls.PaintBox1->setTreeLabel(m_tree->label());
    connect(m_tree, &TreeConnection::labelChanged, m_controls.PaintBox1, &LampLayer::setTreeLabel);
    showPlayDuration();
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &TForm1::forgetHiddenLamps);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TForm1::forgetHiddenLamps);

    // This is 8 pixels wider and 12 higher than the client's minimum of 632 by 472, so the window
    // opens without scroll bars.
    resize(ClientSize);
    // MainWindow reads this position and places itself there, so it matters even when the designer
    // is not a window of its own.
    move(WindowPosition);
    QLineEdit *Edit1 = m_controls.fields[FigureDocument::FrameCountField];
    // The window is not shown yet; Qt remembers the focus for when it is. With the text selected,
    // the first digit typed replaces the 0.
    Edit1->setFocus();
    Edit1->selectAll();
}

TForm1::~TForm1()
{
    // The guard is a child object, deleted only after this body, so it can still be reached here.
    m_inputGuard->remove();
}

void TForm1::bindHandlers()
{
    // The `auto` parameters let one lambda serve senders and signals of different classes. The
    // handlers take no arguments, so the `checked` value of clicked() is dropped.
    const auto bind = [this](auto *sender, auto signal, void (TForm1::*handler)()) {
        connect(sender, signal, this,
                [this, handler] { runGuarded([this, handler] { (this->*handler)(); }); });
    };
    bind(m_controls.Tree, &PictureBox::clicked, &TForm1::TreeClick);
    bind(m_controls.Save, &QPushButton::clicked, &TForm1::SaveClick);
    bind(m_controls.Test, &EagerButton::activated, &TForm1::TestClick);
    bind(m_controls.Button1, &QPushButton::clicked, &TForm1::Button1Click);
    connect(m_document, &FigureDocument::changed, this, &TForm1::showPlayDuration);
}

void TForm1::Button1Click()
{
    m_document->reset();
}

void TForm1::TreeClick()
{
    // Kept until the method returns, so the line, the cleared lamps and the cleared timing fall
    // within one step.
    const FigureDocument::Step step(*m_document, tr("Click on the picture"));
    // The point is the viewport's size, so it changes with the window: at the starting size of 640
    // by 484 it is (640, 484).
    m_controls.Tree->lineTo(QPoint(viewport()->width(), viewport()->height()));
    m_controls.PaintBox1->clearLamps();
    // The fields show what Test plays and Save writes.
    m_document->clearTiming();
}

void TForm1::TestClick()
{
    // With nothing to play, this returns before the guard is installed, as no playing would follow
    // to remove it.
    if (schedulePlayback(m_document->figure()).isEmpty())
        return;
    // Installed before playing starts, so that `finished`, however soon it comes, finds the guard
    // in place and removes it.
    m_inputGuard->install();
    m_transport->playFigure(m_document->figure());
}

void TForm1::stopPlayback()
{
    m_transport->stop();
}

void TForm1::SaveClick()
{
    // toStdString() gives the name in UTF-8.
    SaveFigureFile(m_document->figure(), m_document->name().toStdString());
}

// Named after the step of the active history; their keys win over a field's undo of its own
// text, and work in the whole window, a show panel beside the designer too. Nothing is undone
// while the picture plays, a figure or a show.
void TForm1::createUndoActions()
{
    // Both actions start without a text; nameActions() below is given them and the group to name
    // them.
    QAction *undo = m_menu->addAction(QString(), QKeySequence(Qt::CTRL | Qt::Key_Z), [this] {
        if (!m_player->isPlaying())
            m_history->undo();
    });
    QAction *redo
            = m_menu->addAction(QString(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), [this] {
                  if (!m_player->isPlaying())
                      m_history->redo();
              });
    // setShortcuts() replaces the key given above, so Ctrl+Shift+Z has to be listed again beside
    // Ctrl+Y.
    redo->setShortcuts(
            { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y) });
    for (QAction *action : { undo, redo })
        action->setShortcutContext(Qt::WindowShortcut);
    FigureUndo::nameActions(*m_history, undo, redo);
    m_undoAction = undo;
    m_redoAction = redo;

    auto *keys = new UndoKeys(undo, redo, this);
    // The search finds only the fields and memos that exist now; one created later would have to
    // be watched separately.
    for (QLineEdit *field : widget()->findChildren<QLineEdit *>())
        keys->watch(field);
    for (QTextEdit *memo : widget()->findChildren<QTextEdit *>())
        keys->watch(memo);
}

void TForm1::openFigureFile(const QString &path)
{
    m_figureActions->openFigureFile(path);
}

ShowPanelParts TForm1::showPanelParts() const
{
    // The panel goes on using these parts of the designer, so it has to be deleted first, as
    // ~MainWindow() does.
    return {
        *m_document, *m_transport, m_playback->loopAction(), m_tree, { m_undoAction, m_redoAction }
    };
}

void TForm1::showPlayDuration()
{
    m_controls.Test->setToolTip(QString::fromStdString(
            playDurationText(m_document->figure(), translatedPlayDurationWords())));
}

// Lamps that leave the visible area are gone, as if the window had repainted there.
void TForm1::forgetHiddenLamps()
{
    LampLayer *lamps = m_controls.PaintBox1;
    // The viewport's rectangle in the layer's own coordinates: scrolling down by 100 moves its top
    // 100 further down the layer. It can reach past the layer's edges, so it is cut to the layer's
    // rectangle below.
    const QRect visible(lamps->mapFrom(viewport(), QPoint(0, 0)), viewport()->size());
    lamps->keepOnly(visible & lamps->rect());
}

bool TForm1::viewportEvent(QEvent *event)
{
    // The base class goes first because it lays out the client and the scroll bars for the new
    // size, which the visible area depends on.
    const bool handled = QScrollArea::viewportEvent(event);
    if (event->type() == QEvent::Resize)
        forgetHiddenLamps();
    return handled;
}

// Alone, the designer is a window: closing it ends Test. In MainWindow, the window does.
void TForm1::closeEvent(QCloseEvent *event)
{
    stopPlayback();
    QScrollArea::closeEvent(event);
}
