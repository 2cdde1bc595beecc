#pragma once

#include <unistd.h>

#include <utility>

// Owns a POSIX descriptor so that every way out of a function closes it.
class UniqueFd
{
public:
    explicit UniqueFd(int fd = -1)
        : m_fd(fd)
    {
    }
    ~UniqueFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    UniqueFd(const UniqueFd &) = delete;
    UniqueFd &operator=(const UniqueFd &) = delete;

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }

    // Gives the descriptor up, for a close() whose result has to be checked.
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};
