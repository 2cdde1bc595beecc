/*
 * Builds the error's two texts together: the English of its message and the words what() returns,
 * which differ for the kinds that keep their French.
 */
#include "model/pinelumeerror.h"

#include "model/modelmessages.h"
#include "model/originalmessages.h"

// m_text reads m_message, not the moved-from parameter, so m_message must stay declared before
// m_text.
PinelumeError::PinelumeError(Kind kind, Message message, int systemError, int saveCode)
    : m_kind(kind)
    , m_message(std::move(message))
    , m_text(m_message.english())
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
    PinelumeError error(Kind::NotANumber, Message::of<ModelMessage::NotAWholeNumber>(fieldText));
    // The constructor put the English here, since the kind is not Save.
    error.m_shown = OriginalMessages::notAnInteger(fieldText);
    return error;
}

bool PinelumeError::inOriginalWords() const
{
    return m_kind == Kind::Save || m_kind == Kind::NotANumber;
}

PinelumeError PinelumeError::toldAs(Message message) const
{
    PinelumeError error = *this;
    error.m_message = std::move(message);
    error.m_text = error.m_message.english();
    // Save and NotANumber keep the French already copied; other kinds must follow the new English.
    if (!inOriginalWords())
        error.m_shown = error.m_text;
    return error;
}
