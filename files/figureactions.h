#pragma once

#include <QObject>
#include <QString>

class FigureDocument;
class PictureMenu;
class QWidget;
struct FigureOffer;

// The figure's ways into and out of the window: the Open dialog, Paste figure, Copy figure line,
// a drop anywhere on the window, Export animation and Export firmware. Each is an action of the
// window's picture menu, added in that order, with a shortcut that works anywhere in the window.
// A figure that comes in is loaded into the document, as if typed; one that goes out is the
// document's figure with its name. Every handler runs guarded, so a failure ends in the error
// box.
class FigureActions : public QObject
{
    Q_OBJECT

public:
    // Adds the actions to the picture's menu; `window` is the parent of their dialogs.
    FigureActions(FigureDocument &document, PictureMenu &menu, QWidget *window);

    // Takes the figures dropped on `area`, the widget behind every control.
    void takeDropsOn(QWidget *area);

    // Loads the figure from the file at `path`, asking which one when it holds several.
    // A failure shows the error box and changes nothing.
    void openFigureFile(const QString &path);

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

    FigureDocument &m_document;
    QWidget *m_window;
};
