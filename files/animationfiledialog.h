#pragma once

#include <QString>

class QWidget;

// Asks where to export the figure's animation. A name typed without a suffix gets the one of
// the chosen file type. Empty when the user cancels.
QString askAnimationPath(QWidget *parent);
