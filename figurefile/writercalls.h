#pragma once

#include <sys/types.h>

#include <functional>

// The system calls through which the safe writer creates, fills, syncs, closes and renames its
// scratch file. The program always uses the system's own; a test swaps one for a while to make
// a write fail with a given errno, as a full disk or a lost device would, and puts the system's
// back.
struct WriterCalls {
    std::function<int(const char *path, int flags, mode_t mode)> open;
    std::function<ssize_t(int fd, const void *bytes, size_t size)> write;
    std::function<int(int fd)> fsync;
    std::function<int(int fd)> close;
    std::function<int(const char *from, const char *to)> rename;

    static WriterCalls system();
};

// The calls in use.
WriterCalls &writerCalls();
