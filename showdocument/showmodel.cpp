/*
 * Presents a show to Qt's views as a table, and carries out the raw changes that the undo steps
 * ask for. Each change is wrapped in the begin and end calls or the dataChanged signal that views
 * rely on, and then the start times below it are reported, because a figure's start depends on
 * those before it. Drops take another way: they change nothing here but go out as requests, to
 * come back as steps through the insert and move methods. The row shown as playing affects only
 * the font and background of its cells.
 */
#include "showdocument/showmodel.h"

#include "model/playschedule.h"

#include <QFont>
#include <QIODevice>
#include <QMimeData>
#include <QPalette>

#include <algorithm>

namespace {

QString figureName(const NamedFigure &figure)
{
    const QString name = QString::fromStdString(figure.name);
    return name.isEmpty() ? ShowModel::tr("(no name)") : name;
}

// The rows as runs of neighbours, from the last run up, so that removing one keeps the rows of
// the others.
std::vector<std::pair<int, int>> runsFromTheEnd(std::vector<int> rows)
{
    std::sort(rows.begin(), rows.end());
    // A repeated row would fail the neighbour test below and open a second run for the same row.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    std::vector<std::pair<int, int>> runs;
    // Rows 2, 3 and 5 give the runs 2 to 3 and 5 to 5, which the reversal then hands out with 5
    // first.
    for (const int row : rows) {
        if (!runs.empty() && runs.back().second == row - 1)
            runs.back().second = row;
        else
            runs.emplace_back(row, row);
    }
    std::reverse(runs.begin(), runs.end());
    return runs;
}

} // namespace

ShowModel::ShowModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void ShowModel::setFigures(std::vector<NamedFigure> figures)
{
    beginResetModel();
    m_show = Show(std::move(figures));
    // The number belonged to the old list, so it must not mark a row of the new one.
    m_playingRow = -1;
    endResetModel();
}

void ShowModel::insertFigures(int row, const std::vector<NamedFigure> &figures)
{
    if (figures.empty())
        return;
    row = std::clamp(row, 0, m_show.size());
    // Qt wants the first and last new row as they will be numbered afterwards, not a count: two
    // figures at row 3 are announced as 3 and 4. The clamped row must be used for both this and
    // the insertion.
    beginInsertRows(QModelIndex(), row, row + int(figures.size()) - 1);
    m_show.insert(row, figures);
    endInsertRows();
    startsChangedFrom(row + int(figures.size()));
}

std::vector<NamedFigure> ShowModel::takeRows(const std::vector<int> &rows)
{
    std::vector<std::pair<int, int>> runs = runsFromTheEnd(rows);
    // A run is dropped whole if any part of it lies outside the list. In a show of 5, rows 3, 4
    // and 5 form one run, and none of them is taken.
    std::erase_if(runs,
                  [this](const auto &run) { return run.first < 0 || run.second >= m_show.size(); });
    if (runs.empty())
        return {};
    std::vector<int> taking;
    for (const auto &[from, to] : runs) {
        for (int row = from; row <= to; ++row)
            taking.push_back(row);
    }
    // Rows apart go in one pass, the view told once: a run at a time would move the rows
    // after each run again, too slow for thousands of them.
    const bool oneRun = runs.size() == 1;
    // A single run is announced as a removal, which lets views keep their selection and scroll
    // position for the other rows; a reset makes them start over.
    if (oneRun)
        beginRemoveRows(QModelIndex(), runs.front().first, runs.front().second);
    else
        beginResetModel();
    std::vector<NamedFigure> taken = m_show.take(taking);
    if (oneRun)
        endRemoveRows();
    else
        endResetModel();
    // The runs go from the last up, so the back one holds the lowest row taken, and starts can
    // differ only from there on.
    startsChangedFrom(runs.back().first);
    return taken;
}

void ShowModel::replaceRow(int row, const NamedFigure &figure)
{
    // The figure's own start depends on those before it and stays, but its duration may differ,
    // which shifts the starts from the next row on.
    m_show.replace(row, figure);
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
    startsChangedFrom(row + 1);
}

// The rows must come without repeats, as ShowEdits::move gives them: a row listed twice would
// count twice in `above` and put the target too high.
int ShowModel::moveRows(const std::vector<int> &rows, int before)
{
    // Taken out and put back: the rows of the others shift as the view expects.
    std::vector<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    // Counted before anything is taken, while `before` still refers to the full list. For rows 0
    // and 2 dropped before row 4, two rows above it leave, so the block goes in at row 2.
    const int above = int(std::lower_bound(sorted.begin(), sorted.end(), before) - sorted.begin());
    const std::vector<NamedFigure> moving = takeRows(rows);
    const int target = std::clamp(before - above, 0, m_show.size());
    insertFigures(target, moving);
    return target;
}

void ShowModel::setPlayingRow(int row)
{
    if (row == m_playingRow)
        return;
    const int before = m_playingRow;
    m_playingRow = row;
    // Both rows are repainted, the old one to lose its mark and the new one to gain it. Either may
    // be -1, and the old one may lie past the end of a list that has since shrunk.
    for (const int changed : { before, row }) {
        if (changed >= 0 && changed < m_show.size())
            emit dataChanged(index(changed, 0), index(changed, ColumnCount - 1));
    }
}

void ShowModel::startsChangedFrom(int row)
{
    // With nothing from `row` on, as after a change at the end or in an empty show, there are no
    // cells to report.
    if (row < m_show.size())
        emit dataChanged(index(row, StartColumn), index(m_show.size() - 1, StartColumn));
}

int ShowModel::rowCount(const QModelIndex &parent) const
{
    // A cell has no children in a table, so a valid parent gets 0.
    return parent.isValid() ? 0 : m_show.size();
}

int ShowModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ShowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_show.size())
        return {};
    const int row = index.row();
    const NamedFigure &figure = m_show.at(row);
    // A function rather than a value, so that the roles for font, colour or alignment do not
    // format text they never use.
    const auto text = [&]() -> QString {
        switch (index.column()) {
        case NameColumn:
            return QString::fromStdString(figure.name);
        case FramesColumn:
            return QString::number(figure.figure.FrameCount);
        case DelayColumn:
            return QString::number(figure.figure.DelayMs);
        case DurationColumn:
            return timeText(m_show.durationMs(row));
        case StartColumn:
            return timeText(m_show.startMs(row));
        default:
            // The slots lie between the frames and the delay: column 4 reads BlinkOrder[2], the
            // one headed "Step 3".
            return QString::number(
                    figure.figure.BlinkOrder[std::size_t(index.column() - FirstSlotColumn)]);
        }
    };
    switch (role) {
    case Qt::DisplayRole:
        return text();
    case Qt::AccessibleTextRole:
        if (index.column() == NameColumn)
            return figureName(figure);
        // A screen reader may land on any cell, so a number is told with its figure and its
        // column, as in "Star, Delay (ms) 120".
        return figureName(figure) + QStringLiteral(", ") + columnTitle(index.column())
               + QLatin1Char(' ') + text();
    case Qt::TextAlignmentRole:
        return index.column() == NameColumn ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                            : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::FontRole:
        if (row == m_playingRow) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::BackgroundRole:
        if (row == m_playingRow)
            return QPalette().brush(QPalette::Highlight).color().lighter(160);
        return {};
    case Qt::ToolTipRole:
        if (m_show.durationMs(row) == 0)
            return tr("Plays nothing: passed over, as on the tree");
        return {};
    default:
        return {};
    }
}

QVariant ShowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The rows are numbered from 1 for the reader, though they count from 0 in the code.
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    const bool isStep = section >= FirstSlotColumn && section < DelayColumn;
    // The steps' headers show their number alone, to keep the row narrow.
    if (role == Qt::DisplayRole && isStep)
        return section - FirstSlotColumn + 1;
    if (role == Qt::ToolTipRole && isStep)
        return columnTitle(section);
    if (role != Qt::DisplayRole)
        return {};
    return columnTitle(section);
}

QString ShowModel::columnTitle(int section)
{
    switch (section) {
    case NameColumn:
        return tr("Name");
    case FramesColumn:
        return tr("Frames");
    case DelayColumn:
        return tr("Delay (ms)");
    case DurationColumn:
        return tr("Duration");
    case StartColumn:
        return tr("Start");
    default:
        return tr("Step %1").arg(section - FirstSlotColumn + 1);
    }
}

Qt::ItemFlags ShowModel::flags(const QModelIndex &index) const
{
    // The invalid index stands for the list itself. Since it alone accepts drops, a view places
    // them between rows or at the end instead of into a cell.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled
           | Qt::ItemNeverHasChildren;
}

QStringList ShowModel::mimeTypes() const
{
    // These are the types a drop may bring. A drag that starts here carries only the first, so its
    // rows mean something only inside this list.
    return { QString::fromLatin1(RowsMimeType), QStringLiteral("text/plain"),
             QStringLiteral("text/uri-list") };
}

QMimeData *ShowModel::mimeData(const QModelIndexList &indexes) const
{
    std::vector<int> rows;
    for (const QModelIndex &index : indexes)
        rows.push_back(index.row());
    // The view passes one index per selected cell, so a selected row turns up once for each of its
    // columns. Rows 2 and 5 are then written as "2 5".
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QByteArray encoded;
    for (const int row : rows)
        encoded += QByteArray::number(row) + ' ';
    auto *data = new QMimeData;
    data->setData(QString::fromLatin1(RowsMimeType), encoded.trimmed());
    return data;
}

Qt::DropActions ShowModel::supportedDropActions() const
{
    return Qt::MoveAction | Qt::CopyAction;
}

bool ShowModel::canDropMimeData(const QMimeData *data, Qt::DropAction, int, int,
                                const QModelIndex &) const
{
    return data->hasFormat(QString::fromLatin1(RowsMimeType)) || data->hasUrls() || data->hasText();
}

bool ShowModel::dropMimeData(const QMimeData *data, Qt::DropAction, int row, int,
                             const QModelIndex &parent)
{
    // Dropped on a row: before it; below the last: at the end.
    if (row < 0)
        row = parent.isValid() ? parent.row() : m_show.size();
    // Asked first, so that a drag from the list itself is taken as a move and not as text or
    // files.
    if (data->hasFormat(QString::fromLatin1(RowsMimeType))) {
        std::vector<int> rows;
        for (const QByteArray &number : data->data(QString::fromLatin1(RowsMimeType)).split(' ')) {
            bool isNumber = false;
            const int dragged = number.toInt(&isNumber);
            // Entries that are not numbers or not rows of the show are passed over: in a show of
            // 5, "2 x 9" leaves only row 2.
            if (isNumber && dragged >= 0 && dragged < m_show.size())
                rows.push_back(dragged);
        }
        if (!rows.empty())
            emit moveRequested(rows, row);
        // The rows moved here; the view must not remove them where they were.
        return false;
    }
    // The data belongs to the drag, so a receiver must read it before returning and not keep the
    // pointer.
    emit dropRequested(data, row);
    return false;
}

QString ShowModel::timeText(std::int64_t ms)
{
    // Tested before the divisions, because this value marks an endless time and is no length to
    // split up.
    if (ms == NeverMs)
        return tr("for ever");
    const std::int64_t hours = ms / 3'600'000;
    // Whole minutes wrap at 60 once the hours are taken out. 3,723,045 ms gives 1 hour, 62 % 60 =
    // 2 minutes, 3 seconds and 45 ms, shown as "1:02:03.045"; without hours the minutes are not
    // padded.
    const std::int64_t minutes = ms / 60'000 % 60;
    const std::int64_t seconds = ms / 1000 % 60;
    const std::int64_t millis = ms % 1000;
    QString text
            = hours > 0 ? QStringLiteral("%1:%2").arg(hours).arg(minutes, 2, 10, QLatin1Char('0'))
                        : QString::number(minutes);
    return text
           + QStringLiteral(":%1.%2")
                     .arg(seconds, 2, 10, QLatin1Char('0'))
                     .arg(millis, 3, 10, QLatin1Char('0'));
}
