/*
 * Gives the label tests real endpoints on the loopback address: a listener that records what it
 * receives, a printer that misbehaves with one job, and a private cupsd. Both socket classes open
 * their listener in the constructor and serve it on a thread of their own; the destructor shuts
 * the listener down to wake that thread and joins it. A spooled job goes from the CUPS client
 * through CUPS_SERVER to cupsd, whose script backend copies it to the port of the queue, where an
 * OuvinteRaw can collect it.
 */
#include "SpoolerTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <arpa/inet.h>
#include <cups/cups.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testlabels {

namespace {

// A listening socket on 127.0.0.1 on a free port.
int escutarLocal(quint16& porta)
{
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zero initialisation leaves the port at 0, which makes bind() pick a free one; getsockname()
    // below then reports which.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(sock, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(sock, 8);
    socklen_t len = sizeof a;
    ::getsockname(sock, reinterpret_cast<sockaddr*>(&a), &len);
    porta = ntohs(a.sin_port);
    return sock;
}

} // namespace

ImpressoraRede::ImpressoraRede(Modo modo)
{
    quint16 porta = 0;
    // The socket and the URL are set before the thread starts, so the thread can read sock_
    // without a lock.
    sock_ = escutarLocal(porta);
    url_ = QStringLiteral("tcp://127.0.0.1:%1").arg(porta);
    thread_ = std::thread([this, modo] {
        // Only one connection is served. accept() fails when the destructor shuts the listener
        // down before a client came, and the thread then just ends.
        const int c = ::accept(sock_, nullptr, nullptr);
        if (c < 0)
            return;
        char buf[16];
        if (modo == Modo::ResetNoMeio) {
            [[maybe_unused]] const ssize_t lidos = ::read(c, buf, sizeof buf);
            // Linger on with a time of 0 makes the close() below send a reset instead of a normal
            // end. The read before it waits until the sender has sent something.
            linger l{1, 0};
            ::setsockopt(c, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        } else {
            // Reads until the sender's end and stays connected until the test ends.
            while (::read(c, buf, sizeof buf) > 0) {
            }
            // The flag is looked at every 10 ms, but only after the sender's end: a sender that
            // never closes its side would keep the destructor waiting in join().
            while (!parar_)
                ::usleep(10000);
        }
        ::close(c);
    });
}

ImpressoraRede::~ImpressoraRede()
{
    parar_ = true;
    ::shutdown(sock_, SHUT_RDWR);
    ::close(sock_);
    thread_.join();
}

OuvinteRaw::OuvinteRaw()
{
    sock_ = escutarLocal(porta_);
    thread_ = std::thread([this] { aceitar(); });
}

OuvinteRaw::~OuvinteRaw()
{
    {
        std::lock_guard<std::mutex> l(m_);
        parar_ = true;
    }
    ::shutdown(sock_, SHUT_RDWR);
    ::close(sock_);
    thread_.join();
}

void OuvinteRaw::aceitar()
{
    // Connections are served one after another, so recebidos_ keeps the order in which they were
    // accepted.
    for (;;) {
        const int c = ::accept(sock_, nullptr, nullptr);
        if (c < 0)
            return;
        QByteArray dados;
        char buf[4096];
        ssize_t n;
        while ((n = ::read(c, buf, sizeof buf)) > 0)
            dados.append(buf, static_cast<int>(n));
        ::close(c);
        // The lock is taken only once the connection has ended, so receber() never sees half a job
        // and is not held up by a slow transfer.
        std::lock_guard<std::mutex> l(m_);
        recebidos_ << dados;
        cv_.notify_all();
    }
}

QList<QByteArray> OuvinteRaw::receber(int n)
{
    // The wait releases the mutex so that aceitar() can add its data. The result is everything
    // received so far, which may be more than n entries.
    std::unique_lock<std::mutex> l(m_);
    // A failure limit only: spooled jobs arrive asynchronously.
    cv_.wait_for(l, std::chrono::seconds(30), [&] { return recebidos_.size() >= n; });
    return recebidos_;
}

QString SpoolerTeste::iniciar(const QList<Fila>& filas)
{
    // With folders given, only those are searched and not PATH.
    const QString cupsd = QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    if (cupsd.isEmpty())
        return QStringLiteral("cupsd is not installed (package cups-daemon)");
    dir_ = std::make_unique<QTemporaryDir>();
    const QString d = dir_->path();
    for (const char* sub : {"spool", "tmp", "cache", "state", "log", "ppd", "bin/backend", "bin/daemon"})
        QDir(d).mkpath(QLatin1String(sub));
    auto escrever = [&](const QString& nome, const QString& texto) {
        QFile f(d + QLatin1Char('/') + nome);
        f.open(QIODevice::WriteOnly);
        f.write(texto.toUtf8());
    };
    escrever(QStringLiteral("cupsd.conf"), QStringLiteral("Listen %1/cups.sock\nLogLevel warn\nWebInterface No\nBrowsing Off\n"
                                                          "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n")
                                               .arg(d));
    escrever(QStringLiteral("cups-files.conf"),
             QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/tmp\nCacheDir %1/cache\nStateDir %1/state\n"
                            "ErrorLog %1/log/error_log\nAccessLog %1/log/access_log\nPageLog %1/log/page_log\n"
                            "ServerBin %1/bin\nDataDir /usr/share/cups\n")
                 .arg(d));
    QString printers;
    for (const Fila& f : filas)
        printers += QStringLiteral("<%1 %2>\nDeviceURI socket://127.0.0.1:%3\nState Idle\nAccepting %4\n</%1>\n")
                        .arg(f.padrao ? QStringLiteral("DefaultPrinter") : QStringLiteral("Printer"), f.nome)
                        .arg(f.porta)
                        .arg(f.aceita ? QStringLiteral("Yes") : QStringLiteral("No"));
    escrever(QStringLiteral("printers.conf"), printers);
    escrever(QStringLiteral("bin/backend/socket"),
             QStringLiteral("#!/bin/bash\n[ $# -eq 0 ] && exit 0\na=${DEVICE_URI#socket://}; a=${a%%/*}\n"
                            "exec 3<>\"/dev/tcp/${a%%:*}/${a##*:}\" || exit 1\n"
                            "if [ -n \"$6\" ]; then cat \"$6\" >&3; else cat >&3; fi\n"));
    QFile::setPermissions(d + QStringLiteral("/bin/backend/socket"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                              QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    // cupsd starts its helper programs through cups-exec under ServerBin, which now points to the
    // temp folder.
    QFile::link(QStringLiteral("/usr/lib/cups/daemon/cups-exec"), d + QStringLiteral("/bin/daemon/cups-exec"));
    // Backends run as an unprivileged user: the folders must be reachable.
    QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                 QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                 QFileDevice::ExeGroup);
    // Runs in the child before cupsd is executed: the kernel ends the daemon if the test dies
    // without reaching the destructor.
    cupsd_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // -f keeps cupsd in the foreground, so the QProcess is the daemon itself and terminate()
    // reaches it.
    cupsd_.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), d + QStringLiteral("/cupsd.conf"), QStringLiteral("-s"),
                         d + QStringLiteral("/cups-files.conf")});
    if (!cupsd_.waitForStarted())
        return QStringLiteral("cupsd did not start");
    // Waits at most 200 x 50 ms, 10 seconds, for the socket to appear.
    for (int i = 0; i < 200 && !QFileInfo::exists(d + QStringLiteral("/cups.sock")); ++i)
        QThread::msleep(50);
    qputenv("CUPS_SERVER", (d + QStringLiteral("/cups.sock")).toUtf8());
    // The client library keeps the server of its first use (per thread): forget an earlier daemon's.
    cupsSetServer(nullptr);
    return QString();
}

SpoolerTeste::~SpoolerTeste()
{
    // The daemon has to end before dir_ is destroyed and removes the folder it works in.
    if (cupsd_.state() != QProcess::NotRunning) {
        cupsd_.terminate();
        cupsd_.waitForFinished();
    }
}

} // namespace testlabels
