#pragma once

#include "model/message.h"
#include "model/pinelumeerror.h"

#include <QString>

// What the user is told, in the user's language. A message of the libraries is worded from its
// English, which its library writes beside its id (see model/messagetable.h): that is looked up
// in the translations (context "Message") and its arguments are filled in, the messages among
// them translated the same way. Nothing is ever read back out of a finished sentence.
namespace TranslatedMessage {

// The message's words in the user's language.
QString of(const Message &message);

// What the user is told of an error: the original program's French where it speaks (a failed
// Save, a field that holds no number), else its message in the user's language.
QString ofError(const PinelumeError &error);

// Inside a catch block: what the user is told of the exception being handled. An exception of
// other code says what() as it is (it was worded in the user's language where it was thrown);
// running out of memory has a message of its own, and anything else is the original program's
// "Erreur inconnue".
QString ofCurrentException();

} // namespace TranslatedMessage
