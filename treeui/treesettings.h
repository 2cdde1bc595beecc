#pragma once

#include "firmware/showcodec.h"

#include <QString>

// What the window remembers of the tree between runs: the last port and the wiring.
namespace TreeSettings {

QString port();
void setPort(const QString &port);

// D2..D9, lit when high, until changed; a stored wiring that is no longer valid gives those too.
TreeWiring wiring();
void setWiring(const TreeWiring &wiring);

} // namespace TreeSettings
