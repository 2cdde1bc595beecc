/*
 * Runs a save dialog whose filters and default suffix both come from AnimationFileTypes. The
 * filter text is the link between the two: when the user picks a filter, its text is matched
 * against each type's to find the suffix to use.
 */
#include "files/animationfiledialog.h"

#include "animation/animationformats.h"

#include <QCoreApplication>
#include <QFileDialog>

namespace {

// The types' descriptions (AnimationFileTypes), for the translations.
[[maybe_unused]] constexpr const char *Descriptions[] = {
    QT_TRANSLATE_NOOP("AnimationFileDialog", "GIF animation"),
    QT_TRANSLATE_NOOP("AnimationFileDialog", "WebP animation"),
};

// "GIF animation (*.gif)"
QString filterOf(const AnimationFileType &type)
{
    // The pattern's star stands in the format and the dot comes with the suffix, so ".gif" gives
    // "(*.gif)". The std::string supplies the terminator that translate() relies on.
    return QCoreApplication::translate("AnimationFileDialog", "%1 (*%2)")
            .arg(QCoreApplication::translate("AnimationFileDialog",
                                             std::string(type.description).c_str()),
                 QString::fromUtf8(type.suffix));
}

// "gif"
QString defaultSuffixOf(const AnimationFileType &type)
{
    // Drops the leading dot, ".gif" becoming "gif". The suffix must not be empty, or substr(1)
    // would throw.
    return QString::fromUtf8(type.suffix.substr(1));
}

} // namespace

QString askAnimationPath(QWidget *parent)
{
    QFileDialog dialog(parent,
                       QCoreApplication::translate("AnimationFileDialog", "Export animation"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const AnimationFileType &type : AnimationFileTypes)
        filters << filterOf(type);
    dialog.setNameFilters(filters);
    // Set by hand for the first type, because filterSelected reports only a choice the user makes;
    // the handler below takes over from there.
    dialog.setDefaultSuffix(defaultSuffixOf(AnimationFileTypes.front()));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString &filter) {
                         for (const AnimationFileType &type : AnimationFileTypes) {
                             if (filter == filterOf(type))
                                 dialog.setDefaultSuffix(defaultSuffixOf(type));
                         }
                     });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
