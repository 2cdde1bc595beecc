#pragma once

#include "model/namedfigure.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

class QMimeData;
class QWidget;

// Where a figure comes into the window from: a file, or what is dropped or pasted.
// Each way reads every figure its source holds and, when there are several, lets the user
// choose one (see FigureChooser); nothing comes back when the user cancels. Each throws
// PinelumeError (Read) with the message for the error box.

// What a drop or the clipboard offers, copied out of its QMimeData, which a drop keeps only
// while its event lasts.
struct FigureOffer {
    QList<QUrl> urls;
    QString text;

    static FigureOffer of(const QMimeData *data);
    // Files, or text that names a figure's call: what a drop over a field is taken for.
    bool looksLikeFigure() const;
};

std::optional<NamedFigure> figureFromFile(QWidget *parent, const QString &path);

// `source` names the text in messages and in the chooser, as "The clipboard".
std::optional<NamedFigure> figureFromText(QWidget *parent, const QString &text,
                                          const QString &source);

// A file offered is read; otherwise the text, named by `textSource`.
std::optional<NamedFigure> figureFromOffer(QWidget *parent, const FigureOffer &offer,
                                           const QString &textSource);
