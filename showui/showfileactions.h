#pragma once

#include <QObject>
#include <QString>

class QMenu;
class QMimeData;
class QWidget;
class ShowDocument;
class TreeConnection;

// The show's way in and out, from the panel's File and Tree menus: Open (Ctrl+O), Open recent
// (the last eight), Save (Ctrl+S), Save as (Ctrl+Shift+S), files and figure lines dropped on
// the list, the exports as a program for the board or an animation, and Write show to tree
// (Ctrl+Shift+T). Before the show in the panel is replaced, unsaved changes are asked about.
class ShowFileActions : public QObject
{
    Q_OBJECT

public:
    // `tree` may be null: there is then no way to the tree.
    ShowFileActions(ShowDocument &show, TreeConnection *tree, QWidget &panel, QMenu &file,
                    QMenu &treeMenu);

    // Opens the file as the show, asking first about unsaved changes; false when the user
    // cancelled or the file could not be read (the error is shown).
    bool openShow(const QString &path);
    // Asks Save / Discard / Cancel when the show has unsaved changes; true when it may go.
    bool confirmDiscard();
    bool save();

signals:
    // A show was opened: the panel selects its first figure.
    void opened();

private:
    void addRecentMenu(QMenu &file);
    void openClicked();
    bool saveAs();
    bool writeTo(const QString &path);
    void rememberRecent(const QString &path);
    void takeDrop(const QMimeData *data, int row);
    void writeToTree();
    void exportFirmware();
    void exportAnimation();

    ShowDocument &m_show;
    TreeConnection *m_tree;
    QWidget &m_panel;
    QMenu *m_recentMenu = nullptr;
};
