#pragma once

#include <QString>

class QWidget;

// Asks which serial port the tree's board is on: the ports the system lists, in a box that also
// takes any device path typed in. Starts at `lastPort`. Returns an empty string when cancelled.
QString askTreePort(QWidget *parent, const QString &lastPort);
