#include "showui/showpanel.h"

#include "showdocument/showdocument.h"
#include "showdocument/showmodel.h"
#include "showui/showfileactions.h"
#include "showui/showlistedits.h"
#include "showui/showplaycontrols.h"
#include "showui/showtimeline.h"
#include "showui/showtotals.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenuBar>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

ShowPanel::ShowPanel(ShowDocument &show, ShowPanelParts parts, QWidget *parent)
    : QWidget(parent)
    , m_show(show)
    , m_list(new QTableView)
    , m_timeline(new ShowTimeline(show.show()))
    , m_totals(new ShowTotals(show))
{
    setObjectName(QStringLiteral("showPanel"));
    setAccessibleName(tr("Show"));
    createList();

    auto *top = new QHBoxLayout;
    top->addWidget(m_list, 1);
    top->addWidget(m_totals);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(m_timeline);
    createMenus(parts);
    // The list takes the focus when the panel is given it, so that the panel's keys work.
    setFocusProxy(m_list);

    // A show opened, however: the one playing, a copy of the show before, stops.
    connect(m_files, &ShowFileActions::opened, this, [this] {
        m_play->stop();
        if (m_show.model().rowCount() > 0)
            m_edits->selectRows(0, 1);
        m_list->setFocus();
    });
}

ShowPanel::~ShowPanel()
{
    stop();
}

void ShowPanel::createList()
{
    m_list->setObjectName(QStringLiteral("showList"));
    m_list->setAccessibleName(tr("Figures of the show"));
    m_list->setModel(&m_show.model());
    m_timeline->setModel(&m_show.model());
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setDragEnabled(true);
    m_list->setAcceptDrops(true);
    m_list->setDropIndicatorShown(true);
    m_list->setDragDropMode(QAbstractItemView::DragDrop);
    m_list->setDefaultDropAction(Qt::MoveAction);
    m_list->setDragDropOverwriteMode(false);
    m_list->setTabKeyNavigation(false);
    m_list->setWordWrap(false);
    // Select all is Ctrl+A; the corner would be a button without a name for screen readers.
    m_list->setCornerButtonEnabled(false);
    // Screen readers name every part they show: the list's area, its headers.
    m_list->viewport()->setAccessibleName(tr("Figures of the show"));
    m_list->horizontalHeader()->setAccessibleName(tr("Columns"));
    m_list->verticalHeader()->setAccessibleName(tr("Rows"));
    // Fixed sizes: measuring ten thousand rows' contents would stall the window.
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView *columns = m_list->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setStretchLastSection(false);
    const int digit = fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (int column = 0; column < ShowModel::ColumnCount; ++column) {
        const int header = fontMetrics().horizontalAdvance(
                                   m_show.model().headerData(column, Qt::Horizontal).toString())
                           + 3 * digit;
        // Room for a number of 32 bits, a name of a few words, the LED of a step.
        int cells = 11 * digit;
        if (column == ShowModel::NameColumn)
            cells = 18 * digit;
        else if (column >= ShowModel::FirstSlotColumn && column < ShowModel::DelayColumn)
            cells = 3 * digit;
        columns->resizeSection(column, std::max(header, cells));
    }
}

void ShowPanel::createMenus(const ShowPanelParts &parts)
{
    auto *bar = new QMenuBar;
    bar->setAccessibleName(tr("Show menu"));
    layout()->setMenuBar(bar);
    QMenu *file = bar->addMenu(tr("&File"));
    QMenu *edit = bar->addMenu(tr("&Edit"));
    QMenu *play = bar->addMenu(tr("&Play"));
    QMenu *tree = bar->addMenu(tr("&Tree"));
    m_files = new ShowFileActions(m_show, parts.tree, *this, *file, *tree);
    // Undo and Redo are the window's: their keys reach the show's history from here.
    edit->addActions(parts.history);
    edit->addSeparator();
    m_edits = new ShowListEdits(m_show, parts.document, *m_list, *this, *edit);
    m_play = new ShowPlayControls(m_show, parts.transport, parts.loop, *m_list, *m_timeline,
                                  *m_totals, *this, *play);
}

bool ShowPanel::openShow(const QString &path)
{
    return m_files->openShow(path);
}

bool ShowPanel::confirmDiscard()
{
    return m_files->confirmDiscard();
}

void ShowPanel::stop()
{
    m_play->stop();
}

int ShowPanel::fullWidth() const
{
    int width = m_list->verticalHeader()->sizeHint().width()
                + m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    for (int column = 0; column < ShowModel::ColumnCount; ++column)
        width += m_list->horizontalHeader()->sectionSize(column);
    const QMargins margins = layout()->contentsMargins();
    return width + m_totals->width() + layout()->spacing() + margins.left() + margins.right();
}

QByteArray ShowPanel::columnState() const
{
    return m_list->horizontalHeader()->saveState();
}

void ShowPanel::restoreColumnState(const QByteArray &state)
{
    m_list->horizontalHeader()->restoreState(state);
}
