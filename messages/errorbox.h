#pragma once

#include <QString>

#include <functional>

// The one place where an error that escaped a handler reaches the user: a modal box with the
// stop icon and one OK button, captioned with the application title.
namespace ErrorBox {

// The message as the box shows it: a full stop is added unless the message is empty or its
// last character (its lead byte in UTF-8) is "." or below, compared as unsigned bytes.
QString boxText(const QString &message);

// The executable's file name up to its first ".", every character after the first in lower case.
QString applicationTitle(const QString &executablePath);

// Shows the box for `message`, already in the user's language (see TranslatedMessage), and
// returns when the user has closed it.
void show(const QString &message);

// Replaces the modal box, for tests: receives the caption and the text the box would show.
using Presenter = std::function<void(const QString &caption, const QString &text)>;
void setPresenter(Presenter presenter);

} // namespace ErrorBox
