#pragma once

#include "document/figuredocument.h"
#include "model/ledtable.h"

#include <QFont>

#include <array>

class EagerButton;
class LampLayer;
class PictureBox;
class QLineEdit;
class QPushButton;
class SpeedButton;
class UpDown;

// The designer window's fixed controls, each where the original form put it and named as it
// named it (the object names the tests and the accessibility names go by). The window holds
// them; nothing outside it reaches them but through their names.
struct FormControls {
    PictureBox *Tree;
    LampLayer *PaintBox1; // the lamps, over the picture
    std::array<SpeedButton *, LedCount> toggles; // SpeedButton1..8: L0..L7
    // Edit1 (NB_Trame), Edit2 (MilliSec), BL1..BL8, Nom: in the document's field order.
    std::array<QLineEdit *, FigureDocument::FieldCount> fields;
    QPushButton *Save;
    EagerButton *Test;
    QPushButton *Button1; // Reset_Fig
};

// Creates the controls on `client`, the widget behind them, and chains their tab order.
FormControls createFormControls(QWidget *client);

// The window's font: the nearest we have to the classic small sans-serif of such tools.
QFont formFont();
