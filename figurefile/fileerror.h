#pragma once

#include <stdexcept>
#include <string>

// The codes the error box shows a failed file operation by.
namespace FileErrorCode {
inline constexpr int FileNotFound = 2;
inline constexpr int BadFileName = 3;
inline constexpr int TooManyOpenFiles = 4;
inline constexpr int AccessDenied = 5;
inline constexpr int ReadPastEnd = 100;
inline constexpr int DiskFull = 101;
inline constexpr int BadNumericInput = 106;
} // namespace FileErrorCode

// The text shown for a code, without a full stop: the error box adds it.
// A code with no text of its own reads "Erreur E/S <code>".
std::string fileErrorMessage(int code);

class FileError : public std::runtime_error
{
public:
    explicit FileError(int code);

    // A failed system call: the errors a user can act on get their own code, the rest keep
    // the system's number, shown as an I/O error even where it equals one of our codes.
    static FileError fromErrno(int error);

    int code() const { return m_code; }

private:
    FileError(int code, const std::string &message);

    int m_code;
};
