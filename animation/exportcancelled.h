#pragma once

#include <exception>

// Thrown out of an export that its progress report asked to stop. Nothing was written: an older
// file of that name is left as it was.
class ExportCancelled : public std::exception
{
public:
    const char *what() const noexcept override { return "the export was cancelled"; }
};
