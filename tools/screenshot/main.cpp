// Takes the README's picture of the window: starts Pinelume in the current X display, lights
// every LED with its toggle button, enters a small figure and saves the window as a PNG.
#include "xsession.h"

#include <QDir>
#include <QGuiApplication>
#include <QThread>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: pinelume_screenshot <pinelume executable> <output.png>\n");
        return 2;
    }

    XSession session(QString::fromLocal8Bit(argv[1]));
    if (!session.start(QDir::currentPath())) {
        std::fprintf(stderr, "pinelume_screenshot: the window did not show\n");
        return 1;
    }

    for (int led = 0; led < 8; ++led) {
        session.click({ 40, 60 + 32 * led }); // dark
        session.click({ 40, 60 + 32 * led }); // lit
    }
    const char *order[] = { "0", "1", "2", "3", "4", "6", "5", "7" };
    for (int slot = 0; slot < 8; ++slot)
        session.typeInto({ 92, 58 + 32 * slot }, QString::fromLatin1(order[slot]));
    session.typeInto({ 30, 346 }, QStringLiteral("3"));
    session.typeInto({ 30, 418 }, QStringLiteral("250"));
    session.typeInto({ 160, 346 }, QStringLiteral("Star"));
    QThread::msleep(300); // let the last keystroke paint

    const QImage window = session.screenshot().copy(QRect(session.clientOrigin(), QSize(640, 484)));
    if (!window.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "pinelume_screenshot: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
