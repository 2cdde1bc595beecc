#pragma once

#include <QEvent>

// Whether an event is the user's input to a widget: a click, a key, a wheel turn, a touch, a
// context menu, a drop. What the window ignores while it is busy.
bool isUserInput(QEvent::Type type);
