#pragma once

#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

// A pseudo-terminal: the test writes the device's side on the master, the port code opens
// the slave path.
struct PtyPair {
    int master = -1;
    QString slave;

    PtyPair()
    {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0)
            slave = QString::fromLocal8Bit(::ptsname(master));
    }
    ~PtyPair() { fechar(); }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool valido() const { return master >= 0 && !slave.isEmpty(); }
    void escrever(const QByteArray& dados) const
    {
        const ssize_t n = ::write(master, dados.constData(), size_t(dados.size()));
        (void)n;
    }
    void fechar()
    {
        if (master >= 0)
            ::close(master);
        master = -1;
    }
};
