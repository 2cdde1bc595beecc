#pragma once

// Pinelume's one window.
//
// The window shows the tree picture (Tree) with the lamp layer (PaintBox1) over it and the
// controls over both. All the program knows is one FigureState, owned here:
//  - the ten numeric fields store their numbers into it on every change of their text;
//  - "Reset_Fig" and a click on the picture overwrite it in bulk;
//  - the toggles "L0".."L7" flip an LED's flag in the window's own preview (no part of the
//    figure) and draw its lamp on the lamp layer;
//  - "Test" turns the figure into a schedule of LED steps that the player draws on time
//    (looped, paused, stepped or at another speed through PlaybackControls);
//  - "Save" writes the figure as one line of source into NAME.txt.
// Every change of the figure (a field, a spinner, Reset_Fig, a click on the picture, a loaded
// figure, a toggle) is a step of FigureUndo, which the picture menu's Undo and Redo and their
// keys take back and make again.
// A saved figure comes back through the same fields: opened, dropped or pasted, its numbers are
// set as the fields' texts, so the change handlers store them as if typed. Those ways in, and
// the ways out (copying the figure's line, the exports), are FigureActions: actions of the
// picture's context menu with window-wide shortcuts; later features add theirs with
// addPictureAction().
// The figure logic lives in the model library; each handler here only reads the controls,
// calls it and shows the result. Every handler runs through runGuarded(), so an error ends in
// the error box, never in Qt's event loop.

#include "app/eagerbutton.h"
#include "display/ledtoggle.h"
#include "model/figurestate.h"

#include <QList>
#include <QScrollArea>

#include <array>
#include <functional>
#include <memory>

class FigureActions;
class FigurePlayer;
class FigureUndo;
class ImageList;
struct NamedFigure;
class LampLayer;
class PictureBox;
class PlaybackControls;
class PlaybackInputGuard;
class QAction;
class QKeySequence;
class QLineEdit;
class QMenu;
class QPushButton;
class QTextEdit;
class SpeedButton;
class TreeConnection;
class UpDown;

class TForm1 : public QScrollArea
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    const FigureState &figure() const { return m_figure; }
    const LedPreview &preview() const { return m_preview; }
    bool isPlaying() const;

    // Opening, pasting, dropping, copying and exporting figures.
    FigureActions *figureActions() const { return m_figureActions; }
    // The figure's history of changes.
    FigureUndo *figureUndo() const { return m_undo; }
    // Loop, speed, pause and step, and the label on the picture.
    PlaybackControls *playbackControls() const { return m_playbackControls; }

    // Loads the figure from the file at `path`, asking which one when it holds several.
    // A failure shows the error box and changes nothing.
    void openFigureFile(const QString &path);
    // Sets the ten numeric fields and the name to the figure's; lamps and toggles stay.
    void loadFigure(const NamedFigure &figure);

    // Appends an action to the picture's context menu. Its shortcut works anywhere in the
    // window; the handler runs guarded, and like all input, not while a figure plays.
    QAction *addPictureAction(const QString &text, const QKeySequence &shortcut,
                              std::function<void()> handler);
    const QList<QAction *> &pictureActions() const { return m_pictureActions; }
    // The menu a right click on the picture opens, built when first needed.
    QMenu *pictureMenu();

    // The controls, by the names the rest of the program and its tests use.
    LampLayer *PaintBox1;
    PictureBox *Tree;
    SpeedButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4;
    SpeedButton *SpeedButton5, *SpeedButton6, *SpeedButton7, *SpeedButton8;
    QLineEdit *Edit1;
    QTextEdit *NB_Trames;
    UpDown *UpDown1;
    QLineEdit *Edit2;
    QTextEdit *MilliSec;
    UpDown *UpDown2;
    QTextEdit *FigureType;
    QLineEdit *Nom;
    QPushButton *Save;
    QTextEdit *ToogleLEd;
    QTextEdit *Memo1;
    QLineEdit *BL1, *BL2, *BL3, *BL4, *BL5, *BL6, *BL7, *BL8;
    UpDown *UpDown3, *UpDown4, *UpDown5, *UpDown6, *UpDown7, *UpDown8, *UpDown9, *UpDown10;
    EagerButton *Test;
    QPushButton *Button1;
    std::unique_ptr<ImageList> ImageList1;

protected:
    bool viewportEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void chainTabOrder();
    void bindHandlers();
    template<typename Sender, typename Signal>
    void bind(Sender *sender, Signal signal, void (TForm1::*handler)());

    // Toggles
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton7Click();
    void SpeedButton8Click();
    void toggle(int led, SpeedButton *button);

    // Figure fields, reset and picture click
    void Edit1Change();
    void Edit2Change();
    void BL1Change();
    void BL2Change();
    void BL3Change();
    void BL4Change();
    void BL5Change();
    void BL6Change();
    void BL7Change();
    void BL8Change();
    void storeBlinkOrder(int slot, QLineEdit *field);
    void NomChange();
    void Button1Click();
    void TreeClick();

    // Playback and saving
    void TestClick();
    void PlayFigure();
    void stopPlayback();
    void SaveClick();
    void SaveFigure(const QString &name);

    // Figures coming in and going out
    void createPictureActions();
    void createUndoActions();
    void undoStep();
    void redoStep();
    void showPictureMenu(QPoint position);
    void showPlayDuration();
    std::array<QLineEdit *, 8> blinkOrderFields() const;

    void forgetHiddenLamps();

    FigureState m_figure;
    LedPreview m_preview;
    FigurePlayer *m_player;
    PlaybackInputGuard *m_inputGuard;
    TreeConnection *m_tree; // the board, played live with Test
    QList<QAction *> m_pictureActions;
    QMenu *m_pictureMenu = nullptr;
    FigureActions *m_figureActions = nullptr;
    FigureUndo *m_undo = nullptr;
    PlaybackControls *m_playbackControls = nullptr;
};
