#include "controls/longjob.h"

#include "controls/windowinputblock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <exception>
#include <limits>
#include <memory>

namespace {

// How often the dialog reads the work's progress: often enough to look smooth, seldom enough to
// cost nothing.
constexpr int ProgressIntervalMs = 50;

// What the work's thread and the GUI thread share.
struct Progress {
    std::atomic<std::int64_t> done { 0 };
    std::atomic<std::int64_t> total { 0 };
    std::atomic<bool> cancelled { false };
};

// The busy cursor (an arrow with a wait sign: the window still answers) while the job runs.
class BusyCursor
{
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::BusyCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

int dialogValue(std::int64_t value)
{
    return int(std::min<std::int64_t>(value, std::numeric_limits<int>::max()));
}

} // namespace

LongJob::LongJob(QWidget *window, Describe describe)
    : m_window(window)
    , m_describe(std::move(describe))
{
}

void LongJob::run(const Work &work)
{
    Progress progress;
    std::exception_ptr failure;
    const Report report = [&progress](std::int64_t done, std::int64_t total) {
        progress.total.store(total, std::memory_order_relaxed);
        progress.done.store(done, std::memory_order_relaxed);
        return !progress.cancelled.load(std::memory_order_relaxed);
    };
    const std::unique_ptr<QThread> thread(QThread::create([&work, &report, &failure] {
        try {
            work(report);
        } catch (...) {
            failure = std::current_exception();
        }
    }));

    const BusyCursor busy;
    QProgressDialog dialog(m_window);
    dialog.setWindowModality(Qt::WindowModal);
    // The job closes it: reaching the end is not the end of the work (the file is still written).
    dialog.setAutoReset(false);
    dialog.setAutoClose(false);
    dialog.setRange(0, 0);
    dialog.setLabelText(m_describe(0, 0));
    const auto cancel = [&progress] { progress.cancelled = true; };
    QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, cancel);
    const WindowInputBlock block(m_window, cancel);

    const auto showProgress = [&] {
        // A cancelled dialog hides; a new value would set it showing again.
        if (progress.cancelled)
            return;
        const std::int64_t total = progress.total.load(std::memory_order_relaxed);
        const std::int64_t done = progress.done.load(std::memory_order_relaxed);
        if (dialog.maximum() != dialogValue(total))
            dialog.setMaximum(dialogValue(total));
        dialog.setLabelText(m_describe(done, total));
        dialog.setValue(dialogValue(done));
    };
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &dialog, showProgress);
    poll.start(ProgressIntervalMs);

    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();

    if (!thread->isFinished())
        progress.cancelled = true; // the loop was left early: the application is exiting
    thread->wait();
    poll.stop();
    showProgress();
    // Once the caller's handler is over, as if the quit came after the job.
    if (block.quitAsked())
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
    if (failure)
        std::rethrow_exception(failure);
}
