#include "figurefile/exportfile.h"

#include "figurefile/figurefile.h"
#include "figurefile/systemreason.h"

namespace {

std::string reasonFor(const FileError &error)
{
    switch (error.code()) {
    case FileErrorCode::BadFileName:
        return "no such folder, or not a valid file name";
    case FileErrorCode::AccessDenied:
        return "permission denied";
    case FileErrorCode::TooManyOpenFiles:
        return "too many open files";
    default: // every other code is the system's own error number
        return systemReason(error.code());
    }
}

} // namespace

void WriteExportFile(const std::string &path, std::string_view contents)
{
    try {
        WriteFigureFile(path, contents);
    } catch (const FileError &error) {
        throw ExportError("Cannot write " + path + ": " + reasonFor(error));
    }
}
