#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace testlabels {

// A TCP listener on 127.0.0.1 that keeps the bytes of each connection (a network label
// printer, or the far end of a spooler queue).
class OuvinteRaw {
public:
    OuvinteRaw();
    ~OuvinteRaw();
    quint16 porta() const { return porta_; }
    // The first n connections' bytes, once each has been closed; fewer if they do not come.
    QList<QByteArray> receber(int n);

private:
    void aceitar();
    int sock_ = -1;
    quint16 porta_ = 0;
    std::mutex m_;
    std::condition_variable cv_;
    QList<QByteArray> recebidos_;
    bool parar_ = false;
    std::thread thread_;
};

// A network printer on 127.0.0.1 that misbehaves with one job: it resets the connection after the
// first bytes of the label (an abortive close, SO_LINGER 0), or takes the whole label and keeps
// the connection open.
class ImpressoraRede {
public:
    enum class Modo { ResetNoMeio, MantemAberta };
    explicit ImpressoraRede(Modo modo);
    ~ImpressoraRede();
    const QString& url() const { return url_; }

private:
    int sock_ = -1;
    QString url_;
    std::atomic<bool> parar_{false};
    std::thread thread_;
};

// A private spooler: cupsd on a Unix socket in a temp folder (CUPS_SERVER points at it) with raw
// queues whose devices are socket://127.0.0.1:PORT. The queues' backend is a small script of the
// test, so only cupsd itself must be installed.
class SpoolerTeste {
public:
    struct Fila {
        QString nome;
        quint16 porta;
        bool padrao = false;
        bool aceita = true; // false: the queue refuses new jobs
    };
    // Empty when it runs; otherwise why it cannot (cupsd missing).
    QString iniciar(const QList<Fila>& filas);
    ~SpoolerTeste();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QProcess cupsd_;
};

} // namespace testlabels
