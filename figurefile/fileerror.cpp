/*
 * Turns errno values into the codes and French texts of a FileError. fromErrno groups the errors
 * that have a code of their own, and fileErrorMessage supplies the text for a known code; anything
 * else becomes a numbered I/O error.
 */
#include "figurefile/fileerror.h"

#include <cerrno>

namespace {

std::string ioErrorMessage(int code)
{
    return "Erreur E/S " + std::to_string(code);
}

} // namespace

std::string fileErrorMessage(int code)
{
    switch (code) {
    case FileErrorCode::FileNotFound:
        return "Fichier introuvable";
    case FileErrorCode::BadFileName:
        return "Nom de fichier incorrect";
    case FileErrorCode::TooManyOpenFiles:
        return "Trop de fichiers ouverts";
    case FileErrorCode::AccessDenied:
        return "Accès au fichier refusé";
    case FileErrorCode::ReadPastEnd:
        return "Lecture au-delà de la fin de fichier";
    case FileErrorCode::DiskFull:
        return "Disque plein";
    case FileErrorCode::BadNumericInput:
        return "Saisie numérique incorrecte";
    default:
        return ioErrorMessage(code);
    }
}

FileError::FileError(int code)
    : FileError(code, fileErrorMessage(code))
{
}

FileError::FileError(int code, const std::string &message)
    : std::runtime_error(message)
    , m_code(code)
{
}

FileError FileError::fromErrno(int error)
{
    switch (error) {
    case ENOENT: // a save creates its file, so only a folder on the way can be missing
    case ENOTDIR:
    case ENAMETOOLONG:
        return FileError(FileErrorCode::BadFileName);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return FileError(FileErrorCode::AccessDenied);
    case EMFILE:
    case ENFILE:
        return FileError(FileErrorCode::TooManyOpenFiles);
    default:
        // Passes the text in directly instead of looking it up by number. On Linux EIO is 5, the
        // same as AccessDenied, and the lookup would call an I/O error a refused access.
        return FileError(error, ioErrorMessage(error));
    }
}
