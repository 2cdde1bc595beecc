/*
 * Fills a narrow panel with three texts: the show's length, where the play stands, and the room
 * the show takes. Signals of an edit only start a timer, and its timeout counts the whole show
 * anew. The play's position is not followed here: the owner passes it to showPosition().
 */
#include "showui/showtotals.h"

#include "show/showcapacity.h"
#include "showdocument/showdocument.h"
#include "showdocument/showedits.h"
#include "showdocument/showmodel.h"

#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

// The document is held by reference and must outlive the panel. The labels have no parent at
// first; adding them to the layout of this widget makes them its children.
ShowTotals::ShowTotals(const ShowDocument &show, QWidget *parent)
    : QWidget(parent)
    , m_show(show)
    , m_total(new QLabel)
    , m_position(new QLabel)
    , m_capacity(new QLabel)
{
    setAccessibleName(tr("The show's length and room"));
    m_total->setObjectName(QStringLiteral("showTotal"));
    m_position->setObjectName(QStringLiteral("showPosition"));
    m_capacity->setObjectName(QStringLiteral("showCapacity"));
    m_capacity->setWordWrap(true);
    for (QLabel *label : { m_total, m_position, m_capacity })
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_total);
    layout->addWidget(m_position);
    layout->addSpacing(fontMetrics().height());
    layout->addWidget(m_capacity);
    layout->addStretch();
    setFixedWidth(30 * fontMetrics().horizontalAdvance(QLatin1Char('0')));

    // An interval of 0 fires once the event loop gets control back. Starting a running timer
    // restarts it, so three signals of one edit end in one count.
    m_recount.setSingleShot(true);
    m_recount.setInterval(0);
    connect(&m_recount, &QTimer::timeout, this, &ShowTotals::showTotals);
    const auto recount = [this] { m_recount.start(); };
    const ShowModel &model = show.model();
    connect(&model, &QAbstractItemModel::rowsInserted, this, recount);
    connect(&model, &QAbstractItemModel::rowsRemoved, this, recount);
    connect(&model, &QAbstractItemModel::modelReset, this, recount);
    connect(&show.edits(), &ShowEdits::rowsTouched, this, recount);
    // Fills the labels now, as no signal comes for a show that is already there.
    showTotals();
    showPosition(-1);
}

void ShowTotals::showPosition(std::int64_t ms)
{
    m_position->setText(ms < 0 ? tr("Not playing")
                               : tr("Playing: %1 of %2")
                                         .arg(ShowModel::timeText(ms),
                                              ShowModel::timeText(m_show.show().totalMs())));
}

void ShowTotals::showTotals()
{
    const Show &show = m_show.show();
    const QString total = ShowModel::timeText(show.totalMs());
    m_total->setText(show.size() == 1 ? tr("1 figure, %1 in all").arg(total)
                                      : tr("%1 figures, %2 in all").arg(show.size()).arg(total));
    const ShowCapacity capacity = showCapacity(show.figures());
    const QLocale locale;
    // The digits are grouped as the user's locale has it, 12345 as 12,345 in American English.
    const auto bytes = [&](std::size_t count) { return locale.toString(qulonglong(count)); };
    const QString plays = capacity.figuresThatPlay == 1
                                  ? tr("1 figure that plays")
                                  : tr("%1 figures that play").arg(bytes(capacity.figuresThatPlay));
    QString tree = tr("Tree: %1 of %2 bytes (%3)")
                           .arg(bytes(capacity.treeBytes), bytes(capacity.treeCapacity), plays);
    // The counts are unsigned: with 100 of 200 bytes used, the difference would wrap round to a
    // huge number, so it is taken only when the tree is too small.
    if (!capacity.fitsTree())
        tree += QLatin1Char('\n')
                + tr("%1 bytes too many for the tree")
                          .arg(bytes(capacity.treeBytes - capacity.treeCapacity));
    QString firmware
            = tr("Exported program: at least %1 of %2 bytes")
                      .arg(bytes(capacity.firmwareBytes), bytes(capacity.firmwareCapacity));
    if (!capacity.fitsFirmware())
        firmware += QLatin1Char('\n')
                    + tr("%1 bytes too many for the board")
                              .arg(bytes(capacity.firmwareBytes - capacity.firmwareCapacity));
    m_capacity->setText(tree + QStringLiteral("\n\n") + firmware);
}
