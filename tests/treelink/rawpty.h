#pragma once

#include <QString>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>

// A new pseudo-terminal for a test's fake device: returns its master, opened with `flags`
// besides O_RDWR | O_NOCTTY, and names the port the code under test opens. The line is raw
// from the start, so that nothing is echoed or translated before that code sets it up.
inline int openRawPty(int flags, QString &portName)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY | flags);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        throw std::runtime_error("no pseudo-terminal");
    portName = QString::fromLocal8Bit(ptsname(master));
    const int slave = ::open(ptsname(master), O_RDWR | O_NOCTTY);
    termios settings {};
    tcgetattr(slave, &settings);
    cfmakeraw(&settings);
    tcsetattr(slave, TCSANOW, &settings);
    ::close(slave);
    return master;
}
