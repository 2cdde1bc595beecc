/*
 * Asks for the path to save an animation to, with the name filters and the default suffix both
 * taken from FileTypes. The first entry there is the one preselected.
 */
#include "app/animationfiledialog.h"

#include <QFileDialog>

namespace {

struct FileType {
    const char *filter;
    const char *suffix;
};

static constexpr FileType FileTypes[] = {
    { "GIF animation (*.gif)", "gif" },
    { "WebP animation (*.webp)", "webp" },
};

} // namespace

QString askAnimationPath(QWidget *parent)
{
    QFileDialog dialog(parent, QStringLiteral("Export animation"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const FileType &type : FileTypes)
        filters << QString::fromLatin1(type.filter);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QString::fromLatin1(FileTypes[0].suffix));
    // The default suffix is added to a name typed without one, so it has to follow the chosen
    // filter; otherwise "tree" saved as WebP would become tree.gif.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString &filter) {
                         for (const FileType &type : FileTypes) {
                             if (filter == QLatin1String(type.filter))
                                 dialog.setDefaultSuffix(QString::fromLatin1(type.suffix));
                         }
                     });
    // A cancelled dialog gives a null string, which the caller must take as "do not export".
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
