#pragma once

#include <QAccessibleWidget>

class PictureBox;

// How a screen reader sees a PictureBox: an image, named as its window names it, whose
// description is asked of the picture each time, so that it tells what the picture shows now
// without a word being made while nobody listens.
class PictureBoxAccessible : public QAccessibleWidget
{
public:
    explicit PictureBoxAccessible(PictureBox *picture);

    QString text(QAccessible::Text text) const override;

    // Makes Qt use it for every PictureBox; calls after the first do nothing.
    static void install();
};
