#pragma once

#include "firmware/showcodec.h"

#include <QObject>
#include <QPointer>

#include <exception>
#include <vector>

class QAction;
class QProgressDialog;
class FigureDocument;
class PictureMenu;
class QWidget;
class TreeLink;
class Transport;
struct TransportCue;
struct FigureState;

// The window's link to the tree's board, through the picture's menu: "Connect to tree…"
// (Ctrl+T), "Disconnect", "Tree wiring…" and "Write figure to tree" (Ctrl+Shift+T). While
// connected, the tree plays live whatever the window's transport plays, in step with the
// picture (follow()).
// The board's work runs in TreeLink's thread, so the window keeps answering; long steps show
// a progress dialog with Cancel, and errors go to the window's error path.
//
// It always says what the tree is doing, in label() for the picture: not connected,
// connecting to a port, or connected to it with the figures of its show; and what became of
// the last connect or write, or how far one under way is. The actions that cannot act now
// (Disconnect and Write without a board, Connect and Write while a job is under way) are
// disabled. All of it follows what the board's thread reported, never what was asked.
class TreeConnection : public QObject
{
    Q_OBJECT

public:
    // Adds the tree's actions to the picture's menu; `window` is the parent of their dialogs.
    TreeConnection(FigureDocument &document, PictureMenu &menu, QWidget *window);
    ~TreeConnection() override;

    TreeLink &link() { return *m_link; }
    TreeWiring wiring() const { return m_wiring; }

    // Connects to the board on `port` and remembers the port.
    void connectTo(const QString &port);
    void disconnectFromTree();
    // Stores the figure shown as the tree's show.
    void writeFigure();
    // Stores the figures as the tree's show.
    void writeShow(const std::vector<FigureState> &figures);
    bool isConnected() const;
    // Whether a write can start now: connected, and no job under way.
    bool canWrite() const;

    // While connected, the tree plays what the transport plays, in step with the picture: its
    // every start, pause, step, seek, change of speed or loop, and stop.
    void follow(Transport &transport);

    // What the tree is doing, in one to three lines.
    QString label() const;

signals:
    void labelChanged(const QString &label);
    void canWriteChanged(bool canWrite);

private:
    // What was asked of the board and has not ended yet.
    enum class Attempt { None, Connect, Write };

    // `doing` is what the label says meanwhile: "Writing the show…".
    void store(const std::vector<FigureState> &figures, const QString &title, const QString &doing);
    void askPortAndConnect();
    void askWiring();
    void showProgress(const QString &title);
    void endProgress();
    // The outcome of the attempt under way, once the link is no longer busy.
    void endAttempt(const QString &result);
    void showCancelled();
    void showError(std::exception_ptr error);
    void showState();
    void followCue(const TransportCue &cue);

    FigureDocument &m_document;
    QWidget *m_window;
    TreeLink *m_link;
    TreeWiring m_wiring;
    QString m_port; // as the user named it
    QPointer<QProgressDialog> m_progress;
    QAction *m_connectAction;
    QAction *m_disconnectAction;
    QAction *m_writeAction;
    Attempt m_attempt = Attempt::None;
    QString m_writing; // what the label says while a write is under way
    bool m_couldWrite = false;
    QString m_step; // how far the attempt under way is
    QString m_result; // what became of the last attempt
    QString m_shownLabel;
};
