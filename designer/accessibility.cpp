/*
 * Gives the designer's controls the names, descriptions and shortcut keys that screen readers and
 * keyboard users rely on. apply() sets the fixed texts in one pass over controls that must already
 * exist. Two texts follow the figure's state instead: a toggle's description is rewritten on each
 * change of its glyph, and the tree picture's is put together whenever it is asked for.
 */
#include "designer/accessibility.h"

#include "controls/eagerbutton.h"
#include "controls/picturebox.h"
#include "controls/speedbutton.h"
#include "controls/updown.h"
#include "display/lamplayer.h"
#include "display/ledlamp.h"
#include "model/figurestate.h"

#include <QAbstractScrollArea>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>

namespace {

// The key of the toggle of LED `led`: Alt and its digit, which no field takes as typing.
QKeySequence toggleKey(int led)
{
    // Qt numbers the digit keys in a row from Key_0, so LED 3 gets Alt+3. This works for LEDs 0 to
    // 9 only, as the codes after Key_9 are not digits.
    return QKeySequence(Qt::ALT | Qt::Key(Qt::Key_0 + led));
}

// Used both to set the shortcut and to name it in the picture's description, so the spoken key is
// the one that works.
const QKeySequence PictureClickKey(Qt::CTRL | Qt::SHIFT | Qt::Key_P);

// Which step of the blink order a field holds, counting from 1.
int stepOf(int field)
{
    return field - FigureDocument::FirstSlotField + 1;
}

} // namespace

// Meant to run once for a form, since a second call would connect each toggle's glyphChanged
// again. The connections keep `preview` by reference and the picture's describer keeps a pointer
// to the lamp layer, so both must live as long as the controls can still call on them.
void Accessibility::apply(const FormControls &controls, const LedPreview &preview,
                          QAbstractScrollArea &window)
{
    // The tree picture's parent is where the searches for spinners and memos start.
    QWidget *client = controls.Tree->parentWidget();
    window.setAccessibleDescription(tr("Designs a figure for the tree's %1 LEDs. F10 opens the "
                                       "picture's menu.")
                                            .arg(LedCount));
    // The viewport is a widget of its own inside the scroll area, so it needs a name beside the
    // window's.
    window.viewport()->setAccessibleName(tr("Visible part of the window"));
    client->setAccessibleName(tr("Figure designer"));

    nameFields(controls);
    nameSpinners(controls);
    nameMemos(client);

    for (int led = 0; led < LedCount; ++led) {
        SpeedButton *toggle = controls.toggles[std::size_t(led)];
        toggle->setAccessibleName(tr("LED %1 toggle").arg(led));
        // Set after the caption: QAbstractButton::setText() replaces the shortcut, so a later
        // change of text would drop this key.
        toggle->setShortcut(toggleKey(led));
        // A click and undo alike write the preview and then the glyph, so the glyph's change
        // is when the state is known.
        QObject::connect(toggle, &SpeedButton::glyphChanged, toggle,
                         [toggle, &preview, led] { describeToggle(toggle, preview, led); });
        // The connection above only reports later changes, so the present state is described here.
        describeToggle(toggle, preview, led);
    }

    // Test's description is its tooltip: how long the figure plays.
    controls.Test->setAccessibleName(tr("Play the figure (Test)"));
    controls.Save->setAccessibleName(tr("Save the figure (Save)"));
    controls.Save->setAccessibleDescription(
            tr("Writes the figure's line into the figure name followed by .txt"));
    controls.Button1->setAccessibleName(tr("Empty the figure (Reset_Fig)"));
    controls.Button1->setAccessibleDescription(tr("Puts %1 in every field").arg(ResetFieldValue));

    controls.PaintBox1->setAccessibleName(tr("Lamps"));
    controls.PaintBox1->setAccessibleDescription(
            tr("The lamps drawn over the tree picture, which tells which show"));
    controls.Tree->setAccessibleName(tr("Tree picture"));
    controls.Tree->setShortcut(PictureClickKey);
    // The describer runs long after this call, so it captures the layer's pointer by value and not
    // `controls`, a reference that may be gone by then.
    const LampLayer *lamps = controls.PaintBox1;
    controls.Tree->setDescriber([lamps] { return describePicture(*lamps); });
}

void Accessibility::nameFields(const FormControls &controls)
{
    const auto field = [&controls](int field) { return controls.fields[std::size_t(field)]; };
    field(FigureDocument::FrameCountField)->setAccessibleName(tr("Frame count (NB_Trame)"));
    field(FigureDocument::FrameCountField)
            ->setAccessibleDescription(tr("How many times the figure plays"));
    field(FigureDocument::DelayField)->setAccessibleName(tr("Delay in ms (MilliSec)"));
    field(FigureDocument::DelayField)
            ->setAccessibleDescription(tr("How long each LED of the order stays dark and then "
                                          "lit, in milliseconds"));
    field(FigureDocument::NameField)->setAccessibleName(tr("Figure name"));
    field(FigureDocument::NameField)
            ->setAccessibleDescription(
                    tr("Save writes the figure into this name followed by .txt"));
    // Relies on the slot fields being numbered without a gap, with the name field right after the
    // last of them.
    for (int slot = FigureDocument::FirstSlotField; slot < FigureDocument::NameField; ++slot) {
        field(slot)->setAccessibleName(tr("Blink order, step %1").arg(stepOf(slot)));
        field(slot)->setAccessibleDescription(tr("The LED (0 to %1) shown at this step; any "
                                                 "other number leaves the step empty")
                                                      .arg(LedCount - 1));
    }
}

// Each spinner and its arrows by the field it steps; the words are whole sentences, as French
// needs them.
void Accessibility::nameSpinners(const FormControls &controls)
{
    for (UpDown *spinner : controls.Tree->parentWidget()->findChildren<UpDown *>()) {
        const auto &fields = controls.fields;
        // A field's number is its index in `fields`, so the spinner is recognised by its buddy and
        // the order of the search does not matter. setBuddy() must therefore have been called on
        // each spinner before this runs.
        const int field
                = int(std::find(fields.begin(), fields.end(), spinner->buddy()) - fields.begin());
        QString name, increase, decrease;
        if (field == FigureDocument::FrameCountField) {
            name = tr("Frame count arrows");
            increase = tr("Increase frame count");
            decrease = tr("Decrease frame count");
        } else if (field == FigureDocument::DelayField) {
            name = tr("Delay arrows");
            increase = tr("Increase delay");
            decrease = tr("Decrease delay");
        } else {
            // Any field other than the two above is taken for a slot of the blink order.
            name = tr("Blink order arrows, step %1").arg(stepOf(field));
            increase = tr("Increase blink order, step %1").arg(stepOf(field));
            decrease = tr("Decrease blink order, step %1").arg(stepOf(field));
        }
        spinner->setAccessibleName(name);
        spinner->setAccessibleDescription(tr("The Up and Down keys in the field do the same"));
        spinner->upArrow()->setAccessibleName(increase);
        spinner->downArrow()->setAccessibleName(decrease);
    }
}

void Accessibility::describeToggle(SpeedButton *toggle, const LedPreview &preview, int led)
{
    // The glyph is looked at first: until one is set, the toggle is described as not shown,
    // whatever the preview holds for its LED.
    if (toggle->glyph().isNull())
        toggle->setAccessibleDescription(tr("Not shown yet"));
    else
        toggle->setAccessibleDescription(preview.dark[std::size_t(led)] ? tr("Dark") : tr("Lit"));
}

// The memos that label the fields and the columns, and the area inside each.
void Accessibility::nameMemos(QWidget *client)
{
    // The first of each pair is the object name used for the lookup, so it must match the memo's
    // own name letter for letter, odd spelling included, and is not translated. The memos must
    // exist under `client` by now.
    const std::pair<const char *, QString> memos[] = {
        { "NB_Trames", tr("Frame count label (NB_Trame)") },
        { "MilliSec", tr("Delay label (MilliSec)") },
        { "FigureType", tr("Figure name label (Figure Name)") },
        { "ToogleLEd", tr("LED toggles label (Toogle LED)") },
        { "Memo1", tr("Blink order label (Blink Order)") },
    };
    for (const auto &[objectName, name] : memos) {
        auto *memo = client->findChild<QTextEdit *>(QLatin1String(objectName));
        memo->setAccessibleName(name);
        memo->viewport()->setAccessibleName(name);
    }
}

// Made when a screen reader asks, so that playback pays nothing for it.
QString Accessibility::describePicture(const LampLayer &lamps)
{
    QStringList lit, dark;
    for (int led = 0; led < LedCount; ++led) {
        // Asks the layer what is drawn at the LED's place and compares it with that LED's own two
        // colours. A lamp that matches neither goes into neither list.
        const std::optional<ColorValue> shown = lamps.shownLamp(lampRectOf(led));
        if (shown == lampColourOf(led, true))
            lit << tr("LED %1").arg(led);
        else if (shown == lampColourOf(led, false))
            dark << tr("LED %1").arg(led);
    }
    // Each entry is a whole sentence, and a part with nothing to tell is left out. With LED 2 lit,
    // LED 5 dark and no others drawn, the first sentence is followed by "Lit: LED 2. Dark: LED 5."
    QStringList words { tr("A fir tree with %1 LEDs.").arg(LedCount) };
    if (!lit.isEmpty())
        words << tr("Lit: %1.").arg(lit.join(QStringLiteral(", ")));
    if (!dark.isEmpty())
        words << tr("Dark: %1.").arg(dark.join(QStringLiteral(", ")));
    if (lit.isEmpty() && dark.isEmpty())
        words << tr("No lamp is drawn on it.");
    if (!lamps.playbackLabel().isEmpty())
        words << tr("Playback: %1.").arg(lamps.playbackLabel());
    // NativeText spells the key the way the user's platform does.
    words << tr("%1 or a click draws a line across it, wipes the lamps and sets the frame count "
                "and the delay to 0.")
                     .arg(PictureClickKey.toString(QKeySequence::NativeText));
    return words.join(QLatin1Char(' '));
}
