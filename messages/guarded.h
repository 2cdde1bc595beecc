#pragma once

#include "messages/errorbox.h"
#include "model/originalmessages.h"

#include <exception>

// Runs one event handler so that no exception ever crosses Qt's event loop: whatever the
// handler throws is shown in the error box, and the program goes on with the state as it was
// at the failing step.
template<typename Handler> void runGuarded(Handler &&handler) noexcept
{
    try {
        handler();
    } catch (const std::exception &error) {
        ErrorBox::show(QString::fromUtf8(error.what()));
    } catch (...) {
        ErrorBox::show(QString::fromUtf8(OriginalMessages::UnknownError.data(),
                                         qsizetype(OriginalMessages::UnknownError.size())));
    }
}
