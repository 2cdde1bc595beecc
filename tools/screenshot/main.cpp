// Takes the README's pictures: starts Pinelume in the current X display, lights every LED with
// its toggle button, enters a small figure and saves the designer as a PNG; with a third
// argument, opens a show of a few figures too, in the panel beside the designer, and saves the
// whole window there.
#include "xsession.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

namespace {

// A short show: what the tree of the README's picture plays.
constexpr const char ShowLines[] = "SomeOne (3,0,1,2,3,4,6,5,7,250);     //Star\r\n"
                                   "SomeOne (4,5,7,8,8,8,8,8,8,200);     //Red\r\n"
                                   "SomeOne (2,7,6,5,4,3,2,1,0,60);     //Fall\r\n"
                                   "SomeOne (6,0,7,8,8,8,8,8,8,120);     //Top and bottom\r\n"
                                   "SomeOne (1,0,1,2,3,4,5,6,7,400);     //All in turn\r\n";

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: pinelume_screenshot <pinelume executable> <output.png> "
                             "[<show output.png>]\n");
        return 2;
    }

    QTemporaryDir folder;
    const QString showFile = folder.filePath(QStringLiteral("Christmas.txt"));
    QStringList arguments;
    if (argc == 4) {
        QFile show(showFile);
        if (!show.open(QIODevice::WriteOnly)
            || show.write(ShowLines) != qint64(sizeof ShowLines - 1)) {
            std::fprintf(stderr, "pinelume_screenshot: cannot write the show\n");
            return 1;
        }
        show.close();
        arguments = { QStringLiteral("--show"), showFile };
    }

    XSession session(QString::fromLocal8Bit(argv[1]));
    if (!session.start(QDir::currentPath(), arguments)) {
        std::fprintf(stderr, "pinelume_screenshot: the window did not show\n");
        return 1;
    }
    if (argc == 4) {
        // The panel widens the window, which may move to stay on the screen.
        if (!session.waitForTitle(QStringLiteral("Christmas.txt \u2014 Pinelume"))) {
            std::fprintf(stderr, "pinelume_screenshot: the show did not open\n");
            return 1;
        }
        QThread::msleep(500);
        session.followWindow();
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

    const QImage screen = session.screenshot();
    if (!screen.copy(QRect(session.clientOrigin(), QSize(640, 484)))
                 .save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "pinelume_screenshot: cannot write %s\n", argv[2]);
        return 1;
    }
    if (argc == 4
        && !screen.copy(session.geometry()).save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "pinelume_screenshot: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
