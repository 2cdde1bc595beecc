#include "files/animationexportjob.h"

#include "controls/longjob.h"
#include "controls/mappedbitmap.h"
#include "messages/noticebox.h"
#include "messages/translatedmessage.h"
#include "model/cancelled.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

void runAnimationExport(QWidget *window, const QString &path, const AnimationExporter &exportTo)
{
    // The picture as drawn, without the lines clicks put on the window's copy. Its pixels are
    // the resource's, read-only, so the export's thread may read them.
    const QImage picture = mappedBitmap(QStringLiteral(":/tree.bmp"));
    const std::string file = QFile::encodeName(path).toStdString();
    const QString name = QFileInfo(path).fileName();

    std::vector<Message> warnings; // none either when the user cancelled
    LongJob job(window, [name](std::int64_t done, std::int64_t total) {
        if (total == 0)
            return QCoreApplication::translate("FigureActions", "Exporting %1").arg(name);
        const QLocale locale;
        return QCoreApplication::translate("FigureActions", "Exporting %1: %2 of %3 frames")
                .arg(name, locale.toString(qint64(done)), locale.toString(qint64(total)));
    });
    job.run([&](const LongJob::Report &report) {
        try {
            warnings = exportTo(picture, file, report);
        } catch (const Cancelled &) {
        }
    });
    for (const Message &warning : warnings)
        NoticeBox::show(TranslatedMessage::of(warning));
}
