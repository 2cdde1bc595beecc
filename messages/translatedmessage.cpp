/*
 * Turns a message or an exception into words in the user's language. of looks up the English
 * pattern and fills in its arguments; an argument that is itself a message goes back through of,
 * and a list through ofArgument item by item, so nested messages come out translated too. The
 * exception functions choose which text applies and use of where there is a message.
 */
#include "messages/translatedmessage.h"

#include "model/modelmessages.h"
#include "model/originalmessages.h"

#include <QCoreApplication>

#include <exception>
#include <new>

namespace TranslatedMessage {

namespace {

    QString ofArgument(const MessageArgument &argument)
    {
        switch (argument.form()) {
        case MessageArgument::Form::Text:
            break;
        case MessageArgument::Form::Message:
            return of(argument.message());
        case MessageArgument::Form::List: {
            QStringList items;
            for (const MessageArgument &item : argument.items())
                items += ofArgument(item);
            return items.join(QStringLiteral(", "));
        }
        }
        return QString::fromStdString(argument.text());
    }

} // namespace

// In one pass, so that an argument holding "%2" stays as it is.
QString of(const Message &message)
{
    const QString pattern = QCoreApplication::translate("Message", message.pattern().data());
    const std::vector<MessageArgument> &arguments = message.arguments();
    QString text;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar next = i + 1 < pattern.size() ? pattern[i + 1] : QChar();
        // A placeholder without an argument is copied as it stands: with one argument "%2" stays
        // "%2", with two it takes index 1.
        if (pattern[i] == u'%' && next >= u'1' && next <= u'9'
            && std::size_t(next.unicode() - u'0') <= arguments.size()) {
            text += ofArgument(arguments[std::size_t(next.unicode() - u'1')]);
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

QString ofError(const PinelumeError &error)
{
    if (error.inOriginalWords())
        return QString::fromUtf8(error.what());
    return of(error.message());
}

QString ofCurrentException()
{
    try {
        // Rethrows to find the type, so calling this with no exception being handled ends in
        // std::terminate. std::bad_alloc has to be caught before std::exception, its base, or its
        // what() would be shown instead.
        throw;
    } catch (const PinelumeError &error) {
        return ofError(error);
    } catch (const std::bad_alloc &) {
        return of(Message::of<ModelMessage::OutOfMemory>());
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QString::fromUtf8(OriginalMessages::UnknownError.data(),
                                 qsizetype(OriginalMessages::UnknownError.size()));
    }
}

} // namespace TranslatedMessage
