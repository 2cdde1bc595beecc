/*
 * An application-wide event filter, in place between install() and remove(), that sees each event
 * before its receiver does. What is not user input, or is aimed at another window, passes on
 * untouched, shortcuts excepted; the rest stops here, and a key press may first run the Escape
 * callback or a handler from the table.
 */
#include "playback/playbackinputguard.h"

#include "controls/userinput.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

PlaybackInputGuard::PlaybackInputGuard(QWidget *window, std::function<void()> onEscape,
                                       QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_onEscape(std::move(onEscape))
{
}

void PlaybackInputGuard::install()
{
    if (!m_installed)
        QCoreApplication::instance()->installEventFilter(this);
    m_installed = true;
}

void PlaybackInputGuard::remove()
{
    if (m_installed)
        QCoreApplication::instance()->removeEventFilter(this);
    m_installed = false;
}

void PlaybackInputGuard::letThrough(Qt::Key key, std::function<void()> handler)
{
    // A second handler for the same key replaces the first.
    m_keys.insert(key, std::move(handler));
}

bool PlaybackInputGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (!isUserInput(event->type()))
        return false;
    // A shortcut is delivered to whatever owns it, which need not be a widget of the window.
    if (event->type() == QEvent::Shortcut)
        return true;
    if (!watched->isWidgetType() || static_cast<QWidget *>(watched)->window() != m_window->window())
        return false;

    switch (event->type()) {
    case QEvent::ShortcutOverride:
        event->accept(); // claims the key, so no shortcut of the window fires
        break;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Tested before the table and without a look at modifiers or auto-repeat, so a handler
        // registered for Escape is never reached.
        if (key->key() == Qt::Key_Escape) {
            m_onEscape();
        } else if (const auto handler = m_keys.constFind(key->key());
                   handler != m_keys.cend() && !key->isAutoRepeat()
                   && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            (*handler)();
        }
        break;
    }
    default:
        break;
    }
    return true;
}
