#pragma once

#include <QString>

class QWidget;

// Asks where to write the program for the tree's board, offering `figureName`.ino. A name
// typed without a suffix gets ".ino". Empty when the user cancels.
QString askFirmwarePath(QWidget *parent, const QString &figureName);
