#pragma once

// Pinelume's one window: the designer (TForm1) in the middle, exactly as it is alone, and the
// show panel (ShowPanel) in a dock on its right, over the show document (ShowDocument).
//  - "Show panel" (F9) in the picture's menu shows and hides the panel; it may float free. The
//    window's size, the panel's place and the list's columns are remembered.
//  - Undo and Redo work the show's history while the focus is in the panel, the figure's
//    otherwise (a QUndoGroup that follows the focus).
//  - The title names the show and marks its unsaved changes.
//
// Ending: the window owns the show document, the designer and the panel, and takes them down
// in that order reversed: the panel first (it stops the show playing on the designer's player
// and tree), then the designer, then the document; so every way of ending (the window closed,
// the application quit, the session's end, SIGTERM) ends the same way, whatever plays, is
// written or exported meanwhile. Closing asks about the show's unsaved changes; the session's
// end asks only where the session lets it, and SIGTERM never asks (see endWithoutAsking()).

#include <QMainWindow>

class QDockWidget;
class QSessionManager;
class ShowDocument;
class ShowPanel;
class TForm1;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Loads the figure from the file at `path` into the designer.
    void openFigureFile(const QString &path);
    // Opens the file as the show, in the panel, shown with its list focused.
    void openShowFile(const QString &path);
    // Shows or hides the panel; shown, it takes the focus.
    void setPanelShown(bool shown);

    TForm1 *designer() const { return m_designer; }
    ShowPanel *panel() const { return m_panel; }
    ShowDocument *showDocument() const { return m_show; }
    QAction *panelAction() const { return m_panelAction; }

    // From now on the window closes without asking about unsaved changes: they are left
    // unsaved. For an end that no one is there to answer (SIGTERM) or was already asked about.
    void endWithoutAsking() { m_asking = false; }
    // The session manager's request to save before the session ends: asks about the show's
    // unsaved changes where the session allows it, and cancels the end on Cancel.
    void commitData(QSessionManager &manager);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Stops whatever plays, the show's and the designer's, and keeps the layout.
    void windUp();
    void followFocus(QWidget *now);
    void showTitle();
    void fitOnScreen(int waitsLeft);
    int separator() const;
    void restoreLayout();
    void saveLayout() const;

    ShowDocument *m_show; // made first, goes last
    TForm1 *m_designer;
    QDockWidget *m_dock;
    ShowPanel *m_panel;
    QAction *m_panelAction;
    QSize m_wanted; // the window's size with the panel beside the designer
    bool m_asking = true;
};
