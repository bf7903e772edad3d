#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QString>

#include <functional>

namespace testsupport {

// Runs events until the condition holds or the time is up; the condition's last answer.
inline bool esperarAte(const std::function<bool()>& condicao, int ms = 10000)
{
    QDeadlineTimer prazo(ms);
    while (!condicao() && !prazo.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condicao();
}

// Open file descriptors of this process on the device.
inline int descritoresAbertos(const QString& dispositivo)
{
    const QString alvo = QFileInfo(dispositivo).canonicalFilePath();
    int n = 0;
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files))
        if (fd.symLinkTarget() == alvo)
            ++n;
    return n;
}

} // namespace testsupport
