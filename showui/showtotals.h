#pragma once

#include <QTimer>
#include <QWidget>

#include <cstdint>

class QLabel;
class ShowDocument;

// The panel beside the show's list: how many figures and how long the show plays, how far a
// play stands, and the show's room on the tree and in the exported program, with how many bytes
// are too many. The room is counted once per edit, however many signals the edit took the model.
class ShowTotals : public QWidget
{
    Q_OBJECT

public:
    explicit ShowTotals(const ShowDocument &show, QWidget *parent = nullptr);

    // Where the play stands in the show, or -1 while nothing plays.
    void showPosition(std::int64_t ms);

private:
    void showTotals();

    const ShowDocument &m_show;
    QLabel *m_total;
    QLabel *m_position;
    QLabel *m_capacity;
    QTimer m_recount;
};
