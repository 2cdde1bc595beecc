/*
 * Turns a failure code, a system error number or a rejected field text into a fixed French
 * sentence. Codes are searched in a small table, and one without a row falls through to the
 * numbered I/O wording.
 */
#include "model/originalmessages.h"

namespace OriginalMessages {

namespace {

    struct SaveMessage {
        int code;
        std::string_view text;
    };

    constexpr SaveMessage SaveMessages[] = {
        { SaveCode::FileNotFound, "Fichier introuvable" },
        { SaveCode::BadFileName, "Nom de fichier incorrect" },
        { SaveCode::TooManyOpenFiles, "Trop de fichiers ouverts" },
        { SaveCode::AccessDenied, "Accès au fichier refusé" },
        { SaveCode::ReadPastEnd, "Lecture au-delà de la fin de fichier" },
        { SaveCode::DiskFull, "Disque plein" },
        { SaveCode::BadNumericInput, "Saisie numérique incorrecte" },
    };

    constexpr std::string_view IoErrorPrefix = "Erreur E/S ";
    // Starts with the closing quote, as notAnInteger() adds only the opening one: 12a gives "'12a'
    // n'est pas une valeur entière correcte".
    constexpr std::string_view NotAnIntegerSuffix = "' n'est pas une valeur entière correcte";

} // namespace

std::string saveMessage(int code)
{
    for (const SaveMessage &message : SaveMessages) {
        if (message.code == code)
            return std::string(message.text);
    }
    // No row matched, so code 7 reads "Erreur E/S 7".
    return ioError(code);
}

std::string ioError(int number)
{
    return std::string(IoErrorPrefix) + std::to_string(number);
}

std::string notAnInteger(std::string_view fieldText)
{
    std::string message;
    message.reserve(fieldText.size() + 1 + NotAnIntegerSuffix.size());
    message += '\'';
    message += fieldText;
    message += NotAnIntegerSuffix;
    return message;
}

} // namespace OriginalMessages
