#include "app/figureactions.h"

#include "animation/animationexport.h"
#include "animation/exportcancelled.h"
#include "app/animationfiledialog.h"
#include "app/figuredropfilter.h"
#include "app/figuresource.h"
#include "app/firmwarefiledialog.h"
#include "app/guarded.h"
#include "app/longjob.h"
#include "app/mappedbitmap.h"
#include "app/noticebox.h"
#include "app/tree.h"
#include "figurefile/figureline.h"
#include "figurefile/figurename.h"
#include "firmware/firmwaresketch.h"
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
#include <QLocale>
#include <QTimer>

FigureActions::FigureActions(TForm1 &window)
    : QObject(&window)
    , m_window(window)
{
    window.addPictureAction(tr("Open\u2026"), QKeySequence(Qt::CTRL | Qt::Key_O),
                            [this] { openFigureDialog(); });
    window.addPictureAction(tr("Paste figure"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V),
                            [this] { pasteFigure(); });
    window.addPictureAction(tr("Copy figure line"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
                            [this] { copyFigureLine(); });
    window.addPictureAction(tr("Export animation\u2026"), QKeySequence(Qt::CTRL | Qt::Key_E),
                            [this] { ExportAnimationClick(); });
    window.addPictureAction(tr("Export firmware\u2026"),
                            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E),
                            [this] { ExportFirmwareClick(); });
    new FigureDropFilter(
            window.widget(), [this](const FigureOffer &offer) { takeDroppedFigure(offer); }, this);
}

void FigureActions::openFigureDialog()
{
    const QString path = QFileDialog::getOpenFileName(&m_window, tr("Open figure"),
                                                      QDir::currentPath(),
                                                      tr("Figure files (*.txt);;All files (*)"));
    if (path.isEmpty())
        return;
    if (const std::optional<NamedFigure> figure = figureFromFile(&m_window, path))
        m_window.loadFigure(*figure);
}

void FigureActions::pasteFigure()
{
    const FigureOffer offer = FigureOffer::of(QGuiApplication::clipboard()->mimeData());
    if (const std::optional<NamedFigure> figure
        = figureFromOffer(&m_window, offer, tr("The clipboard")))
        m_window.loadFigure(*figure);
}

// The line Save would write, without its line end, so it pastes into the middle of a program.
// The line goes into the user's program as it is, so a name that could break out of its
// comment is refused as Save refuses it.
void FigureActions::copyFigureLine()
{
    const std::string name = m_window.Nom->text().toStdString();
    if (const std::string problem = figureNameProblem(name); !problem.empty())
        throw PinelumeError(PinelumeError::Kind::Copy, "Cannot copy the figure line: " + problem);
    QGuiApplication::clipboard()->setText(
            QString::fromStdString(FigureCallLine(m_window.figure(), name)));
}

// Loaded once the drop has ended: a drop source may give up on a drop that is not answered
// while the chooser or the error box waits for the user.
void FigureActions::takeDroppedFigure(const FigureOffer &offer)
{
    QTimer::singleShot(0, this, [this, offer] {
        runGuarded([this, &offer] {
            if (const std::optional<NamedFigure> figure
                = figureFromOffer(&m_window, offer, tr("The dropped text")))
                m_window.loadFigure(*figure);
        });
    });
}

void FigureActions::ExportAnimationClick()
{
    const QString path = askAnimationPath(&m_window);
    if (!path.isEmpty())
        ExportAnimation(path);
}

// A long figure takes seconds, so the export runs off the GUI thread, on copies of its own.
void FigureActions::ExportAnimation(const QString &path)
{
    const FigureState figure = m_window.figure();
    // The picture as drawn, without the lines clicks put on the window's copy. Its pixels are
    // the resource's, read-only, so the export's thread may read them.
    const QImage picture = mappedBitmap(QStringLiteral(":/tree.bmp"));
    const std::string file = QFile::encodeName(path).toStdString();
    const QString name = QFileInfo(path).fileName();

    std::vector<std::string> warnings; // none either when the user cancelled
    LongJob job(&m_window, [name](std::int64_t done, std::int64_t total) {
        if (total == 0)
            return tr("Exporting %1").arg(name);
        const QLocale locale;
        return tr("Exporting %1: %2 of %3 frames")
                .arg(name, locale.toString(qint64(done)), locale.toString(qint64(total)));
    });
    job.run([&](const LongJob::Report &report) {
        try {
            warnings = exportAnimation(figure, picture, file, report);
        } catch (const ExportCancelled &) {
        }
    });
    for (const std::string &warning : warnings)
        NoticeBox::show(QString::fromStdString(warning));
}

void FigureActions::ExportFirmwareClick()
{
    const QString path = askFirmwarePath(&m_window, m_window.Nom->text());
    if (!path.isEmpty())
        ExportFirmware(path);
}

void FigureActions::ExportFirmware(const QString &path)
{
    exportFirmware({ NamedFigure { m_window.figure(), m_window.Nom->text().toStdString() } },
                   QFile::encodeName(path).toStdString());
}
