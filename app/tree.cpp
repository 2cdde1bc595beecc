/*
 * Builds the form at fixed pixel positions and turns input on it into changes of one shared
 * figure, which playback and saving read. A number field's change runs its handler, which parses
 * the text, stores the number in m_figure and then tells m_undo. Resets, loads and picture clicks
 * set those same fields inside an open undo step, so one action makes one step. Playback turns
 * m_figure into a schedule for m_player, while m_inputGuard holds back input. The constructor's
 * order matters: controls, then player and guard, then handlers, then history and menu actions.
 */
#include "app/tree.h"

#include "app/figureactions.h"
#include "app/figuresource.h"
#include "app/figureundo.h"
#include "app/guarded.h"
#include "app/imagelist.h"
#include "app/picturebox.h"
#include "app/pictureforratio.h"
#include "app/playbackcontrols.h"
#include "app/playbackinputguard.h"
#include "app/playdurationwords.h"
#include "app/speedbutton.h"
#include "app/treeconnection.h"
#include "app/undokeys.h"
#include "app/updown.h"
#include "display/figureplayer.h"
#include "display/lamplayer.h"
#include "display/ledtoggle.h"
#include "figurefile/figurefile.h"
#include "model/namedfigure.h"
#include "model/playduration.h"
#include "model/playschedule.h"
#include "model/strtoint.h"

#include <QAction>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>

namespace {

// Where the controls would be at 96 dots per inch; every size in this file is in pixels.
constexpr QSize ClientSize(640, 484);
constexpr QPoint WindowPosition(422, 250);
// The lamp layer's right and bottom edges: a smaller client area scrolls.
constexpr QSize ScrolledSize(632, 472);

const QColor Silver(192, 192, 192);
const QColor ScrollBarColour(200, 200, 200);

// The nearest we have to the classic small sans-serif of such tools; a family that is
// installed, so no fallback search slows the start.
const QString UiFamily = QStringLiteral("DejaVu Sans");

QFont formFont()
{
    QFont font(UiFamily);
    // In pixels, not points, so the text keeps to the fixed pixel bounds of the controls whatever
    // the screen's dots per inch.
    font.setPixelSize(11);
    return font;
}

QFont boldFont()
{
    QFont font = formFont();
    font.setBold(true);
    return font;
}

QLineEdit *makeEdit(QWidget *parent, const QString &name, const QRect &bounds, const QString &text)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setObjectName(name);
    edit->setGeometry(bounds);
    return edit;
}

// A memo used as a label: light bold text over a black part of the picture.
QTextEdit *makeMemo(QWidget *parent, const QString &name, const QRect &bounds,
                    const QStringList &lines, const QColor &textColour, bool readOnly,
                    Qt::Alignment alignment = Qt::AlignLeft)
{
    auto *memo = new QTextEdit(parent);
    memo->setObjectName(name);
    memo->setGeometry(bounds);
    memo->setFont(boldFont());
    memo->setAcceptRichText(false);
    memo->setTabChangesFocus(true);
    memo->setLineWrapMode(QTextEdit::NoWrap);
    memo->setReadOnly(readOnly);
    // Comes after setReadOnly(), which picks interaction flags of its own and would overwrite
    // these.
    if (readOnly)
        memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->document()->setDocumentMargin(1);

    QPalette palette = memo->palette();
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Text, textColour);
    memo->setPalette(palette);

    memo->setPlainText(lines.join(QLatin1Char('\n')));
    // Alignment belongs to each text block, so the whole document is selected to reach every line.
    // It has to follow setPlainText(), which creates the blocks.
    QTextCursor cursor(memo->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(alignment);
    cursor.mergeBlockFormat(format);
    return memo;
}

UpDown *makeUpDown(QWidget *parent, const QString &name, const QRect &bounds, QLineEdit *buddy,
                   int maximum)
{
    auto *upDown = new UpDown(parent);
    upDown->setObjectName(name);
    upDown->setGeometry(bounds);
    upDown->setRange(0, maximum);
    upDown->setBuddy(buddy);
    return upDown;
}

// `number` counts from 1 as the object names do, while the caption counts from 0: number 1 gives
// SpeedButton1 with the caption L0.
SpeedButton *makeSpeedButton(QWidget *parent, int number, int top)
{
    auto *button = new SpeedButton(QStringLiteral("L%1").arg(number - 1), parent);
    button->setObjectName(QStringLiteral("SpeedButton%1").arg(number));
    button->setGeometry(16, top, 49, 25);
    return button;
}

// The button's type is a parameter so that Test can be an EagerButton and still be set up like the
// others.
template<typename Button = QPushButton>
Button *makeButton(QWidget *parent, const QString &name, const QRect &bounds,
                   const QString &caption, const QFont &font)
{
    auto *button = new Button(caption, parent);
    button->setObjectName(name);
    button->setGeometry(bounds);
    button->setFont(font);
    button->setAutoDefault(false);
    return button;
}

} // namespace

TForm1::TForm1(QWidget *parent)
    : QScrollArea(parent)
    , ImageList1(std::make_unique<ImageList>(QStringLiteral(":/glyphs.png")))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Pinelume"));
    setFont(formFont());
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setBackgroundRole(QPalette::Button);

    createControls();
    chainTabOrder();

    // The player draws on PaintBox1, so createControls() must have run by now.
    m_player = new FigurePlayer(*PaintBox1, this);
    m_inputGuard = new PlaybackInputGuard(
            this, [this] { stopPlayback(); }, this);
    // When a playback finishes, input is let through again; PlayFigure() relies on this and never
    // removes the guard itself.
    connect(m_player, &FigurePlayer::finished, m_inputGuard, &PlaybackInputGuard::remove);
    bindHandlers();
    // After the fields' handlers, whose changes it records.
    m_undo = new FigureUndo({ { Edit1, Edit2, BL1, BL2, BL3, BL4, BL5, BL6, BL7, BL8, Nom },
                              &m_figure,
                              &m_preview,
                              { SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4,
                                SpeedButton5, SpeedButton6, SpeedButton7, SpeedButton8 },
                              PaintBox1,
                              Tree },
                            this);
    // Needs m_undo, m_player and m_inputGuard, which the actions made in there are given or call
    // on.
    createPictureActions();
    m_tree = new TreeConnection(*this);
    PaintBox1->setTreeLabel(m_tree->label());
    connect(m_tree, &TreeConnection::labelChanged, PaintBox1, &LampLayer::setTreeLabel);
    showPlayDuration();
    // Scrolling either way moves part of the lamp layer out of sight, so both bars lead to the
    // same clean-up.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &TForm1::forgetHiddenLamps);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TForm1::forgetHiddenLamps);

    resize(ClientSize);
    move(WindowPosition);
    Edit1->setFocus();
    Edit1->selectAll();
}

TForm1::~TForm1()
{
    // The guard is a child object and is deleted only by the base class destructor. Here it is
    // taken off while the form it watches is still whole.
    m_inputGuard->remove();
}

void TForm1::createControls()
{
    auto *client = new QWidget;
    client->setMinimumSize(ScrolledSize);
    client->setBackgroundRole(QPalette::Button);
    // The scroll area takes ownership of the client widget, and with it of the controls created
    // below as its children. Being resizable, the client grows with the window but never shrinks
    // below its minimum size; from there on the scroll bars appear.
    setWidget(client);
    setWidgetResizable(true);

    // The picture first and the lamp layer over it, so lamps show above the tree.
    Tree = new PictureBox(client);
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->move(LampLayerOffset.x, LampLayerOffset.y + PictureTopInLampLayer);
    Tree->setPicture(pictureForRatio(QStringLiteral(":/tree.bmp"), devicePixelRatioF()));

    PaintBox1 = new LampLayer(client);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    PaintBox1->setGeometry(LampLayerOffset.x, LampLayerOffset.y, PictureWidth, PictureHeight);

    SpeedButton1 = makeSpeedButton(client, 1, 48);
    SpeedButton1->setSpacing(6);
    SpeedButton2 = makeSpeedButton(client, 2, 80);
    SpeedButton3 = makeSpeedButton(client, 3, 112);
    SpeedButton4 = makeSpeedButton(client, 4, 144);
    SpeedButton5 = makeSpeedButton(client, 5, 176);
    SpeedButton6 = makeSpeedButton(client, 6, 208);
    SpeedButton7 = makeSpeedButton(client, 7, 240);
    SpeedButton8 = makeSpeedButton(client, 8, 272);

    const QString zero = QStringLiteral("0");
    Edit1 = makeEdit(client, QStringLiteral("Edit1"), { 8, 336, 49, 21 }, zero);
    NB_Trames = makeMemo(client, QStringLiteral("NB_Trames"), { 8, 312, 65, 25 },
                         { QStringLiteral("NB_Trame"), QString() }, Silver, true);
    UpDown1 = makeUpDown(client, QStringLiteral("UpDown1"), { 57, 336, 16, 21 }, Edit1, 100);
    Edit2 = makeEdit(client, QStringLiteral("Edit2"), { 8, 408, 49, 21 }, zero);
    MilliSec = makeMemo(client, QStringLiteral("MilliSec"), { 8, 384, 65, 25 },
                        { QStringLiteral("MilliSec") }, Silver, true, Qt::AlignHCenter);
    UpDown2 = makeUpDown(client, QStringLiteral("UpDown2"), { 57, 408, 16, 21 }, Edit2, 5000);
    FigureType = makeMemo(client, QStringLiteral("FigureType"), { 96, 312, 129, 25 },
                          { QStringLiteral("Figure Name") }, ScrollBarColour, true,
                          Qt::AlignHCenter);
    Nom = makeEdit(client, QStringLiteral("Nom"), { 96, 336, 129, 21 }, QString());
    Nom->setFont(boldFont());
    Save = makeButton(client, QStringLiteral("Save"), { 128, 384, 65, 33 }, QStringLiteral("Save"),
                      boldFont());
    const QColor windowColour = palette().color(QPalette::Base);
    ToogleLEd = makeMemo(client, QStringLiteral("ToogleLEd"), { 16, 16, 49, 33 },
                         { QStringLiteral("Toogle"), QStringLiteral("LED") }, windowColour, false);
    Memo1 = makeMemo(client, QStringLiteral("Memo1"), { 80, 16, 41, 33 },
                     { QStringLiteral("Blink"), QStringLiteral("Order") }, windowColour, false);

    // Pointers to the members themselves, so that the loop can fill in BL1 to BL8. Rows are 32
    // pixels apart: slot 0 lies at 48 and slot 7 at 48 + 32 * 7 = 272, level with the first and
    // the last toggle button.
    QLineEdit **const blinkOrder[] = { &BL1, &BL2, &BL3, &BL4, &BL5, &BL6, &BL7, &BL8 };
    for (int slot = 0; slot < 8; ++slot) {
        *blinkOrder[slot] = makeEdit(client, QStringLiteral("BL%1").arg(slot + 1),
                                     { 80, 48 + 32 * slot, 25, 21 }, zero);
    }
    // The spinners' numbers run two ahead, since UpDown1 and UpDown2 serve Edit1 and Edit2: slot 0
    // gets UpDown3 and slot 7 gets UpDown10. The loop above must have run, because each spinner
    // takes its field as buddy.
    UpDown **const spinners[]
            = { &UpDown3, &UpDown4, &UpDown5, &UpDown6, &UpDown7, &UpDown8, &UpDown9, &UpDown10 };
    for (int slot = 0; slot < 8; ++slot) {
        *spinners[slot] = makeUpDown(client, QStringLiteral("UpDown%1").arg(slot + 3),
                                     { 105, 48 + 32 * slot, 16, 21 }, *blinkOrder[slot], 100);
    }

    // Test's first lamp shows before the button repaints itself released.
    Test = makeButton<EagerButton>(client, QStringLiteral("Test"), { 520, 408, 49, 25 },
                                   QStringLiteral("Test"), boldFont());
    QFont valken(UiFamily); // stands in for the decorative "Valken"
    valken.setPixelSize(13);
    Button1 = makeButton(client, QStringLiteral("Button1"), { 288, 408, 73, 25 },
                         QStringLiteral("Reset_Fig"), valken);
}

// The spinners, the toggle buttons and the picture take no focus, so Tab passes them by.
void TForm1::chainTabOrder()
{
    QWidget *const order[] = { Edit1,     NB_Trames, Edit2, MilliSec, FigureType, Nom, Save,
                               ToogleLEd, Memo1,     BL1,   BL2,      BL3,        BL4, BL5,
                               BL6,       BL7,       BL8,   Test,     Button1 };
    // Each call puts one widget right after the previous one, so the chain is built from front to
    // back; pairs set out of order could break links already made.
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// Connects a signal to a handler without arguments; what the signal carries, such as the new text,
// is dropped, and handlers read the control instead. The handler runs inside runGuarded(), so its
// exception does not travel on into Qt's signal code. The play duration is refreshed only if the
// handler returns normally; one that throws skips it.
template<typename Sender, typename Signal>
void TForm1::bind(Sender *sender, Signal signal, void (TForm1::*handler)())
{
    connect(sender, signal, this, [this, handler] {
        runGuarded([this, handler] {
            (this->*handler)();
            showPlayDuration();
        });
    });
}

// The fields got their starting texts in createControls(), before these connections, so setting
// them ran no handler. That matters because the handlers use m_undo, which the constructor creates
// only after this call; no field's text may change in between.
void TForm1::bindHandlers()
{
    bind(Tree, &PictureBox::clicked, &TForm1::TreeClick);
    bind(SpeedButton1, &SpeedButton::clicked, &TForm1::SpeedButton1Click);
    bind(SpeedButton2, &SpeedButton::clicked, &TForm1::SpeedButton2Click);
    bind(SpeedButton3, &SpeedButton::clicked, &TForm1::SpeedButton3Click);
    bind(SpeedButton4, &SpeedButton::clicked, &TForm1::SpeedButton4Click);
    bind(SpeedButton5, &SpeedButton::clicked, &TForm1::SpeedButton5Click);
    bind(SpeedButton6, &SpeedButton::clicked, &TForm1::SpeedButton6Click);
    bind(SpeedButton7, &SpeedButton::clicked, &TForm1::SpeedButton7Click);
    bind(SpeedButton8, &SpeedButton::clicked, &TForm1::SpeedButton8Click);
    bind(Edit1, &QLineEdit::textChanged, &TForm1::Edit1Change);
    bind(Edit2, &QLineEdit::textChanged, &TForm1::Edit2Change);
    bind(BL1, &QLineEdit::textChanged, &TForm1::BL1Change);
    bind(BL2, &QLineEdit::textChanged, &TForm1::BL2Change);
    bind(BL3, &QLineEdit::textChanged, &TForm1::BL3Change);
    bind(BL4, &QLineEdit::textChanged, &TForm1::BL4Change);
    bind(BL5, &QLineEdit::textChanged, &TForm1::BL5Change);
    bind(BL6, &QLineEdit::textChanged, &TForm1::BL6Change);
    bind(BL7, &QLineEdit::textChanged, &TForm1::BL7Change);
    bind(BL8, &QLineEdit::textChanged, &TForm1::BL8Change);
    bind(Nom, &QLineEdit::textChanged, &TForm1::NomChange);
    bind(Save, &QPushButton::clicked, &TForm1::SaveClick);
    bind(Test, &EagerButton::activated, &TForm1::TestClick);
    bind(Button1, &QPushButton::clicked, &TForm1::Button1Click);
}

bool TForm1::isPlaying() const
{
    return m_player->isPlaying();
}

// Toggles

void TForm1::SpeedButton1Click()
{
    toggle(0, SpeedButton1);
}
void TForm1::SpeedButton2Click()
{
    toggle(1, SpeedButton2);
}
void TForm1::SpeedButton3Click()
{
    toggle(2, SpeedButton3);
}
void TForm1::SpeedButton4Click()
{
    toggle(3, SpeedButton4);
}
void TForm1::SpeedButton5Click()
{
    toggle(4, SpeedButton5);
}
void TForm1::SpeedButton6Click()
{
    toggle(5, SpeedButton6);
}
void TForm1::SpeedButton7Click()
{
    toggle(6, SpeedButton7);
}
void TForm1::SpeedButton8Click()
{
    toggle(7, SpeedButton8);
}

// `led` counts from 0, so SpeedButton1 passes 0. The step is opened before toggleLed() gets the
// preview, so it holds the state from before the click, and it closes when the method returns or
// throws. The flags, the glyph and the lamp thus come back together on undo.
void TForm1::toggle(int led, SpeedButton *button)
{
    const FigureUndo::Step step(*m_undo, tr("Toggle %1").arg(button->text()));
    const LedToggle shown = toggleLed(m_preview, led);
    button->setGlyph(ImageList1->glyph(shown.glyph));
    PaintBox1->DrawLamp(shown.lamp, shown.colour);
}

// Figure fields, reset and picture click

static std::int32_t numberIn(const QLineEdit *field)
{
    // A text that is not accepted as a number ends in an exception, which leaves the calling
    // handler before it assigns or records anything. The figure then keeps the last number that
    // was accepted.
    return StrToInt(field->text().toStdString());
}

// The number is stored before the history is told, because fieldChanged() expects text and number
// to agree already. Edit2Change() and storeBlinkOrder() keep the same order.
void TForm1::Edit1Change()
{
    m_figure.FrameCount = numberIn(Edit1);
    m_undo->fieldChanged(Edit1);
}
void TForm1::Edit2Change()
{
    m_figure.DelayMs = numberIn(Edit2);
    m_undo->fieldChanged(Edit2);
}
void TForm1::BL1Change()
{
    storeBlinkOrder(0, BL1);
}
void TForm1::BL2Change()
{
    storeBlinkOrder(1, BL2);
}
void TForm1::BL3Change()
{
    storeBlinkOrder(2, BL3);
}
void TForm1::BL4Change()
{
    storeBlinkOrder(3, BL4);
}
void TForm1::BL5Change()
{
    storeBlinkOrder(4, BL5);
}
void TForm1::BL6Change()
{
    storeBlinkOrder(5, BL6);
}
void TForm1::BL7Change()
{
    storeBlinkOrder(6, BL7);
}
void TForm1::BL8Change()
{
    storeBlinkOrder(7, BL8);
}

// `slot` counts from 0 while the fields count from 1: BL1 stores into slot 0 and BL8 into slot 7.
void TForm1::storeBlinkOrder(int slot, QLineEdit *field)
{
    m_figure.BlinkOrder[slot] = numberIn(field);
    m_undo->fieldChanged(field);
}

void TForm1::NomChange()
{
    // The name has no number to store: it lives only in the field, from where saving reads it.
    m_undo->fieldChanged(Nom);
}

void TForm1::Button1Click()
{
    // Opened before anything changes. The setText() calls below run the fields' handlers at once,
    // and the changes those report fall into this open step, so one undo takes back the whole
    // reset. The name field is left as it is.
    const FigureUndo::Step step(*m_undo, Button1->text());
    resetFigure(m_figure);
    const QString eight = QString::number(ResetFieldValue);
    // A field that already shows this text sends no textChanged, and its handler does not run; its
    // number then comes from resetFigure() alone.
    for (QLineEdit *field : { BL1, BL2, BL3, BL4, BL5, BL6, BL7, BL8, Edit1, Edit2 })
        field->setText(eight);
}

void TForm1::TreeClick()
{
    const FigureUndo::Step step(*m_undo, tr("Click on the picture"));
    // The line's end depends on the size of the visible area, not on where the click fell. In a
    // 640 x 484 viewport it runs from the pen's last position to (640, 484), and a second click at
    // that size starts and ends on that same point.
    Tree->lineTo(QPoint(viewport()->width(), viewport()->height()));
    PaintBox1->clearLamps();
    // Clears the numbers directly, since a field that already shows "0" sends no change and its
    // handler would store nothing.
    clearTiming(m_figure);
    // The fields show what Test plays and Save writes.
    Edit1->setText(QStringLiteral("0"));
    Edit2->setText(QStringLiteral("0"));
}

// Playback and saving

void TForm1::TestClick()
{
    PlayFigure();
}

void TForm1::PlayFigure()
{
    // An empty schedule returns before the guard goes on: with no playback there would be no
    // finished signal to take it off, and the window would stay deaf to input.
    PlaySchedule schedule = schedulePlayback(m_figure);
    if (schedule.isEmpty())
        return;
    // Installed before the player starts, so that no input slips in between. The schedule is moved
    // into the player and must not be used after that.
    m_inputGuard->install();
    m_tree->playLive(m_figure);
    m_player->play(std::move(schedule));
}

// Called for Escape and on closing, so it also runs when nothing is playing. It leaves the input
// guard alone, which is tied to the player's finished signal.
void TForm1::stopPlayback()
{
    m_player->stop();
    m_tree->stopLive();
}

void TForm1::SaveClick()
{
    SaveFigure(Nom->text());
}

void TForm1::SaveFigure(const QString &name)
{
    // An exception from here reaches the guard set up by bind() when Save was clicked; another
    // caller has to deal with it.
    SaveFigureFile(m_figure, name.toStdString());
}

// Figures coming in and going out

void TForm1::createPictureActions()
{
    Tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Tree, &QWidget::customContextMenuRequested, this, [this](QPoint position) {
        runGuarded([this, position] { showPictureMenu(position); });
    });

    // The menu lists actions in the order they were added, so these calls fix it: the figure's
    // actions come first, then undo and redo, then whatever the playback controls add.
    m_figureActions = new FigureActions(*this);
    createUndoActions();
    m_playbackControls = new PlaybackControls(*this, *m_player, *m_inputGuard, *PaintBox1);
}

// Named after their step by the history; their keys win over a field's undo of its own text.
void TForm1::createUndoActions()
{
    // Created without a text, because nameActions() supplies it from the history.
    QAction *undo = addPictureAction(QString(), QKeySequence(Qt::CTRL | Qt::Key_Z),
                                     [this] { undoStep(); });
    QAction *redo = addPictureAction(QString(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                     [this] { redoStep(); });
    // Replaces the single shortcut given above with two. The first in the list is the one the menu
    // shows.
    redo->setShortcuts(
            { QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y) });
    m_undo->nameActions(undo, redo);

    auto *keys = new UndoKeys(undo, redo, this);
    // Searches the client widget at every depth, so it finds the fields and memos that exist by
    // now; one created later would have to be watched separately.
    for (QLineEdit *field : widget()->findChildren<QLineEdit *>())
        keys->watch(field);
    for (QTextEdit *memo : widget()->findChildren<QTextEdit *>())
        keys->watch(memo);
}

void TForm1::undoStep()
{
    // A step can put back lamps on the layer the player is drawing on, so none is taken during
    // playback.
    if (isPlaying())
        return;
    m_undo->undo();
    // Undo writes the fields without their change handlers, so the refresh that bind() adds does
    // not happen and is made here.
    showPlayDuration();
}

void TForm1::redoStep()
{
    if (isPlaying())
        return;
    m_undo->redo();
    showPlayDuration();
}

// Until the menu is first opened, actions only collect in m_pictureActions; afterwards a new one
// is also appended to the menu, so the order is the same either way. The handler is moved into the
// connection and runs guarded there, for the menu and the shortcut alike.
QAction *TForm1::addPictureAction(const QString &text, const QKeySequence &shortcut,
                                  std::function<void()> handler)
{
    auto *action = new QAction(text, this);
    action->setShortcut(shortcut);
    action->setShortcutVisibleInContextMenu(true);
    connect(action, &QAction::triggered, this,
            [handler = std::move(handler)] { runGuarded(handler); });
    addAction(action); // the shortcut works without the menu
    m_pictureActions << action;
    if (m_pictureMenu)
        m_pictureMenu->addAction(action);
    return action;
}

QMenu *TForm1::pictureMenu()
{
    if (!m_pictureMenu) {
        // Built on first use from the actions collected so far; later calls return the same menu,
        // which the form owns.
        m_pictureMenu = new QMenu(this);
        m_pictureMenu->setObjectName(QStringLiteral("pictureMenu"));
        m_pictureMenu->addActions(m_pictureActions);
    }
    return m_pictureMenu;
}

void TForm1::showPictureMenu(QPoint position)
{
    // popup() returns at once instead of waiting for a choice. The position arrives in the
    // picture's own coordinates, hence the mapping.
    pictureMenu()->popup(Tree->mapToGlobal(position));
}

void TForm1::openFigureFile(const QString &path)
{
    // This does not come through bind() or a picture action, so it sets up its own guard. If no
    // figure comes back, the window keeps the one it has.
    runGuarded([this, &path] {
        if (const std::optional<NamedFigure> figure = figureFromFile(this, path))
            loadFigure(*figure);
    });
}

void TForm1::loadFigure(const NamedFigure &named)
{
    // The figure's numbers are not assigned here: each setText() runs its field's handler, which
    // parses and stores them as if typed. The open step joins those changes, the name included,
    // into a single undo.
    const FigureUndo::Step step(*m_undo, tr("Load figure"));
    const FigureState &figure = named.figure;
    Edit1->setText(QString::number(figure.FrameCount));
    const std::array<QLineEdit *, 8> fields = blinkOrderFields();
    for (std::size_t slot = 0; slot < fields.size(); ++slot)
        fields[slot]->setText(QString::number(figure.BlinkOrder[slot]));
    Edit2->setText(QString::number(figure.DelayMs));
    Nom->setText(QString::fromStdString(named.name));
}

void TForm1::showPlayDuration()
{
    // Computed from the stored numbers, not the texts, so a refused entry does not count.
    Test->setToolTip(
            QString::fromStdString(playDurationText(m_figure, translatedPlayDurationWords())));
}

std::array<QLineEdit *, 8> TForm1::blinkOrderFields() const
{
    return { BL1, BL2, BL3, BL4, BL5, BL6, BL7, BL8 };
}

// Lamps that leave the visible area are gone, as if the window had repainted there.
void TForm1::forgetHiddenLamps()
{
    // The viewport's corner expressed in the lamp layer's coordinates: scrolled down by 100, the
    // top edge is 100 less the layer's vertical offset. The viewport can reach past the layer, so
    // the result is cut to the layer's own rectangle.
    const QRect visible(PaintBox1->mapFrom(viewport(), QPoint(0, 0)), viewport()->size());
    PaintBox1->keepOnly(visible & PaintBox1->rect());
}

bool TForm1::viewportEvent(QEvent *event)
{
    // The base class goes first, so that the client and the scroll bars have adapted to the new
    // size before the visible part is worked out.
    const bool handled = QScrollArea::viewportEvent(event);
    if (event->type() == QEvent::Resize)
        forgetHiddenLamps();
    return handled;
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // Playback ends before the base class handles the event, so neither the player nor the live
    // tree goes on after the window has closed.
    stopPlayback();
    QScrollArea::closeEvent(event);
}
