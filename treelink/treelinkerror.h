#pragma once

#include <QString>

#include <stdexcept>

// Why talking to the tree's board failed, with the English message the user sees; the message
// names the port. Nothing that throws this has reported success before.
class TreeLinkError : public std::runtime_error
{
public:
    enum Kind {
        NoSuchPort,
        PermissionDenied,
        PortBusy,
        NoAnswer, // nothing answered: wrong port, wrong board, or a bootloader at another speed
        WrongChip, // the signature is not an ATmega328P's
        VerificationFailed,
        BoardGone, // unplugged in the middle
        ShowTooLarge,
        Refused, // the player answered with a status other than OK
        Cancelled,
    };

    TreeLinkError(Kind kind, const QString &message)
        : std::runtime_error(message.toStdString())
        , m_kind(kind)
    {
    }

    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};
