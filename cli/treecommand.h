#pragma once

#include "firmware/showcodec.h"
#include "model/figurestate.h"

#include <QString>
#include <QStringList>

#include <vector>

// pinelume --write-tree PORT [--pins P0,...,P7] [--lit-low] FIGURE_FILE...: stores every figure
// of the files, in order, as the show of the tree's board on PORT, wired as `wiring` says,
// writing the player first if the board does not run this one. A list the board cannot hold is
// refused before the port is opened. Throws whatever fails (see runWithoutWindow); returns once
// the board confirmed the show.
void runTreeCommand(const QString &port, const QStringList &figureFiles, const TreeWiring &wiring);

// Every figure line of the files, in order: the list --write-tree stores and --play-tree plays.
// Throws what the figure reader throws.
std::vector<FigureState> readFigureFiles(const QStringList &figureFiles);
