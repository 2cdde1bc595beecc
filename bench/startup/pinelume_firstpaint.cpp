// Pinelume's own start-up, reporting when its window first shows.
#include "app/tree.h"
#include "firstpaint.h"

#include <QIcon>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icon.png")));

    TForm1 Form1;
    FirstPaintReporter reporter(&Form1);
    Form1.show();
    return application.exec();
}
