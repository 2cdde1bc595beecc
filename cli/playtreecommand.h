#pragma once

#include "firmware/showcodec.h"

#include <QString>
#include <QStringList>

// pinelume --play-tree PORT [--loop] [--pins P0,...,P7] [--lit-low] FIGURE_FILE...: plays every
// figure of the files, in order, live on the tree's board on PORT, wired as `wiring` says,
// writing the player first if the board does not run this one; once, or with `loop` again each
// time the board played it to its end. Then the tree goes back to its stored show. SIGINT and
// SIGTERM stop it at any step: the live list stops, the stored show plays again, the port
// closes. A list of which nothing plays is refused before the port is opened. Throws whatever
// fails (see runWithoutWindow), after sending the tree back to its stored show if it still
// answers; returns the exit status, 0 or that of the signal that stopped the run (130 for
// SIGINT, 143 for SIGTERM).
int runPlayTreeCommand(const QString &port, const QStringList &figureFiles,
                       const TreeWiring &wiring, bool loop);
