// Takes the README's picture of the window: starts Pinelume in the current X display, lights
// every LED with its toggle button, enters a small figure and saves the window as a PNG.
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QThread>

#include <cstdio>

namespace {

QString xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString waitForWindow(const QString &title)
{
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        const QString found = xdotool({ "search", "--onlyvisible", "--name", "^" + title + "$" });
        if (!found.isEmpty())
            return found.section('\n', 0, 0);
        QThread::msleep(100);
    }
    return {};
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: pinelume_screenshot <pinelume executable> <output.png>\n");
        return 2;
    }

    QProcess pinelume;
    pinelume.start(QString::fromLocal8Bit(argv[1]), {});
    const QString window = waitForWindow(QStringLiteral("Pinelume"));
    if (window.isEmpty()) {
        std::fprintf(stderr, "pinelume_screenshot: the window did not show\n");
        return 1;
    }
    QThread::msleep(500);

    const QPoint origin(422, 250);
    auto click = [&](int x, int y) {
        xdotool({ "mousemove", QString::number(origin.x() + x), QString::number(origin.y() + y),
                  "click", "1" });
        QThread::msleep(150); // apart, so that two clicks are not one double click
    };
    auto type = [&](int x, int y, const QString &text) {
        click(x, y);
        xdotool({ "key", "ctrl+a" });
        xdotool({ "type", "--delay", "20", text });
    };

    for (int led = 0; led < 8; ++led) {
        click(40, 60 + 32 * led);
        click(40, 60 + 32 * led);
    }
    const char *order[] = { "0", "1", "2", "3", "4", "6", "5", "7" };
    for (int slot = 0; slot < 8; ++slot)
        type(92, 58 + 32 * slot, QString::fromLatin1(order[slot]));
    type(30, 346, QStringLiteral("3"));
    type(30, 418, QStringLiteral("250"));
    type(160, 346, QStringLiteral("Star"));
    QThread::msleep(300);

    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, origin.x(), origin.y(), 640, 484);
    pinelume.terminate();
    pinelume.waitForFinished(5000);
    if (!shot.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "pinelume_screenshot: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
