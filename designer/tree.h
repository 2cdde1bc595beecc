#pragma once

// Pinelume's designer window: a view over one FigureDocument.
//
// The window shows the tree picture (Tree) with the lamp layer (PaintBox1) over it and the
// original program's controls over both (FormControls). The parts and how data flows:
//  - the eleven fields are bound to the document (FieldBinding): typing stores a number there,
//    and whatever changes the document shows in the fields;
//  - "Reset_Fig" and a click on the picture change the document in bulk; the toggles "L0".."L7"
//    draw lamps and keep the window's own preview (LedToggleButtons);
//  - "Test" plays the document's figure on the lamp layer (FigurePlayer), looped, paused,
//    stepped or at another speed through PlaybackControls, and live on the tree when connected
//    (TreeConnection); "Save" writes it as one line of source into NAME.txt;
//  - FigureUndo follows the document's changes, and FigureActions brings figures in and takes
//    them out. These helpers know the document and the picture's menu (PictureMenu), through
//    which later features add their actions, never this window.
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
class ShowWindow;
class TreeConnection;
class Transport;

class TForm1 : public QScrollArea
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    // Loads the figure from the file at `path`, asking which one when it holds several.
    void openFigureFile(const QString &path);
    // Opens the file as the show, in the show window, shown beside this one with its list
    // focused.
    void openShowFile(const QString &path);
    // The show window, made and shown.
    ShowWindow *showWindow();

protected:
    bool viewportEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void bindHandlers();
    void createUndoActions();

    void Button1Click();
    void TreeClick();
    void TestClick();
    void stopPlayback();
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
    FigureActions *m_figureActions;
    TreeConnection *m_tree; // the board, played live with Test
    PlaybackControls *m_playback;
    ShowWindow *m_show = nullptr; // made when first asked for
};
