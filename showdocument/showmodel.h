#pragma once

#include "show/show.h"

#include <QAbstractTableModel>

// The show as the show panel's list: one row per figure with its name, its ten numbers, its
// duration and its start. Every cell's accessible name starts with the figure's name. Its edits are
// the raw ones that ShowEdits' undo steps make; the view's drags and drops come out as requests
// (moveRequested, dropRequested), so that each is one step of the show's history as well.
class ShowModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // In the order of the figure line, then the times.
    enum Column {
        NameColumn,
        FramesColumn,
        FirstSlotColumn,
        DelayColumn = FirstSlotColumn + SlotCount,
        DurationColumn,
        StartColumn,
        ColumnCount
    };
    // The rows dragged inside the list, by number.
    static constexpr const char *RowsMimeType = "application/x-pinelume-show-rows";

    explicit ShowModel(QObject *parent = nullptr);

    const Show &show() const { return m_show; }
    // The list as a whole, as a file or a drop of many files gives it.
    void setFigures(std::vector<NamedFigure> figures);

    void insertFigures(int row, const std::vector<NamedFigure> &figures);
    std::vector<NamedFigure> takeRows(const std::vector<int> &rows);
    void replaceRow(int row, const NamedFigure &figure);
    // As Show::move; returns the row the first moved figure stands at now.
    int moveRows(const std::vector<int> &rows, int before);

    // The row shown as playing, or -1.
    void setPlayingRow(int row);
    int playingRow() const { return m_playingRow; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDropActions() const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

    // The column's name in full: "Frames", "Step 3".
    static QString columnTitle(int column);
    // "1:02.500": minutes, seconds and milliseconds, hours in front when there are any.
    static QString timeText(std::int64_t ms);

signals:
    // Dragged rows dropped before row `before`.
    void moveRequested(const std::vector<int> &rows, int before);
    // Figure lines or files dropped before row `row`.
    void dropRequested(const QMimeData *data, int row);

private:
    // The starts after `row` moved: their cells change.
    void startsChangedFrom(int row);

    Show m_show;
    int m_playingRow = -1;
};
