#pragma once

#include "model/namedfigure.h"

#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

// The small modal list that asks which figure to load when a file or a text holds several.
namespace FigureChooser {

// How a figure is listed: its name, or "(no name)", and its ten numbers as its line holds them.
QString entryText(const NamedFigure &figure);

// Lists `figures` in their order under a line naming `source`; returns the index of the one
// chosen, or nothing when the user cancels.
std::optional<std::size_t> choose(QWidget *parent, const QString &source,
                                  const std::vector<NamedFigure> &figures);

// Replaces the modal list, for tests: receives the source and the entries it would list.
using Presenter = std::function<std::optional<std::size_t>(const QString &source,
                                                           const QStringList &entries)>;
void setPresenter(Presenter presenter);

} // namespace FigureChooser
