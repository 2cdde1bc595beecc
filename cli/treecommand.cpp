/*
 * Gathers the figures of several files into one list and stores it on the board, with reading and
 * a trial encoding done before the port's session exists.
 */
#include "cli/treecommand.h"

#include "figurefile/figurereader.h"
#include "treelink/treesession.h"

#include <QFile>

std::vector<FigureState> readFigureFiles(const QStringList &figureFiles)
{
    std::vector<FigureState> figures;
    for (const QString &file : figureFiles) {
        // Only the figure's state is kept; its name is dropped.
        for (const NamedFigure &named : ReadFigureFile(QFile::encodeName(file).toStdString()))
            figures.push_back(named.figure);
    }
    return figures;
}

void runTreeCommand(const QString &port, const QStringList &figureFiles, const TreeWiring &wiring)
{
    const std::vector<FigureState> figures = readFigureFiles(figureFiles);
    encodeShow(figures, wiring); // refuses a list too large before the board is touched
    const HexImage player = embeddedPlayer();
    TreeSession session(port);
    // Must come before storeShow(), which relies on the player this puts on the board when needed.
    session.start(player, [](int, int, const QString &) {});
    session.storeShow(figures, wiring, [](int, int, const QString &) {});
}
