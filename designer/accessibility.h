#pragma once

#include "designer/formcontrols.h"
#include "display/ledtoggle.h"

#include <QCoreApplication>

class QAbstractScrollArea;

// What a screen reader and a keyboard need of the designer window, beyond its original
// captions (which stay as they are): a name for every control that says what it is, and a
// description where a name is not enough; the picture's description tells what it shows now.
// Each LED toggle's description tells its LED's state in the window's preview: not shown yet,
// dark or lit. The toggles and the picture take no focus, so they get shortcuts: Alt+0..Alt+7
// click the toggles L0..L7 and Ctrl+Shift+P the picture.
class Accessibility
{
    Q_DECLARE_TR_FUNCTIONS(Accessibility)

public:
    static void apply(const FormControls &controls, const LedPreview &preview,
                      QAbstractScrollArea &window);

private:
    static void nameFields(const FormControls &controls);
    static void nameSpinners(const FormControls &controls);
    static void nameMemos(QWidget *client);
    static void describeToggle(SpeedButton *toggle, const LedPreview &preview, int led);
    static QString describePicture(const LampLayer &lamps);
};
