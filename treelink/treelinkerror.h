#pragma once

#include "model/pinelumeerror.h"

#include <QCoreApplication>
#include <QString>

// Why talking to the tree's board failed, with the message the user sees, in the user's
// language (translated where it is made); the message names the port. Nothing that throws
// this has reported success before.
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
        Cancelled,
    };

    TreeLinkError(Reason reason, const QString &message)
        : PinelumeError(Kind::Tree, message.toStdString())
        , m_reason(reason)
    {
    }

    // The end of a job whose Cancel was pressed.
    static TreeLinkError cancelled(const QString &portName)
    {
        return TreeLinkError(
                Cancelled,
                QCoreApplication::translate("TreeLink", "Writing to the tree on %1 was cancelled")
                        .arg(portName));
    }

    Reason reason() const { return m_reason; }

private:
    Reason m_reason;
};
