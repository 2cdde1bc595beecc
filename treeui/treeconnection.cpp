#include "treeui/treeconnection.h"

#include "controls/picturemenu.h"
#include "document/figuredocument.h"
#include "messages/guarded.h"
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
    menu.addAction(tr("Connect to tree\u2026"), QKeySequence(Qt::CTRL | Qt::Key_T),
                   [this] { askPortAndConnect(); });
    menu.addAction(tr("Disconnect"), QKeySequence(), [this] { disconnectFromTree(); });
    menu.addAction(tr("Tree wiring\u2026"), QKeySequence(), [this] { askWiring(); });
    menu.addAction(tr("Write figure to tree"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T),
                   [this] { writeFigure(); });

    connect(m_link, &TreeLink::progressed, this, [this](int done, int total, const QString &step) {
        if (!m_progress)
            return;
        m_progress->setMaximum(total);
        m_progress->setLabelText(tr("%1 on %2").arg(step, m_port));
        // Last: a modal dialog handles events here, which may end the job and the dialog.
        m_progress->setValue(done);
    });
    connect(m_link, &TreeLink::connected, this, &TreeConnection::endProgress);
    connect(m_link, &TreeLink::showStored, this, &TreeConnection::endProgress);
    connect(m_link, &TreeLink::cancelled, this, &TreeConnection::endProgress);
    connect(m_link, &TreeLink::failed, this, &TreeConnection::showError);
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
    showProgress(tr("Connecting to the tree on %1").arg(port));
    m_link->connectTo(port);
}

void TreeConnection::disconnectFromTree()
{
    m_liveSent = false;
    m_link->disconnectFromTree();
}

void TreeConnection::askWiring()
{
    if (const std::optional<TreeWiring> wiring = askTreeWiring(m_window, m_wiring)) {
        m_wiring = *wiring;
        TreeSettings::setWiring(m_wiring);
    }
}

void TreeConnection::writeFigure()
{
    if (!m_link->isConnected())
        throw std::runtime_error(tr("Connect to the tree first (Ctrl+T)").toStdString());
    if (m_link->isBusy())
        return;
    showProgress(tr("Writing the figure to the tree on %1").arg(m_link->portName()));
    m_link->storeShow({ m_document.figure() }, m_wiring);
}

void TreeConnection::playLive(const FigureState &figure)
{
    if (!m_link->isConnected() || m_link->isBusy())
        return;
    m_link->playLive({ figure }, m_wiring);
    m_liveSent = true;
}

void TreeConnection::stopLive()
{
    if (!m_liveSent || !m_link->isConnected())
        return;
    m_link->stopLive();
    m_liveSent = false;
}

void TreeConnection::showProgress(const QString &title)
{
    endProgress();
    m_progress = new QProgressDialog(title, tr("Cancel"), 0, 0, m_window);
    m_progress->setObjectName(QStringLiteral("treeProgress"));
    m_progress->setWindowTitle(tr("Tree"));
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->setMinimumDuration(0);
    m_progress->setAutoClose(false);
    m_progress->setAutoReset(false);
    connect(m_progress, &QProgressDialog::canceled, m_link, &TreeLink::cancel);
    m_progress->show();
}

void TreeConnection::endProgress()
{
    if (m_progress)
        m_progress->deleteLater();
    m_progress = nullptr;
}

void TreeConnection::showError(std::exception_ptr error)
{
    endProgress();
    runGuarded([error] { std::rethrow_exception(error); });
}
