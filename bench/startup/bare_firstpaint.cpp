// The floor of any Qt program of Pinelume's size: a window with as many plain child widgets
// and no images, reporting when it first shows.
#include "firstpaint.h"

int main(int argc, char *argv[])
{
    constexpr int ChildWidgets = 39;

    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(640, 484);
    for (int i = 0; i < ChildWidgets; ++i) {
        auto *child = new QWidget(&window);
        child->setGeometry(8 + (i % 8) * 70, 16 + (i / 8) * 40, 60, 30);
        child->setAutoFillBackground(true);
    }
    FirstPaintReporter reporter(&window);
    window.show();
    return application.exec();
}
