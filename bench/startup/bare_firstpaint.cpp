// The floor of any Qt program of Pinelume's size: a window with as many plain child widgets
// and no images, reporting when it first shows. With "--text" every child shows a short
// caption, as every control of a real window does, so the fonts are loaded too.
#include "firstpaint.h"

#include <QLabel>

#include <cstring>

int main(int argc, char *argv[])
{
    constexpr int ChildWidgets = 39;

    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(640, 484);
    const bool withText = argc > 1 && std::strcmp(argv[1], "--text") == 0;
    for (int i = 0; i < ChildWidgets; ++i) {
        QWidget *child = withText ? new QLabel(QStringLiteral("L%1").arg(i), &window)
                                  : new QWidget(&window);
        child->setGeometry(8 + (i % 8) * 70, 16 + (i / 8) * 40, 60, 30);
        child->setAutoFillBackground(true);
    }
    FirstPaintReporter reporter(&window);
    window.show();
    return application.exec();
}
