#pragma once

#include <QImage>
#include <QMainWindow>
#include <QTimer>

#include <array>
#include <cstdint>
#include <vector>

class FigureDocument;
class FigureUndo;
class FigurePlayer;
class QLabel;
class QMimeData;
class QTableView;
class ShowEdits;
class ShowModel;
class ShowPlayer;
class ShowTimeline;
class TreeConnection;
struct NamedFigure;

// What the show window works with, all of it the designer's.
struct ShowWindowParts {
    FigureDocument &document; // the figure Add and Replace take, and a row's Enter loads
    FigureUndo &history; // the one history of both windows
    FigurePlayer &player; // the picture's
    QAction *loop; // the picture menu's Loop
    TreeConnection *tree; // the board, for Write show and live play; may be null
};

// The show: a list of figures that the tree plays one after another, in a window of its own
// beside the designer. The list shows each figure's numbers, duration and start, with the
// show's total and its room on the tree and in the exported program beside it; the figures are
// added from the designer, replaced, removed, duplicated, moved (by dragging, Alt+Up,
// Alt+Down), cut, copied and pasted as figure lines, each edit a step of the one history. The
// show is a file of figure lines (Open, Save, Save As, recent shows, dropped files); it plays
// on the picture in order, with a timeline to play from any moment, live on the tree when
// connected, is written to the tree, and exported as a program or an animation.
class ShowWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit ShowWindow(ShowWindowParts parts, QWidget *parent = nullptr);
    ~ShowWindow() override;

    // Opens the file as the show, asking first about unsaved changes; false when the user
    // cancelled or the file could not be read (the error is shown).
    bool openShow(const QString &path);
    // Asks Save / Discard / Cancel when the show has unsaved changes; true when it may go.
    bool confirmDiscard();
    QTableView *list() const { return m_list; }
    const ShowModel &model() const { return *m_model; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createActions();
    void addRecentMenu(QMenu *file);

    std::vector<int> selectedRows() const;
    std::vector<NamedFigure> selectedFigures() const;
    void selectRows(int first, int count);
    void addFigure();
    void replaceFigure();
    void removeFigures(const QString &verb);
    void duplicateFigures();
    void moveBy(int offset);
    void copyFigures();
    void cutFigures();
    void pasteFigures();
    void takeDrop(const QMimeData *data, int row);
    void loadIntoDesigner(int row);

    void openClicked();
    void openRecent(const QString &path);
    bool save();
    bool saveAs();
    bool writeTo(const QString &path);
    void rememberRecent(const QString &path);

    void playFrom(std::int64_t ms);
    void togglePlay();
    void stop();
    void showPosition();
    // Pause and the steps act only while a show plays.
    void showPlayState();

    void writeToTree();
    void exportFirmware();
    void exportAnimation();

    void showState();
    void showTotals();

    ShowWindowParts m_parts;
    ShowModel *m_model;
    ShowEdits *m_edits;
    ShowPlayer *m_player;
    QTableView *m_list;
    ShowTimeline *m_timeline;
    QLabel *m_total;
    QLabel *m_capacity;
    QLabel *m_position;
    QMenu *m_recentMenu = nullptr;
    QAction *m_playAction = nullptr;
    QAction *m_pauseAction = nullptr;
    std::array<QAction *, 2> m_stepActions {};
    QTimer m_positionTimer;
    QTimer m_totalsTimer;
};
