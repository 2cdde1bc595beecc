/*
 * Connects PictureBox to Qt's accessibility: install() registers a factory once, the factory wraps
 * a widget offered under that class name, and the wrapper answers a request for the description by
 * calling the widget's describe().
 */
#include "controls/pictureboxaccessible.h"

#include "controls/picturebox.h"

namespace {

QAccessibleInterface *pictureBoxInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String("PictureBox") && object && object->isWidgetType())
        return new PictureBoxAccessible(static_cast<PictureBox *>(object));
    // Null tells Qt that this factory does not handle the object.
    return nullptr;
}

} // namespace

PictureBoxAccessible::PictureBoxAccessible(PictureBox *picture)
    : QAccessibleWidget(picture, QAccessible::Graphic)
{
}

QString PictureBoxAccessible::text(QAccessible::Text text) const
{
    if (text == QAccessible::Description)
        return static_cast<const PictureBox *>(widget())->describe();
    return QAccessibleWidget::text(text);
}

void PictureBoxAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(pictureBoxInterface);
        return true;
    }();
    Q_UNUSED(installed);
}
