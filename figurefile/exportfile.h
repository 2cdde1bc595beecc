#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// Why an export failed, in plain English, naming the file: what() is shown as it is.
class ExportError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Writes an exported file (an animation, a program for the board) all or nothing, the way a
// figure file is saved: a failure leaves no partial file and an older file unchanged.
// Throws ExportError.
void WriteExportFile(const std::string &path, std::string_view contents);
