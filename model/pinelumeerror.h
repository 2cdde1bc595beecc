#pragma once

#include "model/message.h"

#include <exception>
#include <string>
#include <string_view>

// The one error that reaches the user, from whichever layer it is thrown: what went wrong, as a
// message the user can act on (an id and its arguments, worded in the user's language where it
// is shown), with the system's errno and the original program's save code kept apart, so a
// system error is never read as one of our codes.
//
// what() is the English text, except for the messages the original program showed (Save's
// failures, a field that holds no number), which keep their French words from OriginalMessages
// in every language.
class PinelumeError : public std::exception
{
public:
    enum class Kind {
        NotANumber, // a field's text is not a whole number
        Read, // figures could not be read from a file, the clipboard or a drop
        Write, // a file could not be written (the safe writer, an export)
        Save, // Save could not write NAME.txt
        Export, // an animation or a program for the board cannot be made
        Copy, // the figure line cannot be copied
        Tree, // the tree's board could not be reached, written or played on
    };

    // `message` says what went wrong; `systemError` is the errno behind it, 0 when none, and
    // `saveCode` the original program's code for it (SaveCode), 0 when it has none. A Save error
    // shows its save code's message, or "Erreur E/S <errno>" without one.
    PinelumeError(Kind kind, Message message, int systemError = 0, int saveCode = 0);

    // `fieldText` is the field's whole text, quoted as typed, leading spaces and all.
    static PinelumeError notANumber(std::string_view fieldText);

    Kind kind() const { return m_kind; }
    const Message &message() const { return m_message; }
    // The message in English.
    const std::string &text() const { return m_text; }
    int systemError() const { return m_systemError; }
    int saveCode() const { return m_saveCode; }
    // Whether what() holds the original program's French, shown as it is in every language.
    bool inOriginalWords() const;

    // The same error told in another message, usually one with more context that holds this
    // one's message: "Cannot write NAME: " and the reason.
    PinelumeError toldAs(Message message) const;

    const char *what() const noexcept override { return m_shown.c_str(); }

private:
    Kind m_kind;
    Message m_message;
    std::string m_text;
    std::string m_shown;
    int m_systemError;
    int m_saveCode;
};
