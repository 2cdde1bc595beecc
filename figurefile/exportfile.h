#pragma once

#include <functional>
#include <string>
#include <string_view>

// Writes an exported file (an animation, a program for the board) all or nothing, the way a
// figure file is saved: a failure leaves no partial file and an older file unchanged.
// Throws PinelumeError (Write): "Cannot write PATH: " and the reason.
// `beforeReplace` may still abandon the write by throwing, as WriteFigureFile says.
void WriteExportFile(const std::string &path, std::string_view contents,
                     const std::function<void()> &beforeReplace = {});
