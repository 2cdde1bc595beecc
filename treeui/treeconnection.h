#pragma once

#include "firmware/showcodec.h"

#include <QObject>
#include <QPointer>

#include <exception>

class QProgressDialog;
class FigureDocument;
class PictureMenu;
class QWidget;
class TreeLink;
struct FigureState;

// The window's link to the tree's board, through the picture's menu: "Connect to tree…"
// (Ctrl+T), "Disconnect", "Tree wiring…" and "Write figure to tree" (Ctrl+Shift+T). While
// connected, the window's Test plays the figure live on the tree too (playLive, stopLive).
// The board's work runs in TreeLink's thread, so the window keeps answering; long steps show
// a progress dialog with Cancel, and errors go to the window's error path.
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

    // Called as the picture starts and stops playing the figure; nothing when not connected.
    void playLive(const FigureState &figure);
    void stopLive();

private:
    void askPortAndConnect();
    void askWiring();
    void showProgress(const QString &title);
    void endProgress();
    void showError(std::exception_ptr error);

    FigureDocument &m_document;
    QWidget *m_window;
    TreeLink *m_link;
    TreeWiring m_wiring;
    QString m_port; // as the user named it
    QPointer<QProgressDialog> m_progress;
    bool m_liveSent = false;
};
