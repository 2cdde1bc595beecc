/*
 * Runs a modal dialog around an editable combo box and returns the chosen serial port as a device
 * path. Each listed port shows a readable text and keeps its bare path as item data. The text is
 * matched back to an item after the dialog closes.
 */
#include "treeui/treeportdialog.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSerialPortInfo>

QString askTreePort(QWidget *parent, const QString &lastPort)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QCoreApplication::translate("TreePortDialog", "Connect to tree"));
    auto *ports = new QComboBox(&dialog);
    ports->setObjectName(QStringLiteral("treePort"));
    ports->setEditable(true);
    // With the default policy, Enter would add typed text as an item without data, and the lookup
    // at the end would then return an empty path for it.
    ports->setInsertPolicy(QComboBox::NoInsert);
    ports->setMinimumContentsLength(24);
    for (const QSerialPortInfo &port : QSerialPortInfo::availablePorts()) {
        const QString description = port.description().isEmpty()
                                            ? port.systemLocation()
                                            : port.systemLocation() + QStringLiteral(" (")
                                                      + port.description() + QLatin1Char(')');
        ports->addItem(description, port.systemLocation());
    }
    // findData() gives -1 for a port that is not listed now, such as an unplugged board. The box
    // then shows the remembered path itself, or the first listed path when none is remembered.
    ports->setCurrentIndex(ports->findData(lastPort));
    if (ports->currentIndex() < 0)
        ports->setEditText(lastPort.isEmpty() && ports->count() > 0 ? ports->itemData(0).toString()
                                                                    : lastPort);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto *layout = new QFormLayout(&dialog);
    layout->addRow(QCoreApplication::translate("TreePortDialog", "Port:"), ports);
    layout->addRow(new QLabel(
            QCoreApplication::translate("TreePortDialog",
                                        "An Uno is usually /dev/ttyACM0, a Nano /dev/ttyUSB0."),
            &dialog));
    layout->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // A listed port shows with its description; a typed one is taken as typed.
    const int listed = ports->findText(ports->currentText());
    // Goes by the text, since the current index need not follow what was typed. Accepting a blank
    // box returns an empty string, just as Cancel does.
    return listed >= 0 ? ports->itemData(listed).toString() : ports->currentText().trimmed();
}
