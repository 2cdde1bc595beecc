#pragma once

#include <QList>
#include <QWidget>

class FigureDocument;
class QAction;
class QTableView;
class ShowDocument;
class ShowFileActions;
class ShowListEdits;
class ShowPlayControls;
class ShowTimeline;
class ShowTotals;
class Transport;
class TreeConnection;

// What the show panel works with, all of it the designer's.
struct ShowPanelParts {
    FigureDocument &document; // the figure Add and Replace take, and a row's Enter loads
    Transport &transport; // what plays on the picture, and on the tree beside it
    QAction *loop; // the picture menu's Loop
    TreeConnection *tree; // the board, for Write show; may be null
    QList<QAction *> history; // the window's Undo and Redo, listed in the Edit menu
};

// The show beside the designer: a list of the figures that the tree plays one after another,
// with the show's totals beside it and its timeline under it, and a menu bar of its own. Its
// jobs are each a class of their own: ShowFileActions (open, save, recent, drops, exports, the
// tree), ShowListEdits (the list's edits), ShowPlayControls (the play) and ShowTotals (the
// length and room). Its keys work while the focus is in it; the show itself, its file and its
// history are the ShowDocument's.
//
// It must go before the designer whose parts it uses: its destructor stops the show playing on
// the designer's transport.
class ShowPanel : public QWidget
{
    Q_OBJECT

public:
    ShowPanel(ShowDocument &show, ShowPanelParts parts, QWidget *parent = nullptr);
    ~ShowPanel() override;

    // Opens the file as the show, asking first about unsaved changes; false when the user
    // cancelled or the file could not be read (the error is shown).
    bool openShow(const QString &path);
    // Asks Save / Discard / Cancel when the show has unsaved changes; true when it may go.
    bool confirmDiscard();
    // Stops the show playing, on the picture and on the tree.
    void stop();

    ShowDocument &document() const { return m_show; }
    QTableView *list() const { return m_list; }
    // The width that shows a whole row of the list beside the totals.
    int fullWidth() const;

    // The list's column widths, as the window's settings keep them.
    QByteArray columnState() const;
    void restoreColumnState(const QByteArray &state);

private:
    void createList();
    void createMenus(const ShowPanelParts &parts);

    ShowDocument &m_show;
    QTableView *m_list;
    ShowTimeline *m_timeline;
    ShowTotals *m_totals;
    ShowFileActions *m_files = nullptr;
    ShowListEdits *m_edits = nullptr;
    ShowPlayControls *m_play = nullptr;
};
