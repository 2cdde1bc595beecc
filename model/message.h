#pragma once

#include "model/messagetable.h"

#include <concepts>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

class Message;

// A count, a position, a size: written in digits. A char or a bool is no number here.
template<typename T>
concept WholeNumber = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char>;

// One thing a message names: a text shown as it is in every language (a file name, a number, a
// line of the file), a message of its own, told in the user's language with the message it is in,
// or a list of such, joined by ", ".
class MessageArgument
{
public:
    enum class Form { Text, Message, List };

    MessageArgument(std::string text);
    MessageArgument(std::string_view text);
    MessageArgument(const char *text);
    template<WholeNumber Number>
    MessageArgument(Number number)
        : m_text(std::to_string(number))
    {
    }
    MessageArgument(Message message);

    static MessageArgument list(std::vector<MessageArgument> items);

    Form form() const { return m_form; }
    const std::string &text() const { return m_text; }
    const Message &message() const { return *m_message; }
    const std::vector<MessageArgument> &items() const { return m_items; }

    // In English, nested messages and all.
    std::string english() const;

private:
    MessageArgument() = default;

    Form m_form = Form::Text;
    std::string m_text;
    std::shared_ptr<const Message> m_message;
    std::vector<MessageArgument> m_items;
};

// What the user is told: a message of one library (its id, see model/messagetable.h) and its
// arguments, worded only when it is shown, in English here or in the user's language by
// messages/. No finished sentence is taken apart again.
class Message
{
public:
    // The number of arguments is checked against the English's %1..%n as the program builds.
    template<auto Id, typename... Arguments>
    requires MessageIdEnum<decltype(Id)>
    static Message of(Arguments &&...arguments)
    {
        constexpr std::string_view english = englishOf(Id);
        static_assert(sizeof...(Arguments) == std::size_t(placeholderCount(english)),
                      "a message takes one argument for each of its %1..%n");
        return Message(typeid(decltype(Id)), int(Id), english,
                       { MessageArgument(std::forward<Arguments>(arguments))... });
    }

    // Whether this is the message `id`: the same library's, of the same number.
    template<MessageIdEnum Id> bool is(Id id) const
    {
        return *m_library == typeid(Id) && m_number == int(id);
    }

    // Its English with %1..%n for its arguments, by which its translation is looked up.
    std::string_view pattern() const { return m_pattern; }
    const std::vector<MessageArgument> &arguments() const { return m_arguments; }

    std::string english() const;

private:
    Message(const std::type_info &library, int number, std::string_view pattern,
            std::vector<MessageArgument> arguments);

    // The enum of the library's ids: the number of a message is only unique within it.
    const std::type_info *m_library;
    int m_number;
    std::string_view m_pattern;
    std::vector<MessageArgument> m_arguments;
};
