#pragma once

#include <QWidget>

#include <memory>

// A new designer window, for those that drive it without knowing its class (the tests and
// benchmarks): its controls are found by their object names, its parts (the document, the
// player, the picture's menu, the figure actions) by their classes.
std::unique_ptr<QWidget> newDesignerWindow();
// The program's one window: the designer with the show panel beside it (MainWindow).
std::unique_ptr<QWidget> newMainWindow();
