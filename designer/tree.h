#pragma once

// Pinelume's designer: a view over one FigureDocument, the middle of the program's window
// (MainWindow), or a window of its own where tests drive it alone.
//
// The designer shows the tree picture (Tree) with the lamp layer (PaintBox1) over it and the
// original program's controls over both (FormControls). The parts and how data flows:
//  - the eleven fields are bound to the document (FieldBinding): typing stores a number there,
//    and whatever changes the document shows in the fields;
//  - "Reset_Fig" and a click on the picture change the document in bulk; the toggles "L0".."L7"
//    draw lamps and keep the window's own preview (LedToggleButtons);
//  - "Test" plays the document's figure on the lamp layer (FigurePlayer), looped, paused,
//    stepped or at another speed through PlaybackControls, and live on the tree when connected
//    (TreeConnection); "Save" writes it as one line of source into NAME.txt;
//  - FigureUndo follows the document's changes into the figure's history; the window's Undo and
//    Redo work the active history of an undo group (history()), so that a show panel beside
//    the designer adds its own. FigureActions brings figures in and takes them out. These
//    helpers know the document and the picture's menu (PictureMenu), through which later
//    features add their actions, never this window.
// Every handler runs through runGuarded(), so an error ends in the error box.

#include "designer/formcontrols.h"

#include <QScrollArea>

class FigureActions;
class FigurePlayer;
class FigureUndo;
class LedToggleButtons;
class PictureMenu;
class PlaybackControls;
class PlaybackInputGuard;
class QUndoGroup;
class TreeConnection;
class Transport;
struct ShowPanelParts;

class TForm1 : public QScrollArea
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Loads the figure from the file at `path`, asking which one when it holds several.
    void openFigureFile(const QString &path);
    // Stops Test, on the picture and on the tree.
    void stopPlayback();

    // What a show panel beside the designer works with: the document, the player, Loop, the
    // tree and the window's Undo and Redo.
    ShowPanelParts showPanelParts() const;
    PictureMenu &pictureMenu() const { return *m_menu; }
    // The histories that Undo and Redo work: the figure's, and those added beside it.
    QUndoGroup *history() const { return m_history; }

protected:
    bool viewportEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void bindHandlers();
    void createUndoActions();

    void Button1Click();
    void TreeClick();
    void TestClick();
    void SaveClick();

    void showPlayDuration();
    void forgetHiddenLamps();

    FigureDocument *m_document;
    FormControls m_controls;
    LedToggleButtons *m_toggles;
    FigurePlayer *m_player;
    Transport *m_transport; // what plays on the picture, and on the tree beside it
    PlaybackInputGuard *m_inputGuard;
    PictureMenu *m_menu;
    FigureUndo *m_undo;
    QUndoGroup *m_history;
    QAction *m_undoAction = nullptr;
    QAction *m_redoAction = nullptr;
    FigureActions *m_figureActions;
    TreeConnection *m_tree; // the board, played live with Test
    PlaybackControls *m_playback;
};
