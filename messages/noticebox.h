#pragma once

#include "messages/errorbox.h"

#include <QString>

// Where the user learns something that is not an error, such as an export that came out
// differently from the figure: a modal box with the information icon and one OK button,
// captioned like the error box.
namespace NoticeBox {

// Shows the box for `message`, already in the user's language, ended with a full stop as the
// error box does, and returns when the user has closed it.
void show(const QString &message);

// Replaces the modal box, for tests.
void setPresenter(ErrorBox::Presenter presenter);

} // namespace NoticeBox
