/*
 * Builds the fixed controls of the designer window at pixel positions on one client widget. The
 * helpers at the top create a control, name it and place it; createFormControls() calls them from
 * the back of the window to the front and chains the tab order last, once the widgets exist. The
 * returned structure holds plain pointers, while the client owns the controls as their parent. The
 * memos and spinners are not in that structure, so other code finds them as children of the
 * client, by type or object name.
 */
#include "designer/formcontrols.h"

#include "controls/eagerbutton.h"
#include "controls/picturebox.h"
#include "controls/pictureforratio.h"
#include "controls/speedbutton.h"
#include "controls/updown.h"
#include "display/lamplayer.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {

const QColor Silver(192, 192, 192);
const QColor ScrollBarColour(200, 200, 200);

// A family that is installed, so no fallback search slows the start.
const QString UiFamily = QStringLiteral("DejaVu Sans");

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
    // Otherwise Tab typed into an editable memo would insert a tab character and keep the focus
    // there.
    memo->setTabChangesFocus(true);
    memo->setLineWrapMode(QTextEdit::NoWrap);
    memo->setReadOnly(readOnly);
    // This has to follow setReadOnly(), which sets the interaction flags itself and leaves a
    // read-only text with mouse selection alone. The keyboard flag lets the text be selected and
    // copied without a mouse.
    if (readOnly)
        memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The memos are small and show no scroll bars, so space counts: Qt's default margin of 4
    // pixels would take 8 of a height of 25, this one takes 2.
    memo->document()->setDocumentMargin(1);

    QPalette palette = memo->palette();
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::Text, textColour);
    memo->setPalette(palette);

    memo->setPlainText(lines.join(QLatin1Char('\n')));
    // Alignment belongs to the text blocks, one for each line, so it can be set only after
    // setPlainText() has made them. A new cursor stands in the first block; without selecting the
    // document, "LED" under "Toogle" would keep the default alignment.
    QTextCursor cursor(memo->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(alignment);
    cursor.mergeBlockFormat(format);
    return memo;
}

// Makes the spinner for an edit that must exist already. Callers place it against the edit's right
// side: Edit1 starts at 8 and is 49 wide, so its spinner starts at 57.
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

// `Button` may be another class than QPushButton, as EagerButton is for Test, if it can be built
// from a caption and a parent and has setAutoDefault().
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

// The size is in pixels, not points, because the controls' bounds are too: the text keeps its
// proportion to them whatever the screen's dots per inch.
QFont formFont()
{
    QFont font(UiFamily);
    font.setPixelSize(11);
    return font;
}

// `c` starts with unset pointers, so a member added to FormControls must also be assigned here
// before the return. The order of creation matters as well: of two siblings, the one made later
// lies on top, which puts the toggles, edits and buttons above the lamp layer.
FormControls createFormControls(QWidget *client)
{
    FormControls c;
    // The picture first and the lamp layer over it, so lamps show above the tree.
    c.Tree = new PictureBox(client);
    c.Tree->setObjectName(QStringLiteral("Tree"));
    // The layer's offset is added here and in the layer's own geometry below, so both must use the
    // same one for lamps to stay in place on the tree.
    c.Tree->move(LampLayerOffset.x, LampLayerOffset.y + PictureTopInLampLayer);
    c.Tree->setPicture(pictureForRatio(QStringLiteral(":/tree.bmp"), client->devicePixelRatioF()));

    c.PaintBox1 = new LampLayer(client);
    c.PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    c.PaintBox1->setGeometry(LampLayerOffset.x, LampLayerOffset.y, PictureWidth, PictureHeight);

    for (int led = 0; led < LedCount; ++led) {
        auto *button = new SpeedButton(QStringLiteral("L%1").arg(led), client);
        // Captions count from 0 and object names from 1: led 3 is "L3" on SpeedButton4, at 48 + 32
        // * 3 = 144 from the top. The blink order fields below use the same rows, so BL4 stands
        // beside it.
        button->setObjectName(QStringLiteral("SpeedButton%1").arg(led + 1));
        button->setGeometry(16, 48 + 32 * led, 49, 25);
        c.toggles[std::size_t(led)] = button;
    }
    c.toggles[0]->setSpacing(6);

    const QString zero = QStringLiteral("0");
    // These are references into c.fields, so assigning the new edits to them below also fills the
    // structure.
    QLineEdit *&Edit1 = c.fields[FigureDocument::FrameCountField];
    QLineEdit *&Edit2 = c.fields[FigureDocument::DelayField];
    QLineEdit *&Nom = c.fields[FigureDocument::NameField];
    Edit1 = makeEdit(client, QStringLiteral("Edit1"), { 8, 336, 49, 21 }, zero);
    QTextEdit *NB_Trames = makeMemo(client, QStringLiteral("NB_Trames"), { 8, 312, 65, 25 },
                                    { QStringLiteral("NB_Trame"), QString() }, Silver, true);
    makeUpDown(client, QStringLiteral("UpDown1"), { 57, 336, 16, 21 }, Edit1, 100);
    Edit2 = makeEdit(client, QStringLiteral("Edit2"), { 8, 408, 49, 21 }, zero);
    QTextEdit *MilliSec = makeMemo(client, QStringLiteral("MilliSec"), { 8, 384, 65, 25 },
                                   { QStringLiteral("MilliSec") }, Silver, true, Qt::AlignHCenter);
    makeUpDown(client, QStringLiteral("UpDown2"), { 57, 408, 16, 21 }, Edit2, 5000);
    QTextEdit *FigureType = makeMemo(client, QStringLiteral("FigureType"), { 96, 312, 129, 25 },
                                     { QStringLiteral("Figure Name") }, ScrollBarColour, true,
                                     Qt::AlignHCenter);
    Nom = makeEdit(client, QStringLiteral("Nom"), { 96, 336, 129, 21 }, QString());
    Nom->setFont(boldFont());
    c.Save = makeButton(client, QStringLiteral("Save"), { 128, 384, 65, 33 },
                        QStringLiteral("Save"), boldFont());
    // This is the palette's Base colour, the usual background of entry fields, used here as text
    // colour on the memos' black.
    const QColor windowColour = client->palette().color(QPalette::Base);
    QTextEdit *ToogleLEd = makeMemo(client, QStringLiteral("ToogleLEd"), { 16, 16, 49, 33 },
                                    { QStringLiteral("Toogle"), QStringLiteral("LED") },
                                    windowColour, false);
    QTextEdit *Memo1 = makeMemo(client, QStringLiteral("Memo1"), { 80, 16, 41, 33 },
                                { QStringLiteral("Blink"), QStringLiteral("Order") }, windowColour,
                                false);

    // Slot n is the field at FirstSlotField + n, so the slots' fields must lie next to each other
    // in the document's order.
    QLineEdit **const blinkOrder = &c.fields[FigureDocument::FirstSlotField];
    for (int slot = 0; slot < SlotCount; ++slot) {
        blinkOrder[slot] = makeEdit(client, QStringLiteral("BL%1").arg(slot + 1),
                                    { 80, 48 + 32 * slot, 25, 21 }, zero);
    }
    for (int slot = 0; slot < SlotCount; ++slot) {
        // UpDown1 and UpDown2 belong to Edit1 and Edit2, so the slots' names start at 3: slot 0
        // pairs BL1 with UpDown3.
        makeUpDown(client, QStringLiteral("UpDown%1").arg(slot + 3),
                   { 105, 48 + 32 * slot, 16, 21 }, blinkOrder[slot], 100);
    }

    // Test's first lamp shows before the button repaints itself released.
    c.Test = makeButton<EagerButton>(client, QStringLiteral("Test"), { 520, 408, 49, 25 },
                                     QStringLiteral("Test"), boldFont());
    QFont valken(UiFamily); // stands in for the decorative "Valken"
    valken.setPixelSize(13);
    c.Button1 = makeButton(client, QStringLiteral("Button1"), { 288, 408, 73, 25 },
                           QStringLiteral("Reset_Fig"), valken);

    // The spinners, the toggle buttons and the picture take no focus, so Tab passes them by.
    QWidget *const order[]
            = { Edit1, NB_Trames, Edit2, MilliSec, FigureType, Nom, c.Save, ToogleLEd, Memo1 };
    // setTabOrder() puts its second widget right after its first, so the chain is built from front
    // to back, with `previous` as its end so far. The first widget has nothing before it.
    QWidget *previous = nullptr;
    for (QWidget *widget : order) {
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
    // The chain goes on from Memo1 through the blink order fields from top to bottom, then to Test
    // and Reset_Fig.
    for (int slot = 0; slot < SlotCount; ++slot) {
        QWidget::setTabOrder(previous, blinkOrder[slot]);
        previous = blinkOrder[slot];
    }
    QWidget::setTabOrder(previous, c.Test);
    QWidget::setTabOrder(c.Test, c.Button1);
    return c;
}
