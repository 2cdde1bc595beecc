#include "model/pinelumeerror.h"

#include "model/originalmessages.h"

namespace {

bool inOriginalWords(PinelumeError::Kind kind)
{
    return kind == PinelumeError::Kind::Save || kind == PinelumeError::Kind::NotANumber;
}

} // namespace

PinelumeError::PinelumeError(Kind kind, std::string text, int systemError, int saveCode)
    : m_kind(kind)
    , m_text(std::move(text))
    , m_systemError(systemError)
    , m_saveCode(saveCode)
{
    // An errno is never looked up as a save code: EIO is 5 like "access denied".
    if (m_kind == Kind::Save && m_saveCode != 0)
        m_shown = OriginalMessages::saveMessage(m_saveCode);
    else if (m_kind == Kind::Save)
        m_shown = OriginalMessages::ioError(m_systemError);
    else
        m_shown = m_text;
}

PinelumeError PinelumeError::notANumber(std::string_view fieldText)
{
    // Appended piece by piece: GCC 12 warns falsely (-Warray-bounds) on "'" + std::string(...).
    std::string text = "'";
    text += fieldText;
    text += "' is not a whole number";
    PinelumeError error(Kind::NotANumber, std::move(text));
    error.m_shown = OriginalMessages::notAnInteger(fieldText);
    return error;
}

PinelumeError PinelumeError::prefixed(std::string_view prefix) const
{
    PinelumeError error = *this;
    error.m_text.insert(0, prefix);
    if (!inOriginalWords(m_kind))
        error.m_shown = error.m_text;
    return error;
}
