#pragma once

#include "messages/errorbox.h"
#include "messages/translatedmessage.h"
#include "model/cancelled.h"

// Runs one event handler so that no exception ever crosses Qt's event loop: whatever the
// handler throws is shown in the error box, in the user's language, and the program goes on with
// the state as it was at the failing step. A job the user cancelled tells nothing.
template<typename Handler> void runGuarded(Handler &&handler) noexcept
{
    try {
        handler();
    } catch (const Cancelled &) {
    } catch (...) {
        ErrorBox::show(TranslatedMessage::ofCurrentException());
    }
}
