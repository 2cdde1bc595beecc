/*
 * Asks which of several figures to load and answers with an index into the caller's list. choose()
 * turns the figures into lines of text, then hands them either to the presenter, if one is set, or
 * to the modal list. Entries keep the order of the figures throughout, so a row number is the
 * figure's index.
 */
#include "files/figurechooser.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace FigureChooser {

namespace {

    // Empty until setPresenter() fills it, and choose() takes empty to mean the modal list. Being
    // shared by the whole process, a replacement stays in force for every later call.
    Presenter &presenter()
    {
        static Presenter current;
        return current;
    }

    std::optional<std::size_t> showModalList(QWidget *parent, const QString &source,
                                             const QStringList &entries)
    {
        // Lives on the stack and owns the widgets below through their parent, so they go with it
        // on return.
        QDialog dialog(parent);
        dialog.setWindowTitle(QCoreApplication::translate("FigureChooser", "Open figure"));

        auto *label = new QLabel(
                QCoreApplication::translate("FigureChooser",
                                            "%1 holds %2 figures. Which one do you want to load?")
                        .arg(source)
                        .arg(entries.size()),
                &dialog);
        label->setWordWrap(true);
        auto *list = new QListWidget(&dialog);
        list->addItems(entries);
        // Selects the first entry so that Load has a row to act on at once. An empty list still
        // has no current row.
        list->setCurrentRow(0);
        auto *buttons
                = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        buttons->button(QDialogButtonBox::Ok)
                ->setText(QCoreApplication::translate("FigureChooser", "Load"));

        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(label);
        layout->addWidget(list);
        layout->addWidget(buttons);

        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        // Activating an entry, by a double click or Enter depending on the platform, counts as
        // Load.
        QObject::connect(list, &QListWidget::itemActivated, &dialog, &QDialog::accept);
        dialog.resize(480, 300);

        // currentRow() is -1 when nothing is selected; it must be caught here, before the cast to
        // std::size_t would turn it into a huge index.
        if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0)
            return std::nullopt;
        return std::size_t(list->currentRow());
    }

} // namespace

QString entryText(const NamedFigure &named)
{
    const FigureState &figure = named.figure;
    QStringList numbers { QString::number(figure.FrameCount) };
    for (const std::int32_t slot : figure.BlinkOrder)
        numbers << QString::number(slot);
    numbers << QString::number(figure.DelayMs);
    const QString name = named.name.empty()
                                 ? QCoreApplication::translate("FigureChooser", "(no name)")
                                 : QString::fromStdString(named.name);
    // Both values go in with one arg() call, so a figure name that itself contains "%2" is shown
    // as it is and not filled in. A FrameCount of 4 and a DelayMs of 200 give "(4,...,200)" after
    // the name.
    return QStringLiteral("%1  (%2)").arg(name, numbers.join(QLatin1Char(',')));
}

std::optional<std::size_t> choose(QWidget *parent, const QString &source,
                                  const std::vector<NamedFigure> &figures)
{
    QStringList entries;
    for (const NamedFigure &figure : figures)
        entries << entryText(figure);
    // The presenter's answer is passed on unchecked, so the caller has to test the index against
    // its list.
    if (presenter())
        return presenter()(source, entries);
    return showModalList(parent, source, entries);
}

// An empty presenter brings the modal list back.
void setPresenter(Presenter replacement)
{
    presenter() = std::move(replacement);
}

} // namespace FigureChooser
