#pragma once

#include "model/pinelumeerror.h"

// Why talking to the tree's board failed; the message names the port. Nothing that throws this
// has reported success before. A step the user cancelled throws Cancelled instead.
class TreeLinkError : public PinelumeError
{
public:
    enum Reason {
        NoSuchPort,
        PermissionDenied,
        PortBusy,
        NoAnswer, // nothing answered: wrong port, wrong board, or a bootloader at another speed
        OtherDevice, // something talks there, but neither as a bootloader nor as the player
        WrongChip, // the signature is not an ATmega328P's
        VerificationFailed,
        BoardGone, // unplugged in the middle
        ShowTooLarge,
        Refused, // the player answered with a status other than OK
        WrongClock, // the board's clock runs too far off a 16 MHz one
    };

    TreeLinkError(Reason reason, Message message)
        : PinelumeError(Kind::Tree, std::move(message))
        , m_reason(reason)
    {
    }

    Reason reason() const { return m_reason; }

private:
    Reason m_reason;
};
