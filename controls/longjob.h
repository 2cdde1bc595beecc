#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

// Runs long work on a thread of its own while the window goes on repainting and answering.
//
// run() returns once the work has ended, like a dialog's exec(): the caller's handler goes on
// with the result, and whatever the work threw is thrown again on the GUI thread, into the
// handler's one error path. Meanwhile a window-modal progress dialog tells how far the work got,
// with a Cancel button; like any QProgressDialog it only shows once the work has taken a few
// seconds, so a short job shows nothing. Until the work ends the window takes no input (see
// WindowInputBlock); Escape there cancels as the dialog's Cancel does.
//
// The work is told of the user's cancel through its progress report and stops as it sees fit:
// it returns or throws as usual. The application's quit cancels the work too, and is asked
// again once run() has returned; its exit (QCoreApplication::exit(), which leaves every event
// loop) cancels the work and waits for it.
class LongJob
{
public:
    // Told how much of the work is done, out of how much; returns false once it is cancelled.
    // Called on the work's thread, as often as the work likes: it only stores two numbers.
    using Report = std::function<bool(std::int64_t done, std::int64_t total)>;
    using Work = std::function<void(const Report &report)>;
    // The dialog's text for so much done.
    using Describe = std::function<QString(std::int64_t done, std::int64_t total)>;

    LongJob(QWidget *window, Describe describe);

    // Runs `work` off the GUI thread; see above.
    void run(const Work &work);

private:
    QWidget *m_window;
    Describe m_describe;
};
