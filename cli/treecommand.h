#pragma once

#include <QString>
#include <QStringList>

// pinelume --write-tree PORT [--pins P0,...,P7] [--lit-low] FIGURE_FILE...: stores every figure
// of the files, in order, as the show of the tree's board on PORT, writing the player first
// if the board does not run this one. A list the board cannot hold is refused before the port
// is opened. Prints nothing once the board confirmed the show, and one message on standard
// error otherwise. Returns the exit status.
int runTreeCommand(const QString &port, const QStringList &figureFiles, const QString &pins,
                   bool litLow);
