#include "files/figureactions.h"

#include "animation/animationexport.h"
#include "controls/picturemenu.h"
#include "document/figuredocument.h"
#include "figurefile/figureline.h"
#include "figurefile/figurename.h"
#include "files/animationexportjob.h"
#include "files/animationfiledialog.h"
#include "files/figuredropfilter.h"
#include "files/figuresource.h"
#include "files/filesmessages.h"
#include "files/firmwarefiledialog.h"
#include "firmware/firmwaresketch.h"
#include "messages/guarded.h"
#include "model/namedfigure.h"
#include "model/pinelumeerror.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QTimer>

FigureActions::FigureActions(FigureDocument &document, PictureMenu &menu, QWidget *window)
    : QObject(window)
    , m_document(document)
    , m_window(window)
{
    setObjectName(QStringLiteral("figureActions"));
    menu.addAction(tr("Open\u2026"), QKeySequence(Qt::CTRL | Qt::Key_O),
                   [this] { openFigureDialog(); });
    menu.addAction(tr("Paste figure"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V),
                   [this] { pasteFigure(); });
    menu.addAction(tr("Copy figure line"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
                   [this] { copyFigureLine(); });
    menu.addAction(tr("Export animation\u2026"), QKeySequence(Qt::CTRL | Qt::Key_E),
                   [this] { ExportAnimationClick(); });
    menu.addAction(tr("Export firmware\u2026"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
                   [this] { ExportFirmwareClick(); });
}

void FigureActions::takeDropsOn(QWidget *area)
{
    new FigureDropFilter(
            area, [this](const FigureOffer &offer) { takeDroppedFigure(offer); }, this);
}

void FigureActions::openFigureFile(const QString &path)
{
    runGuarded([this, &path] {
        if (const std::optional<NamedFigure> figure = figureFromFile(m_window, path))
            m_document.load(*figure);
    });
}

void FigureActions::openFigureDialog()
{
    const QString path = QFileDialog::getOpenFileName(m_window, tr("Open figure"),
                                                      QDir::currentPath(),
                                                      tr("Figure files (*.txt);;All files (*)"));
    if (!path.isEmpty())
        openFigureFile(path);
}

void FigureActions::pasteFigure()
{
    const FigureOffer offer = FigureOffer::of(QGuiApplication::clipboard()->mimeData());
    if (const std::optional<NamedFigure> figure
        = figureFromOffer(m_window, offer, tr("The clipboard")))
        m_document.load(*figure);
}

// The line Save would write, without its line end, so it pastes into the middle of a program.
// The line goes into the user's program as it is, so a name that could break out of its
// comment is refused as Save refuses it.
void FigureActions::copyFigureLine()
{
    const std::string name = m_document.name().toStdString();
    if (const std::optional<Message> problem = figureNameProblem(name)) {
        throw PinelumeError(PinelumeError::Kind::Copy,
                            Message::of<FilesMessage::CannotCopyFigureLine>(*problem));
    }
    QGuiApplication::clipboard()->setText(
            QString::fromStdString(FigureCallLine(m_document.figure(), name)));
}

// Loaded once the drop has ended: a drop source may give up on a drop that is not answered
// while the chooser or the error box waits for the user.
void FigureActions::takeDroppedFigure(const FigureOffer &offer)
{
    QTimer::singleShot(0, this, [this, offer] {
        runGuarded([this, &offer] {
            if (const std::optional<NamedFigure> figure
                = figureFromOffer(m_window, offer, tr("The dropped text")))
                m_document.load(*figure);
        });
    });
}

void FigureActions::ExportAnimationClick()
{
    const QString path = askAnimationPath(m_window);
    if (!path.isEmpty())
        ExportAnimation(path);
}

// A long figure takes seconds, so the export runs off the GUI thread, on a copy of the figure.
void FigureActions::ExportAnimation(const QString &path)
{
    const FigureState figure = m_document.figure();
    runAnimationExport(m_window, path,
                       [figure](const QImage &picture, const std::string &file,
                                const FrameProgress::Report &report) {
                           return exportAnimation(figure, picture, file, report);
                       });
}

void FigureActions::ExportFirmwareClick()
{
    const QString path = askFirmwarePath(m_window, m_document.name());
    if (!path.isEmpty())
        ExportFirmware(path);
}

void FigureActions::ExportFirmware(const QString &path)
{
    exportFirmware({ m_document.namedFigure() }, QFile::encodeName(path).toStdString());
}
