#pragma once

#include <string>

// The file a save to fileName really replaces: fileName itself, or the file its symbolic
// links lead to, so that the links survive the save. That file need not exist yet.
// Throws PinelumeError (Write) when the path cannot be looked at or the links go round in circles.
std::string resolvedSaveTarget(const std::string &fileName);
