/*
 * Ties the link to the tree to the window: its menu actions, a progress dialog, a status label and
 * the playing transport. A connect or a write sets the attempt, opens the dialog and asks the
 * link; the link's signals then bring progress and finally a result, which closes the attempt
 * again. Live cues take another path: they go straight to the link, with no attempt and no dialog.
 * The actions and the label are both refreshed from the link's state and the attempt in one place,
 * showState().
 */
#include "treeui/treeconnection.h"

#include "controls/picturemenu.h"
#include "document/figuredocument.h"
#include "messages/guarded.h"
#include "messages/translatedmessage.h"
#include "transport/transport.h"
#include "treelink/liveposition.h"
#include "treelink/treelink.h"
#include "treeui/treeportdialog.h"
#include "treeui/treesettings.h"
#include "treeui/treewiringdialog.h"

#include <QAction>
#include <QProgressDialog>

TreeConnection::TreeConnection(FigureDocument &document, PictureMenu &menu, QWidget *window)
    : QObject(window)
    , m_document(document)
    , m_window(window)
    , m_link(new TreeLink(this))
    , m_wiring(TreeSettings::wiring())
{
    setObjectName(QStringLiteral("treeConnection"));
    m_connectAction = menu.addAction(tr("Connect to tree\u2026"),
                                     QKeySequence(Qt::CTRL | Qt::Key_T),
                                     [this] { askPortAndConnect(); });
    m_disconnectAction
            = menu.addAction(tr("Disconnect"), QKeySequence(), [this] { disconnectFromTree(); });
    menu.addAction(tr("Tree wiring\u2026"), QKeySequence(), [this] { askWiring(); });
    m_writeAction = menu.addAction(tr("Write figure to tree"),
                                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T),
                                   [this] { writeFigure(); });

    connect(m_link, &TreeLink::progressed, this, [this](int done, int total, const QString &step) {
        // Live play runs without an attempt, so its progress leaves the label alone. A total of 0
        // is kept out of the division; 3 of 12 gives 25%.
        if (m_attempt != Attempt::None && total > 0) {
            m_step = tr("%1: %2%").arg(step).arg(done * 100 / total);
            showState();
        }
        if (!m_progress)
            return;
        m_progress->setMaximum(total);
        m_progress->setLabelText(tr("%1 on %2").arg(step, m_port));
        // Last: a modal dialog handles events here, which may end the job and the dialog.
        m_progress->setValue(done);
    });
    connect(m_link, &TreeLink::stateChanged, this, &TreeConnection::showState);
    connect(m_link, &TreeLink::connected, this, [this] { endAttempt(QString()); });
    connect(m_link, &TreeLink::showStored, this,
            [this] { endAttempt(tr("The last write was stored.")); });
    connect(m_link, &TreeLink::cancelled, this, &TreeConnection::showCancelled);
    connect(m_link, &TreeLink::failed, this, &TreeConnection::showError);
    // Sets the first label and action states. It must follow the menu calls above, because it uses
    // the actions they return.
    showState();
}

TreeConnection::~TreeConnection() = default;

void TreeConnection::askPortAndConnect()
{
    const QString port = askTreePort(m_window, TreeSettings::port());
    if (!port.isEmpty())
        connectTo(port);
}

void TreeConnection::connectTo(const QString &port)
{
    TreeSettings::setPort(port);
    m_port = port;
    // Set before the link is asked, so that whatever it reports is put down to this connect.
    m_attempt = Attempt::Connect;
    m_step.clear();
    m_result.clear();
    showProgress(tr("Connecting to the tree on %1").arg(port));
    m_link->connectTo(port);
    showState();
}

void TreeConnection::disconnectFromTree()
{
    m_link->disconnectFromTree();
}

void TreeConnection::askWiring()
{
    // No answer keeps the wiring as it was. A new one is sent along with the next write or cue;
    // nothing is sent from here.
    if (const std::optional<TreeWiring> wiring = askTreeWiring(m_window, m_wiring)) {
        m_wiring = *wiring;
        TreeSettings::setWiring(m_wiring);
    }
}

void TreeConnection::writeFigure()
{
    store({ m_document.figure() },
          tr("Writing the figure to the tree on %1").arg(m_link->portName()),
          tr("Writing the figure\u2026"));
}

void TreeConnection::writeShow(const std::vector<FigureState> &figures)
{
    store(figures, tr("Writing the show to the tree on %1").arg(m_link->portName()),
          tr("Writing the show\u2026"));
}

void TreeConnection::store(const std::vector<FigureState> &figures, const QString &title,
                           const QString &doing)
{
    // Both checks come before any member changes, so a refused write leaves a running attempt and
    // its dialog untouched.
    if (!m_link->isConnected())
        throw std::runtime_error(tr("Connect to the tree first (Ctrl+T)").toStdString());
    // The actions are disabled meanwhile; a write asked some other way is told, not dropped.
    if (m_link->isBusy())
        throw std::runtime_error(
                tr("The tree on %1 is still busy with the last job: write again once it ended")
                        .arg(m_link->portName())
                        .toStdString());
    // The previous result can stay in m_result: the label passes over it during an attempt, and
    // endAttempt() replaces it.
    m_attempt = Attempt::Write;
    m_writing = doing;
    m_step.clear();
    showProgress(title);
    m_link->storeShow(figures, m_wiring);
    showState();
}

void TreeConnection::follow(Transport &transport)
{
    connect(&transport, &Transport::cued, this, &TreeConnection::followCue);
    // A tree connected while something plays joins in where the picture stands.
    connect(m_link, &TreeLink::connected, &transport, [this, &transport] {
        if (transport.isPlaying())
            followCue(transport.cue());
    });
}

// The tree shows what the picture shows, on the computer's clock: the cue's moment and speed
// are the picture's own.
void TreeConnection::followCue(const TransportCue &cue)
{
    // A cue that comes while the link is busy is dropped here, not kept for later.
    if (!m_link->isConnected() || m_link->isBusy())
        return;
    if (cue.kind == TransportCue::Kind::Stop) {
        m_link->stopLive();
        return;
    }
    LiveStart start;
    start.fromMs = cue.fromMs;
    start.startsAt = cue.startsAt;
    start.rateNumerator = cue.speed.numerator;
    start.rateDenominator = cue.speed.denominator;
    start.loop = cue.loop;
    start.hold = cue.kind == TransportCue::Kind::Hold;
    // Any cue but a Stop must carry its figures, since the pointer is followed unchecked.
    m_link->playLive(*cue.figures, m_wiring, start);
}

bool TreeConnection::canWrite() const
{
    return m_link->isConnected() && !m_link->isBusy();
}

bool TreeConnection::isConnected() const
{
    return m_link->isConnected();
}

// The first line is the state, the second, if there is one, the detail. A connect under way comes
// before what the board says.
QString TreeConnection::label() const
{
    const TreeBoard &board = m_link->board();
    QString state;
    if (m_attempt == Attempt::Connect)
        state = tr("Tree: connecting to %1\u2026").arg(m_port);
    else if (!board.isConnected())
        state = tr("Tree: not connected");
    else if (!board.showStored)
        state = tr("Tree: connected to %1, no show stored").arg(board.portName);
    else if (board.figureCount == 1)
        state = tr("Tree: connected to %1, its show has 1 figure").arg(board.portName);
    else
        state = tr("Tree: connected to %1, its show has %2 figures")
                        .arg(board.portName)
                        .arg(board.figureCount);

    QString detail = m_result;
    // During an attempt the detail is the latest step. Until the first one arrives, a write shows
    // its own text and a connect has no second line.
    if (m_attempt != Attempt::None)
        detail = !m_step.isEmpty() ? m_step : m_attempt == Attempt::Write ? m_writing : QString();
    return detail.isEmpty() ? state : state + QLatin1Char('\n') + detail;
}

void TreeConnection::showState()
{
    const bool busy = m_link->isBusy();
    m_connectAction->setEnabled(!busy);
    // Stays enabled during a connect, so that one under way can be given up.
    m_disconnectAction->setEnabled(m_link->isConnected() || m_attempt == Attempt::Connect);
    m_writeAction->setEnabled(canWrite());
    // Runs on every progress step, so both signals are sent only when their value differs from the
    // last one sent.
    if (canWrite() != m_couldWrite) {
        m_couldWrite = canWrite();
        emit canWriteChanged(m_couldWrite);
    }
    const QString text = label();
    if (text == m_shownLabel)
        return;
    m_shownLabel = text;
    emit labelChanged(text);
}

void TreeConnection::showProgress(const QString &title)
{
    endProgress();
    // The range 0 to 0 shows a busy bar until the first progress brings a real total.
    m_progress = new QProgressDialog(title, tr("Cancel"), 0, 0, m_window);
    m_progress->setObjectName(QStringLiteral("treeProgress"));
    m_progress->setWindowTitle(tr("Tree"));
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->setMinimumDuration(0);
    // Reaching the maximum must not close or reset the dialog: the job ends when the link says so,
    // not at the last step.
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    // Cancel only asks the link; the attempt lasts until the link reports how the job ended.
    connect(m_progress, &QProgressDialog::canceled, m_link, &TreeLink::cancel);
    m_progress->show();
}

void TreeConnection::endProgress()
{
    // Deleted later, not at once, because this can run from events handled inside the dialog's own
    // setValue(). Clearing the pointer keeps later progress away from it.
    if (m_progress)
        m_progress->deleteLater();
    m_progress = nullptr;
}

// Signals of jobs that ended while another waits, such as a connect cancelled by a Disconnect,
// leave the attempt as it is.
void TreeConnection::endAttempt(const QString &result)
{
    if (m_link->isBusy())
        return;
    endProgress();
    // Without an attempt, as after live play, the last result stays on the label.
    if (m_attempt == Attempt::None)
        return;
    m_attempt = Attempt::None;
    m_step.clear();
    m_result = result;
    showState();
}

void TreeConnection::showCancelled()
{
    // The text is chosen before endAttempt() clears the attempt. With none under way, endAttempt()
    // drops it.
    endAttempt(m_attempt == Attempt::Connect
                       ? tr("Connecting to %1 was cancelled.").arg(m_port)
                       : tr("The last write was cancelled; the tree keeps the show it had."));
}

void TreeConnection::showError(std::exception_ptr error)
{
    QString reason;
    try {
        // Rethrown because the translation works on the exception being handled, so it has to be
        // called inside a catch.
        std::rethrow_exception(error);
    } catch (...) {
        reason = TranslatedMessage::ofCurrentException();
    }
    if (m_attempt == Attempt::Connect)
        endAttempt(tr("Connecting to %1 failed: %2").arg(m_port, reason));
    else if (m_attempt == Attempt::Write)
        endAttempt(tr("The last write failed: %1").arg(reason));
    else
        endProgress();
    // Comes last, once the attempt and its dialog have been dealt with, and hands on the original
    // exception rather than the translated text.
    runGuarded([error] { std::rethrow_exception(error); });
}
