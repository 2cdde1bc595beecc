/*
 * Runs a modal dialog with one spin box per LED and a choice of polarity, and returns the wiring
 * only when OK is pressed. The widgets hold the state: one lambda builds a TreeWiring from them,
 * and the other passes that to checkWiring() after each pin change to set the message and the OK
 * button.
 */
#include "treeui/treewiringdialog.h"

#include "messages/translatedmessage.h"
#include "model/ledtable.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <array>

std::optional<TreeWiring> askTreeWiring(QWidget *parent, const TreeWiring &wiring)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QCoreApplication::translate("TreeWiringDialog", "Tree wiring"));
    auto *layout = new QFormLayout(&dialog);
    std::array<QSpinBox *, LedCount> pins {};
    for (int led = 0; led < LedCount; ++led) {
        pins[led] = new QSpinBox(&dialog);
        pins[led]->setObjectName(QStringLiteral("pin%1").arg(led));
        // The range comes before the value, because setValue() clamps to the range in force.
        pins[led]->setRange(lowestTreePin(), highestTreePin());
        pins[led]->setPrefix(QStringLiteral("D"));
        pins[led]->setValue(wiring.pins[led]);
        layout->addRow(QCoreApplication::translate("TreeWiringDialog", "LED %1:").arg(led),
                       pins[led]);
    }
    auto *polarity = new QComboBox(&dialog);
    polarity->setObjectName(QStringLiteral("polarity"));
    polarity->addItems(
            { QCoreApplication::translate("TreeWiringDialog", "Lit when the pin is high"),
              QCoreApplication::translate("TreeWiringDialog", "Lit when the pin is low") });
    // Index 0 means lit when high. The order of the items above and the test in chosen() must
    // agree with this.
    polarity->setCurrentIndex(wiring.litWhenHigh ? 0 : 1);
    layout->addRow(QCoreApplication::translate("TreeWiringDialog", "LEDs:"), polarity);
    layout->addRow(new QLabel(
            QCoreApplication::translate("TreeWiringDialog", "D14..D19 are A0..A5."), &dialog));
    auto *problem = new QLabel(&dialog);
    problem->setObjectName(QStringLiteral("problem"));
    layout->addRow(problem);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addRow(buttons);

    // Reads the widgets afresh at each call. It still works after exec() returns, since the dialog
    // lives until the end of the function.
    const auto chosen = [&] {
        TreeWiring chosen;
        for (int led = 0; led < LedCount; ++led)
            chosen.pins[led] = pins[led]->value();
        chosen.litWhenHigh = polarity->currentIndex() == 0;
        return chosen;
    };
    // A pin used twice is shown at once, and OK waits until it is fixed.
    const auto check = [&] {
        // checkWiring() reports a bad wiring by throwing. With LED 0 and LED 1 both on D2, for
        // example, the message appears and OK is disabled until one of them moves.
        try {
            checkWiring(chosen());
            problem->clear();
            buttons->button(QDialogButtonBox::Ok)->setEnabled(true);
        } catch (const ShowError &error) {
            problem->setText(TranslatedMessage::of(error.message()));
            buttons->button(QDialogButtonBox::Ok)->setEnabled(false);
        }
    };
    for (QSpinBox *pin : pins)
        QObject::connect(pin, &QSpinBox::valueChanged, &dialog, check);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // The spin boxes got their values before they were connected, so the starting wiring has to be
    // checked here once.
    check();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return chosen();
}
