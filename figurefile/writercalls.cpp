/*
 * Keeps one table of system calls for the process, built from the real ones on first use and
 * handed out by reference, so a swapped entry stays until it is put back.
 */
#include "figurefile/writercalls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

WriterCalls WriterCalls::system()
{
    return {
        .open = [](const char *path, int flags, mode_t mode) { return ::open(path, flags, mode); },
        .write = ::write,
        .fsync = ::fsync,
        .close = ::close,
        .rename = ::rename,
    };
}

WriterCalls &writerCalls()
{
    static WriterCalls calls = WriterCalls::system();
    return calls;
}
