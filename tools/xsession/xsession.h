#pragma once

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

// Runs Pinelume in the current X display and works its window as a user would: the mouse
// and the keyboard through xdotool, the eyes through screenshots of the screen. Used by the
// end-to-end test and by the tool that takes the README's picture. Each program starts with
// settings of its own (an empty configuration folder), so that no run sees the last one's.
//
// With a `scale` other than 1 the program runs with that many screen pixels per layout pixel
// (QT_SCALE_FACTOR). Points in the client area are always given in layout pixels; screenshots
// and the client origin are in screen pixels.
class XSession
{
public:
    explicit XSession(const QString &executable, const QString &xdotool = QStringLiteral("xdotool"),
                      qreal scale = 1.0);
    ~XSession();

    // Starts the program in `workingDirectory` with `arguments` and waits for its window, titled
    // "Pinelume" or "SHOW — Pinelume"; false if it never shows.
    bool start(const QString &workingDirectory, const QStringList &arguments = {});
    bool isRunning() const;
    // Asks the window to close, as a window manager does when its close button is clicked.
    void closeWindow() const;
    // Waits for the program to end; true if it ended within the time.
    bool waitForExit(int timeoutMs);

    // Points in the window's client area; button 1 is the left, 3 the right.
    void click(QPoint clientPoint, int button = 1);
    // Selects the whole text of the field at `clientPoint` and types `text` in its place.
    void typeInto(QPoint clientPoint, const QString &text);
    // Presses keys in the main window, or in the window with id `window`.
    void key(const QString &keys, const QString &window = {});

    QImage screenshot() const;
    // The colour at a client point on the screen now.
    QColor colourAt(QPoint clientPoint) const;
    QPoint clientOrigin() const { return m_origin; }
    // The program's window, as xdotool names it, and its client area on the screen.
    const QString &window() const { return m_window; }
    QRect geometry() const;
    // Finds the window's client area again once it moved, and waits for its picture.
    void followWindow();
    // The screen pixel under the middle of a client point.
    QPoint screenPoint(QPoint clientPoint) const;
    qreal scale() const { return m_scale; }

    // The middle of LED `led`'s lamp, as a client point.
    static QPoint lampCentre(int led);

    // Waits for a top-level window titled `title`; returns its id, or an empty string.
    QString waitForWindow(const QString &title, int timeoutMs = 10000) const;
    // Waits for the program's window to be titled `title`; false if it never is.
    bool waitForTitle(const QString &title, int timeoutMs = 10000) const;
    QString title() const;
    bool windowExists(const QString &title) const;

private:
    QStringList windowsTitled(const QString &title) const;
    QStringList windowsMatching(const QString &pattern, const QRegularExpression &exact) const;
    QString xdotool(const QStringList &arguments, int timeoutMs = 10000) const;

    QString m_executable;
    QString m_xdotool;
    qreal m_scale;
    QProcess m_program;
    QTemporaryDir m_settings;
    QString m_window;
    QPoint m_origin;
};
