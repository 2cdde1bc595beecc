/*
 * Builds the arguments of a message and words the whole in English when asked. Message::english
 * walks its pattern and asks each argument for its text; an argument that is itself a message or a
 * list calls back down in the same way, so nested messages unwind by recursion.
 */
#include "model/message.h"

MessageArgument::MessageArgument(std::string text)
    : m_text(std::move(text))
{
}

MessageArgument::MessageArgument(std::string_view text)
    : m_text(text)
{
}

MessageArgument::MessageArgument(const char *text)
    : m_text(text)
{
}

// Held by pointer because Message, which itself holds arguments, is still incomplete where this
// class is declared; copies of the argument share one constant Message.
MessageArgument::MessageArgument(Message message)
    : m_form(Form::Message)
    , m_message(std::make_shared<const Message>(std::move(message)))
{
}

MessageArgument MessageArgument::list(std::vector<MessageArgument> items)
{
    MessageArgument argument;
    argument.m_form = Form::List;
    argument.m_items = std::move(items);
    return argument;
}

std::string MessageArgument::english() const
{
    switch (m_form) {
    case Form::Text:
        break;
    case Form::Message:
        return m_message->english();
    case Form::List: {
        std::string joined;
        for (std::size_t i = 0; i < m_items.size(); ++i)
            joined += (i == 0 ? "" : ", ") + m_items[i].english();
        return joined;
    }
    }
    return m_text;
}

Message::Message(const std::type_info &library, int number, std::string_view pattern,
                 std::vector<MessageArgument> arguments)
    : m_library(&library)
    , m_number(number)
    , m_pattern(pattern)
    , m_arguments(std::move(arguments))
{
}

// In one pass, so that an argument holding "%2" stays as it is.
std::string Message::english() const
{
    const std::string_view pattern = m_pattern;
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // A NUL stands in after the last character, so a closing '%' is copied as it is.
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        if (pattern[i] == '%' && next >= '1' && next <= '9'
            && std::size_t(next - '0') <= m_arguments.size()) {
            text += m_arguments[std::size_t(next - '1')].english();
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}
