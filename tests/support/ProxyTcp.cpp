/*
 * Relays bytes between TCP clients and a Unix socket on a thread of its own, and breaks the
 * connections on request. The open paths are local to loop(), so no lock guards them. Other
 * threads leave their wishes in atomic members, and wake() writes to a pipe so that a waiting
 * poll() returns at once.
 */
#include "tests/support/ProxyTcp.h"

#include <QDateTime>
#include <QFile>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace testsupport {

namespace {

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Closes with a reset, as a broken path does.
void reset(int fd)
{
    // Lingering for zero seconds makes close() on a TCP socket send a reset instead of an orderly
    // end.
    linger l{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    ::close(fd);
}

int connectUnix(const QString& path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray p = QFile::encodeName(path);
    // addr starts zeroed and the last byte is left alone, so the path stays terminated.
    std::strncpy(addr.sun_path, p.constData(), sizeof addr.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

struct Path {
    int client;
    int server;
};

} // namespace

ProxyTcp::ProxyTcp(const QString& unixSocketPath) : target_(unixSocketPath)
{
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // The port stays 0, so the kernel picks a free one, which getsockname() then reads back.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listenFd_, 64) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || ::pipe(wakeFd_) != 0)
        throw std::runtime_error("proxy: cannot listen on 127.0.0.1");
    port_ = ntohs(addr.sin_port);
    // The thread starts last because loop() uses both the listener and the pipe.
    thread_ = std::thread([this] { loop(); });
}

// stop_ is set before the wake so that the loop finds it, and the descriptors are closed after the
// join, when the loop no longer polls them.
ProxyTcp::~ProxyTcp()
{
    stop_ = true;
    wake();
    thread_.join();
    ::close(listenFd_);
    ::close(wakeFd_[0]);
    ::close(wakeFd_[1]);
}

void ProxyTcp::wake()
{
    const char c = 0;
    [[maybe_unused]] const auto n = ::write(wakeFd_[1], &c, 1);
}

void ProxyTcp::refuse(int ms)
{
    // The end is kept as a clock time: refuse(300) at 5000 turns new paths away until 5300.
    refuseUntilMs_ = nowMs() + ms;
}

void ProxyTcp::cut(int refuseMs)
{
    // Refusing comes first, or a client that reconnects at once could slip in after the cut.
    // Calling this from the proxy's own thread would wait forever, since loop() is what clears
    // cutNow_.
    refuse(refuseMs);
    cutNow_ = true;
    wake();
    // The paths are gone when this returns.
    while (cutNow_)
        std::this_thread::yield();
}

void ProxyTcp::loop()
{
    std::vector<Path> paths;
    auto closePath = [&](size_t i) {
        reset(paths[i].client);
        reset(paths[i].server);
        paths.erase(paths.begin() + static_cast<std::ptrdiff_t>(i));
    };
    char buffer[65536];
    while (!stop_) {
        if (cutNow_) {
            while (!paths.empty())
                closePath(0);
            // Cleared after the last path is closed, because cut() returns on seeing it.
            cutNow_ = false;
        }
        std::vector<pollfd> fds{{wakeFd_[0], POLLIN, 0}, {listenFd_, POLLIN, 0}};
        // Each path adds its client end, then its server end: path 0 sits at 2 and 3, path 1 at 4
        // and 5.
        for (const Path& p : paths) {
            fds.push_back({p.client, POLLIN, 0});
            fds.push_back({p.server, POLLIN, 0});
        }
        if (::poll(fds.data(), fds.size(), 200) <= 0)
            continue;
        if (fds[0].revents) {
            char drain[64];
            [[maybe_unused]] const auto n = ::read(wakeFd_[0], drain, sizeof drain);
        }
        if (fds[1].revents & POLLIN) {
            const int c = ::accept(listenFd_, nullptr, nullptr);
            if (c >= 0) {
                // A refused client is accepted and then reset, so it sees a failure instead of
                // waiting in the listen queue.
                const int s = nowMs() < refuseUntilMs_ ? -1 : connectUnix(target_);
                if (s < 0)
                    reset(c);
                else
                    paths.push_back({c, s});
            }
        }
        // Walk backwards so a closed path does not shift the ones still to see.
        for (size_t i = paths.size(); i-- > 0;) {
            const pollfd& pc = fds[2 + 2 * i];
            const pollfd& ps = fds[3 + 2 * i];
            bool closed = false;
            // Hang-ups and errors count as well as data; the read then gives 0 or less and the
            // path is closed.
            if (pc.revents) {
                const ssize_t n = ::read(paths[i].client, buffer, sizeof buffer);
                closed = n <= 0 || ::send(paths[i].server, buffer, size_t(n), MSG_NOSIGNAL) != n;
            }
            if (!closed && ps.revents) {
                const ssize_t n = ::read(paths[i].server, buffer, sizeof buffer);
                // The flag is taken once, and only when bytes have arrived, so a server that just
                // closes does not use it up.
                if (n > 0 && dropNext_.exchange(false))
                    closed = true;
                else
                    closed = n <= 0 || ::send(paths[i].client, buffer, size_t(n), MSG_NOSIGNAL) != n;
            }
            if (closed)
                closePath(i);
        }
    }
    while (!paths.empty())
        closePath(0);
}

} // namespace testsupport
