// Pinelume's own start-up, reporting when its window first shows.
#include "designer/designerwindow.h"
#include "firstpaint.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icon.png")));

    const std::unique_ptr<QWidget> Form1 = newDesignerWindow();
    FirstPaintReporter reporter(Form1.get());
    Form1->show();
    return application.exec();
}
