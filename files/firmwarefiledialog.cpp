/*
 * Runs a modal save dialog for an Arduino sketch and hands back the chosen path; nothing is
 * written here.
 */
#include "files/firmwarefiledialog.h"

#include <QCoreApplication>
#include <QFileDialog>

QString askFirmwarePath(QWidget *parent, const QString &figureName)
{
    QFileDialog dialog(parent,
                       QCoreApplication::translate("FirmwareFileDialog", "Export firmware"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(
            QCoreApplication::translate("FirmwareFileDialog", "Arduino sketch (*.ino)"));
    dialog.setDefaultSuffix(QStringLiteral("ino"));
    if (!figureName.isEmpty())
        dialog.selectFile(figureName + QStringLiteral(".ino"));
    // Accepting without a selection counts as cancelling, so constFirst() below never meets an
    // empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
