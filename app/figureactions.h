#pragma once

#include <QObject>
#include <QString>

class TForm1;
struct FigureOffer;

// The figure's ways into and out of the window: the Open dialog, Paste figure, Copy figure line,
// a drop anywhere on the window, Export animation and Export firmware. Each is an action of the
// window's picture menu, added in that order, with a shortcut that works anywhere in the window.
// A figure that comes in goes through TForm1::loadFigure, as if typed; one that goes out is the
// window's figure with the name typed in Nom. Every handler runs guarded, so a failure ends in
// the error box.
class FigureActions : public QObject
{
    Q_OBJECT

public:
    // Adds the actions to `window`'s picture menu and takes the figures dropped on it.
    explicit FigureActions(TForm1 &window);

    // Writes the figure's playback over the tree into `path` as an animation, the suffix
    // picking the format; what the user should know about the result goes to the notice box.
    // Returns once the export has ended, the window answering meanwhile (see LongJob); a
    // cancelled export writes nothing and tells nothing. Throws PinelumeError.
    void ExportAnimation(const QString &path);
    // Writes the program that plays the figure on the tree's board into `path`.
    // Throws PinelumeError.
    void ExportFirmware(const QString &path);

private:
    void openFigureDialog();
    void pasteFigure();
    void copyFigureLine();
    void takeDroppedFigure(const FigureOffer &offer);
    void ExportAnimationClick();
    void ExportFirmwareClick();

    TForm1 &m_window;
};
