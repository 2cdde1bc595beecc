#pragma once

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QStringList>

// Runs Pinelume in the current X display and works its window as a user would: the mouse
// and the keyboard through xdotool, the eyes through screenshots of the screen. Used by the
// end-to-end test and by the tool that takes the README's picture.
class XSession
{
public:
    explicit XSession(const QString &executable, const QString &xdotool = QStringLiteral("xdotool"));
    ~XSession();

    // Starts the program in `workingDirectory` with `arguments` and waits for its window;
    // false if it never shows.
    bool start(const QString &workingDirectory, const QStringList &arguments = {});
    bool isRunning() const;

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

    // Waits for a top-level window titled `title`; returns its id, or an empty string.
    QString waitForWindow(const QString &title, int timeoutMs = 10000) const;
    bool windowExists(const QString &title) const;

private:
    QStringList windowsTitled(const QString &title) const;
    QString xdotool(const QStringList &arguments, int timeoutMs = 10000) const;

    QString m_executable;
    QString m_xdotool;
    QProcess m_program;
    QString m_window;
    QPoint m_origin;
};
