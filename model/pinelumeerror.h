#pragma once

#include <exception>
#include <string>
#include <string_view>

// The one error that reaches the user, from whichever layer it is thrown: what went wrong, in
// words the user can act on, with the system's errno and the original program's save code
// kept apart, so a system error is never read as one of our codes.
//
// what() is what the user sees: the English text, except for the messages the original
// program showed (Save's failures, a field that holds no number), which keep their French
// words from OriginalMessages.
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

    // `text` says in English what went wrong; `systemError` is the errno behind it, 0 when
    // none, and `saveCode` the original program's code for it (SaveCode), 0 when it has none.
    // A Save error shows its save code's message, or "Erreur E/S <errno>" without one.
    PinelumeError(Kind kind, std::string text, int systemError = 0, int saveCode = 0);

    // `fieldText` is the field's whole text, quoted as typed, leading spaces and all.
    static PinelumeError notANumber(std::string_view fieldText);

    Kind kind() const { return m_kind; }
    // In English, whatever the user sees.
    const std::string &text() const { return m_text; }
    int systemError() const { return m_systemError; }
    int saveCode() const { return m_saveCode; }

    // The same error told with more context: "Cannot write NAME: " + text().
    PinelumeError prefixed(std::string_view prefix) const;

    const char *what() const noexcept override { return m_shown.c_str(); }

private:
    Kind m_kind;
    std::string m_text;
    std::string m_shown;
    int m_systemError;
    int m_saveCode;
};
