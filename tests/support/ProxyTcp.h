#pragma once

#include <QString>

#include <atomic>
#include <thread>

namespace testsupport {

// A TCP proxy on 127.0.0.1 in front of a server's Unix socket, for tests of a lost network path:
// cut() resets every open path and refuses new ones for a while; dropNextAnswer() lets the next
// request through but throws the server's answer away and resets that path (the server did the
// work, the client never hears of it).
class ProxyTcp {
public:
    explicit ProxyTcp(const QString& unixSocketPath);
    ~ProxyTcp();
    ProxyTcp(const ProxyTcp&) = delete;
    ProxyTcp& operator=(const ProxyTcp&) = delete;

    quint16 port() const { return port_; }
    void cut(int refuseMs);
    // New paths are refused for a while; open ones stay.
    void refuse(int ms);
    void dropNextAnswer() { dropNext_ = true; }

private:
    void loop();
    void wake();

    QString target_;
    int listenFd_ = -1;
    int wakeFd_[2] = {-1, -1};
    quint16 port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> cutNow_{false};
    std::atomic<bool> dropNext_{false};
    std::atomic<qint64> refuseUntilMs_{0};
    std::thread thread_;
};

} // namespace testsupport
