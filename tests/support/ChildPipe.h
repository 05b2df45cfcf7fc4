#pragma once
// A child process's pipe read as it comes: what arrived within the wait is
// appended to `pending`; false when nothing came or the pipe ended.
#include <QByteArray>
#include <poll.h>
#include <unistd.h>

namespace vts::test {

inline bool readFromChild(int fd, QByteArray& pending, int timeoutMs)
{
    pollfd pf{fd, POLLIN, 0};
    if (poll(&pf, 1, timeoutMs) != 1)
        return false;
    char buf[4096];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0)
        return false;
    pending.append(buf, n);
    return true;
}

} // namespace vts::test
