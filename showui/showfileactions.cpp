/*
 * Connects the show panel's menus and drops to the show's file, to the tree and to the exports.
 * Opening and saving pass through the document, and a path is remembered as recent only after the
 * document has taken it. Before another show replaces the current one, unsaved changes are asked
 * about, and a refusal anywhere along that path stops the opening. Work that can throw runs inside
 * runGuarded, so methods that report success set a flag as the last guarded statement and return
 * it.
 */
#include "showui/showfileactions.h"

#include "animation/animationexport.h"
#include "figurefile/figurereader.h"
#include "files/animationexportjob.h"
#include "files/animationfiledialog.h"
#include "files/filesmessages.h"
#include "files/firmwarefiledialog.h"
#include "firmware/firmwaresketch.h"
#include "messages/guarded.h"
#include "model/pinelumeerror.h"
#include "show/showfile.h"
#include "showdocument/showdocument.h"
#include "showdocument/showedits.h"
#include "showdocument/showmodel.h"
#include "showui/panelactions.h"
#include "treeui/treeconnection.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QUrl>

namespace {

// Staying below ten also gives each entry of the recent menu a single digit as its key.
constexpr int RecentShowCount = 8;
constexpr auto RecentKey = "show/recent";

QStringList recentShows()
{
    // Before any show has been remembered the value is missing and this gives an empty list, which
    // the menu shows as one disabled entry.
    return QSettings().value(QLatin1StringView(RecentKey)).toStringList();
}

} // namespace

ShowFileActions::ShowFileActions(ShowDocument &show, TreeConnection *tree, QWidget &panel,
                                 QMenu &file, QMenu &treeMenu)
    : QObject(&panel)
    , m_show(show)
    , m_tree(tree)
    , m_panel(panel)
{
    addPanelAction(&panel, &file, tr("&Open show\u2026"), QKeySequence::Open,
                   [this] { openClicked(); });
    addRecentMenu(file);
    addPanelAction(&panel, &file, tr("&Save"), QKeySequence::Save, [this] { save(); });
    addPanelAction(&panel, &file, tr("Save &as\u2026"),
                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { saveAs(); });
    file.addSeparator();
    addPanelAction(&panel, &file, tr("Export show &firmware\u2026"), QKeySequence(),
                   [this] { exportFirmware(); });
    addPanelAction(&panel, &file, tr("Export show &animation\u2026"), QKeySequence(),
                   [this] { exportAnimation(); });
    QAction *write = addPanelAction(&panel, &treeMenu, tr("&Write show to tree"),
                                    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T),
                                    [this] { writeToTree(); });
    // As the designer's Write figure: only while a write can start.
    write->setEnabled(m_tree && m_tree->canWrite());
    // Without a tree connection the action was disabled above, and nothing will enable it later.
    if (m_tree)
        connect(m_tree, &TreeConnection::canWriteChanged, write, &QAction::setEnabled);

    // takeDrop throws when a dropped file cannot be read, and an exception must not travel through
    // Qt's signal delivery, hence the guard here.
    connect(&m_show.model(), &ShowModel::dropRequested, this,
            [this](const QMimeData *data, int row) { runGuarded([&] { takeDrop(data, row); }); });
}

void ShowFileActions::addRecentMenu(QMenu &file)
{
    m_recentMenu = file.addMenu(tr("Open &recent"));
    m_recentMenu->setObjectName(QStringLiteral("recentShows"));
    // Filled anew each time it is about to show, so it includes shows opened or saved since the
    // last time. The old entries must be cleared first, or they would pile up.
    connect(m_recentMenu, &QMenu::aboutToShow, this, [this] {
        m_recentMenu->clear();
        const QStringList paths = recentShows();
        for (int i = 0; i < paths.size(); ++i) {
            // Copied into the handler, since the list of paths is gone by the time an entry is
            // clicked.
            const QString path = paths[i];
            m_recentMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(path), this,
                                    [this, path] { runGuarded([&] { openShow(path); }); });
        }
        if (paths.isEmpty())
            m_recentMenu->addAction(tr("No recent shows"))->setEnabled(false);
    });
}

bool ShowFileActions::confirmDiscard()
{
    if (!m_show.isModified())
        return true;
    const QMessageBox::StandardButton answer = QMessageBox::warning(
            &m_panel, tr("Unsaved show"),
            tr("The show %1 has changes that are not saved.")
                    .arg(m_show.path().isEmpty() ? tr("(untitled)")
                                                 : QFileInfo(m_show.path()).fileName()),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    // Saving must succeed to count as consent: if the file dialog is cancelled or the write fails,
    // save returns false and the unsaved show stays open.
    if (answer == QMessageBox::Save)
        return save();
    return answer == QMessageBox::Discard;
}

bool ShowFileActions::openShow(const QString &path)
{
    if (!confirmDiscard())
        return false;
    bool opened = false;
    // If the file cannot be read, the statements after the open are skipped, `opened` stays false,
    // and the recent list does not gain the path.
    runGuarded([&] {
        m_show.open(path);
        // The document's path is used because it is absolute, so one file reached through
        // different relative paths is listed once.
        rememberRecent(m_show.path());
        opened = true;
    });
    // Sent only after the document has the new list. The local flag hides the signal of the same
    // name, hence `this->`.
    if (opened)
        emit this->opened();
    return opened;
}

void ShowFileActions::openClicked()
{
    const QString path = QFileDialog::getOpenFileName(
            &m_panel, tr("Open show"), QFileInfo(m_show.path()).path(),
            tr("Figure files (*.txt *.ino *.c *.cpp *.h);;All files (*)"));
    if (!path.isEmpty())
        openShow(path);
}

bool ShowFileActions::save()
{
    // A show that was never saved has no file to replace, so the user is asked for one.
    if (m_show.path().isEmpty())
        return saveAs();
    return writeTo(m_show.path());
}

bool ShowFileActions::saveAs()
{
    QString path = QFileDialog::getSaveFileName(&m_panel, tr("Save show"), m_show.path(),
                                                tr("Shows (*.txt);;All files (*)"));
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".txt");
    return writeTo(path);
}

bool ShowFileActions::writeTo(const QString &path)
{
    bool written = false;
    runGuarded([&] {
        m_show.saveAs(path);
        rememberRecent(m_show.path());
        written = true;
    });
    return written;
}

void ShowFileActions::rememberRecent(const QString &path)
{
    QStringList paths = recentShows();
    // Removing the path before putting it in front moves a known show to the top instead of
    // listing it twice. With eight others already there, the list grows to nine and the one used
    // longest ago falls off.
    paths.removeAll(path);
    paths.prepend(path);
    while (paths.size() > RecentShowCount)
        paths.removeLast();
    QSettings().setValue(QLatin1StringView(RecentKey), paths);
}

// Files, each read whole before any goes in, or figure lines as text.
void ShowFileActions::takeDrop(const QMimeData *data, int row)
{
    std::vector<NamedFigure> figures;
    // Asked before the text, because Qt also offers dropped URLs as text, and files would then be
    // read as figure lines.
    if (data->hasUrls()) {
        for (const QUrl &url : data->urls()) {
            if (!url.isLocalFile()) {
                // Throwing here, or from the reading below, leaves the show untouched even when
                // earlier files were read, as nothing is inserted until the loop is done.
                throw PinelumeError(PinelumeError::Kind::Read,
                                    Message::of<FilesMessage::OnlyLocalFiles>(
                                            url.toDisplayString().toStdString()));
            }
            const std::vector<NamedFigure> read
                    = readShowFile(QFile::encodeName(url.toLocalFile()).toStdString());
            figures.insert(figures.end(), read.begin(), read.end());
        }
        // Files go at the end, in order.
        row = m_show.model().rowCount();
    } else if (data->hasText()) {
        figures = ReadFigureText(data->text().toStdString(), tr("The dropped text").toStdString());
    }
    // One insertion for the whole drop, so a single undo takes back the figures of several files.
    // If no figures were found, insert makes no step.
    m_show.edits().insert(row, figures, tr("Drop"));
}

// A show too large for the tree is refused by the link, with its size, before anything is sent.
void ShowFileActions::writeToTree()
{
    // An empty show is not sent, so the action does nothing then.
    if (m_tree && m_show.model().rowCount() > 0)
        m_tree->writeShow(m_show.show().states());
}

void ShowFileActions::exportFirmware()
{
    // The suggested name drops only the last suffix: "Party.v2.txt" gives "Party.v2".
    const QString name = m_show.path().isEmpty() ? tr("show")
                                                 : QFileInfo(m_show.path()).completeBaseName();
    const QString path = askFirmwarePath(&m_panel, name);
    // The leading :: selects the free function; without it the name would mean this method, which
    // takes no arguments.
    if (!path.isEmpty())
        ::exportFirmware(m_show.show().figures(), QFile::encodeName(path).toStdString());
}

// A long show takes seconds, so the export runs off the GUI thread, on a copy of the show.
void ShowFileActions::exportAnimation()
{
    const QString path = askAnimationPath(&m_panel);
    if (path.isEmpty())
        return;
    const std::vector<FigureState> figures = m_show.show().states();
    // The function holds its figures by value and uses neither the panel nor the document, so
    // edits made while it runs cannot reach it.
    runAnimationExport(&m_panel, path,
                       [figures](const QImage &picture, const std::string &file,
                                 const FrameProgress::Report &report) {
                           return exportShowAnimation(figures, picture, file, report);
                       });
}
