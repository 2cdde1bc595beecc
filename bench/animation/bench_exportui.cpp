// How long the window's event loop goes unserved while it exports the longest animation (100,000
// frames, every LED dark and lit 6,250 times) as WebP, its slowest format: a 1 ms timer in the
// GUI thread notes the longest time between its ticks from the export's start to its end. Then
// the same export cancelled half-way from its progress dialog: how long after the click the
// window has its export handler back, and the longest time the export goes between two progress
// reports, which bounds how long a cancel can wait. The machine's load average is printed beside
// them, since the export's thread competes with everything else for the cores.

#include "animation/animationexport.h"
#include "controls/mappedbitmap.h"
#include "files/figureactions.h"
#include "messages/errorbox.h"
#include "messages/noticebox.h"
#include "tests/support/designerview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Frames = 100'000;

void enterLongFigure(DesignerView &form)
{
    const std::array<QLineEdit *, 8> order { form.BL1, form.BL2, form.BL3, form.BL4,
                                             form.BL5, form.BL6, form.BL7, form.BL8 };
    for (int led = 0; led < 8; ++led)
        order[std::size_t(led)]->setText(QString::number(led));
    form.Edit1->setText(QString::number(Frames / 16));
    form.Edit2->setText(QStringLiteral("20"));
}

struct Run {
    double exportMs = 0;
    double longestGapMs = 0;
    double cancelMs = -1; // from the click on Cancel to the handler's return
};

// Exports from the window with a 1 ms timer ticking beside it; with `cancelAt`, clicks the
// progress dialog's Cancel once that many frames are done.
Run exportFromWindow(DesignerView &form, const QString &path, int cancelAt = 0)
{
    Run run;
    QElapsedTimer sinceTick;
    QElapsedTimer sinceCancel;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticks, &QTimer::timeout, form.window(), [&] {
        if (sinceTick.isValid())
            run.longestGapMs = std::max(run.longestGapMs, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.start();
        if (cancelAt == 0 || sinceCancel.isValid())
            return;
        auto *progress = form.findChild<QProgressDialog *>();
        if (progress && progress->value() >= cancelAt) {
            sinceCancel.start();
            progress->findChild<QPushButton *>()->click();
        }
    });
    QTimer::singleShot(0, form.window(), [&] {
        QElapsedTimer took;
        took.start();
        ticks.start(1);
        form.figureActions()->ExportAnimation(path);
        ticks.stop();
        run.exportMs = took.nsecsElapsed() / 1e6;
        if (sinceCancel.isValid())
            run.cancelMs = sinceCancel.nsecsElapsed() / 1e6;
        QApplication::quit();
    });
    QApplication::exec();
    return run;
}

// The longest time between two progress reports of the same export, made without the window.
double longestReportGapMs(const FigureState &figure, const QString &path)
{
    QElapsedTimer sinceReport;
    double longest = 0;
    sinceReport.start();
    try {
        exportAnimation(figure, mappedBitmap(QStringLiteral(":/tree.bmp")), path.toStdString(),
                        [&](std::int64_t, std::int64_t) {
                            longest = std::max(longest, sinceReport.nsecsElapsed() / 1e6);
                            sinceReport.start();
                            return true;
                        });
    } catch (const std::exception &error) {
        std::fprintf(stderr, "bench_exportui: %s\n", error.what());
        return -1;
    }
    return longest;
}

QByteArray loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return "unknown";
    return file.readAll().split(' ').mid(0, 3).join('/');
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    bool failed = false;
    const auto report = [&failed](const QString &, const QString &text) {
        std::fprintf(stderr, "bench_exportui: %s\n", qPrintable(text));
        failed = true;
    };
    ErrorBox::setPresenter(report);
    NoticeBox::setPresenter(report);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "bench_exportui: no temporary folder\n");
        return 1;
    }

    DesignerView form;
    form.show();
    enterLongFigure(form);
    const QString path = dir.filePath(QStringLiteral("long.webp"));
    const QByteArray loadBefore = loadAverage();
    const Run whole = exportFromWindow(form, path);
    const Run cancelled
            = exportFromWindow(form, dir.filePath(QStringLiteral("cancelled.webp")), Frames / 2);
    const double reportGapMs
            = longestReportGapMs(form.figure(), dir.filePath(QStringLiteral("direct.webp")));
    if (failed || !QFile::exists(path) || cancelled.cancelMs < 0 || reportGapMs < 0)
        return 1;

    std::printf("export-ui: frames=%d max_gap_ms=%.1f format=webp export_ms=%.0f "
                "cancelled_max_gap_ms=%.1f cancel_ms=%.1f report_max_gap_ms=%.1f load=%s\n",
                Frames, whole.longestGapMs, whole.exportMs, cancelled.longestGapMs,
                cancelled.cancelMs, reportGapMs, loadBefore.constData());
    return 0;
}
