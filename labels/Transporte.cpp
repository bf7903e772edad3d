#include "labels/Transporte.h"

#include "frame/PastaPrivada.h"
#include "frame/Settings.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <cups/cups.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace desossa::labels {

namespace {

QMutex& mutexImpressora() {
    static QMutex m;
    return m;
}

QString& impressoraSelecionada() {
    static QString nome;
    return nome;
}

int milissegundos(const QString& chave, int padrao) {
    bool ok = false;
    const int v = setting(chave, padrao).toInt(&ok);
    return ok && v >= 0 ? v : padrao;
}

// A device or file port, opened without blocking: an offline printer or a serial line without
// carrier cannot hold the label's thread. Writing waits at most "printer/device_timeout_ms"
// (default 5000) for the device to take the bytes, and closing a terminal line for them to
// leave its queue.
class SaidaArquivo : public Saida {
  public:
    // A device must exist: it is opened, never created. A file port is never reached through a
    // symbolic link and must be a regular file. A regular file is written over and cut to the
    // label's length at the end rather than emptied when opened: a file emptied and written again
    // is flushed to disk at close by the file system (ext4's replace heuristic), a disk write for
    // every label.
    SaidaArquivo(const QString& caminho, bool dispositivo, Codificacao cod)
        : cod_(cod), prazo_(milissegundos(QStringLiteral("printer/device_timeout_ms"), 5000)) {
        const int modo = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (dispositivo ? 0 : O_CREAT | O_NOFOLLOW);
        fd_ = ::open(QFile::encodeName(caminho).constData(), modo, 0600);
        if (fd_ < 0)
            throw ErroSaida(ErroSaida::Etapa::Abertura, QString::fromLocal8Bit(std::strerror(errno)));
        struct stat st {};
        if (::fstat(fd_, &st) != 0 || !(S_ISREG(st.st_mode) || S_ISCHR(st.st_mode))) {
            ::close(fd_);
            throw ErroSaida(ErroSaida::Etapa::Abertura, QStringLiteral("neither a regular file nor a device"));
        }
        regular_ = S_ISREG(st.st_mode);
    }
    // A job dropped before its end leaves only what it wrote, as an emptied file would; a
    // terminal line drops what it has not sent, so that closing does not wait for it.
    ~SaidaArquivo() override {
        if (fd_ >= 0) {
            if (regular_)
                (void)::ftruncate(fd_, posicao_);
            else if (::isatty(fd_))
                ::tcflush(fd_, TCOFLUSH);
            ::close(fd_);
        }
    }
    SaidaArquivo(const SaidaArquivo&) = delete;
    SaidaArquivo& operator=(const SaidaArquivo&) = delete;
    void escrever(const QString& texto) override {
        const QByteArray bytes = codificar(texto, cod_);
        const QDeadlineTimer prazo(prazo_);
        for (qsizetype feito = 0; feito < bytes.size();) {
            const ssize_t n = ::write(fd_, bytes.constData() + feito, size_t(bytes.size() - feito));
            if (n > 0) {
                feito += n;
                posicao_ += n;
            } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                throw ErroSaida(ErroSaida::Etapa::Escrita, QString::fromLocal8Bit(std::strerror(errno)));
            } else if (n < 0 && errno != EINTR && !aguardarEscrita(prazo)) {
                throw ErroSaida(ErroSaida::Etapa::Escrita, QStringLiteral("the device took nothing in time"));
            }
        }
    }
    void fechar() override {
        QString erro;
        if (regular_ && ::ftruncate(fd_, posicao_) != 0)
            erro = QString::fromLocal8Bit(std::strerror(errno));
        else if (!esvaziado())
            erro = QStringLiteral("the device did not send the label in time");
        if (::close(fd_) != 0 && erro.isEmpty())
            erro = QString::fromLocal8Bit(std::strerror(errno));
        fd_ = -1;
        if (!erro.isEmpty())
            throw ErroSaida(ErroSaida::Etapa::Fechamento, erro);
    }

  private:
    bool aguardarEscrita(const QDeadlineTimer& prazo) const {
        pollfd p{fd_, POLLOUT, 0};
        const int n = ::poll(&p, 1, int(prazo.remainingTime()));
        return n > 0 || (n < 0 && errno == EINTR && !prazo.hasExpired());
    }
    // A terminal line (a serial printer) has sent the label when its output queue is empty. What
    // it could not send in time is dropped, so that closing does not wait for it either.
    bool esvaziado() const {
        if (regular_ || !::isatty(fd_))
            return true;
        const QDeadlineTimer prazo(prazo_);
        int fila = 0;
        while (::ioctl(fd_, TIOCOUTQ, &fila) == 0 && fila > 0) {
            if (prazo.hasExpired()) {
                ::tcflush(fd_, TCOFLUSH);
                return false;
            }
            ::usleep(5000);
        }
        return true;
    }

    int fd_ = -1;
    Codificacao cod_;
    int prazo_;
    bool regular_ = false;
    off_t posicao_ = 0;
};

// Runs the thread's events, user input excepted, until pronto() or the time is up: a window
// waiting for a network printer keeps painting and its timers run.
bool aguardar(QTcpSocket& socket, const std::function<bool()>& pronto, int ms) {
    QEventLoop laco;
    QTimer limite;
    limite.setSingleShot(true);
    QObject::connect(&limite, &QTimer::timeout, &laco, &QEventLoop::quit);
    QObject::connect(&socket, &QAbstractSocket::stateChanged, &laco, &QEventLoop::quit);
    QObject::connect(&socket, &QAbstractSocket::errorOccurred, &laco, &QEventLoop::quit);
    QObject::connect(&socket, &QIODevice::bytesWritten, &laco, &QEventLoop::quit);
    limite.start(ms);
    while (!pronto() && limite.isActive())
        laco.exec(QEventLoop::ExcludeUserInputEvents);
    return pronto();
}

// A network printer on a raw port takes a job as the bytes of one connection and closes it when
// the sender's end arrives. After the label, the write side is shut down and the printer's close
// is awaited: its orderly close (end of stream) is success; a reset or any error is a lost label.
// A printer that keeps the connection open is taken to have the label once "printer/tcp_close_wait_ms"
// (default 500) passes without an error. QTcpSocket offers no half-close and reads a reset as an
// orderly end of stream, so the end of the job goes through the socket's descriptor.
class SaidaTcp : public Saida {
  public:
    SaidaTcp(const QUrl& url, Codificacao cod)
        : cod_(cod), tempoRede_(milissegundos(QStringLiteral("printer/tcp_timeout_ms"), 5000)),
          esperaFim_(milissegundos(QStringLiteral("printer/tcp_close_wait_ms"), 500)) {
        if (!url.isValid() || url.host().isEmpty() || url.port() <= 0)
            throw ErroSaida(ErroSaida::Etapa::Abertura, url.toString());
        socket_.connectToHost(url.host(), static_cast<quint16>(url.port()));
        aguardar(socket_, [this] { return socket_.state() == QAbstractSocket::ConnectedState ||
                                          socket_.state() == QAbstractSocket::UnconnectedState; },
                 tempoRede_);
        if (socket_.state() != QAbstractSocket::ConnectedState)
            throw ErroSaida(ErroSaida::Etapa::Abertura, socket_.errorString());
    }
    void escrever(const QString& texto) override {
        const QByteArray bytes = codificar(texto, cod_);
        if (socket_.write(bytes) != bytes.size())
            throw ErroSaida(ErroSaida::Etapa::Escrita, socket_.errorString());
        aguardar(socket_, [this] { return socket_.bytesToWrite() == 0 ||
                                          socket_.state() != QAbstractSocket::ConnectedState; },
                 tempoRede_);
        if (socket_.bytesToWrite() > 0)
            throw ErroSaida(ErroSaida::Etapa::Escrita, socket_.errorString());
    }
    void fechar() override {
        // The printer gone before it had the whole job (Qt saw its close or reset) lost the label.
        const int fd = int(socket_.socketDescriptor());
        if (socket_.state() != QAbstractSocket::ConnectedState || fd < 0 || ::shutdown(fd, SHUT_WR) != 0)
            throw ErroSaida(ErroSaida::Etapa::Fechamento, QStringLiteral("connection closed by the printer"));
        const QString erro = esperarFechamento(fd);
        socket_.abort();
        if (!erro.isEmpty())
            throw ErroSaida(ErroSaida::Etapa::Fechamento, erro);
    }

  private:
    // Empty on the printer's orderly close or when the wait passes quietly; otherwise the error.
    QString esperarFechamento(int fd) const {
        QDeadlineTimer prazo(esperaFim_);
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            const int n = ::poll(&p, 1, int(prazo.remainingTime()));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return QString::fromLocal8Bit(std::strerror(errno));
            if (n == 0)
                return erroPendente(fd);
            char resposta[256]; // status bytes some printers send back are ignored
            const ssize_t lidos = ::recv(fd, resposta, sizeof resposta, MSG_DONTWAIT);
            if (lidos == 0)
                return QString();
            if (lidos < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
                return QString::fromLocal8Bit(std::strerror(errno));
            if (prazo.hasExpired())
                return erroPendente(fd);
        }
    }
    static QString erroPendente(int fd) {
        int erro = 0;
        socklen_t n = sizeof erro;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &erro, &n) != 0)
            erro = errno;
        return erro ? QString::fromLocal8Bit(std::strerror(erro)) : QString();
    }

    QTcpSocket socket_;
    Codificacao cod_;
    int tempoRede_;
    int esperaFim_;
};

// The device or network printer set for a device name ("printer/LPT1"); PRN without a setting
// of its own takes LPT1's.
QString dispositivoConfigurado(const QString& nome) {
    const QString valor = setting(QStringLiteral("printer/") + nome).toString().trimmed();
    if (valor.isEmpty() && nome == QLatin1String("PRN"))
        return dispositivoConfigurado(QStringLiteral("LPT1"));
    return valor;
}

QByteArray filaAtual() {
    QMutexLocker lock(&mutexImpressora());
    if (!impressoraSelecionada().isEmpty())
        return impressoraSelecionada().toUtf8();
    const char* padrao = cupsGetDefault2(CUPS_HTTP_DEFAULT);
    return padrao ? QByteArray(padrao) : QByteArray();
}

// One spooler job with one document; false when any step fails (the job is then cancelled).
bool trabalhoSpool(const QByteArray& fila, const char* formato, const QByteArray& dados) {
    const char* titulo = "Spooler Document Name";
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, fila.constData(), titulo, 0, nullptr);
    if (job <= 0)
        return false;
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, fila.constData(), job, titulo, formato, 1) !=
        HTTP_STATUS_CONTINUE) {
        cupsCancelJob2(CUPS_HTTP_DEFAULT, fila.constData(), job, 0);
        return false;
    }
    const bool escrito =
        cupsWriteRequestData(CUPS_HTTP_DEFAULT, dados.constData(), dados.size()) == HTTP_STATUS_CONTINUE;
    const bool fim = cupsFinishDocument(CUPS_HTTP_DEFAULT, fila.constData()) <= IPP_STATUS_OK_EVENTS_COMPLETE;
    if (!escrito || !fim) {
        cupsCancelJob2(CUPS_HTTP_DEFAULT, fila.constData(), job, 0);
        return false;
    }
    return true;
}

class SaidaImpressoraTexto : public Saida {
  public:
    SaidaImpressoraTexto() : fila_(filaAtual()) {
        if (fila_.isEmpty())
            throw ErroSaida(ErroSaida::Etapa::Abertura, QStringLiteral("no printer"));
    }
    void escrever(const QString& texto) override { dados_ += texto.toUtf8(); }
    void fechar() override {
        if (!trabalhoSpool(fila_, CUPS_FORMAT_TEXT, dados_))
            throw ErroSaida(ErroSaida::Etapa::Fechamento, QString::fromUtf8(cupsLastErrorString()));
    }

  private:
    QByteArray fila_;
    QByteArray dados_;
};

} // namespace

QByteArray codificar(const QString& texto, Codificacao cod) {
    return cod == Codificacao::Utf8 ? texto.toUtf8() : texto.toLatin1();
}

std::unique_ptr<Saida> abrirDispositivo(const QString& porta, Codificacao cod) {
    static const QRegularExpression nomeDispositivo(QStringLiteral("^(?:LPT|COM)([1-9][0-9]*)$|^PRN$"),
                                                    QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = nomeDispositivo.match(porta);
    const bool dispositivo = m.hasMatch();
    QString destino = porta;
    if (dispositivo) {
        const QString nome = porta.toUpper();
        destino = dispositivoConfigurado(nome);
        if (destino.isEmpty())
            destino = (nome.startsWith(QLatin1String("COM")) ? QStringLiteral("/dev/ttyS%1")
                                                             : QStringLiteral("/dev/usb/lp%1"))
                          .arg(nome == QLatin1String("PRN") ? 0 : m.captured(1).toInt() - 1);
    }
    if (destino.startsWith(QLatin1String("tcp://"), Qt::CaseInsensitive))
        return std::make_unique<SaidaTcp>(QUrl(destino), cod);
    if (!dispositivo)
        destino = QDir(pastaImpressora()).filePath(destino);
    return std::make_unique<SaidaArquivo>(destino, dispositivo, cod);
}

QString pastaImpressora() {
    return pastaPrivada(pastaTrabalho() + QStringLiteral("/impressora"));
}

bool semConteudo(const QString& texto) {
    return texto.trimmed().isEmpty();
}

std::unique_ptr<Saida> abrirImpressoraTexto() {
    return std::make_unique<SaidaImpressoraTexto>();
}

QString impressoraAtual() {
    QMutexLocker lock(&mutexImpressora());
    return impressoraSelecionada();
}

void EnviarImpressora(const QString& texto, const QString& porta) {
    const auto erroPorta = [&] {
        return ErroEtiqueta(QCoreApplication::translate("desossa::labels::Transporte",
                                                        "Problemas ao abrir conexão com a porta %1 da impressora !")
                                .arg(porta));
    };
    // A blank label is sent nowhere and is no label printed.
    if (semConteudo(texto))
        throw erroPorta();
    if (porta.toUpper() == QLatin1String("GENERIC")) {
        ImprimirSpoolRaw(QStringLiteral("Generic"), texto);
        return;
    }
    try {
        std::unique_ptr<Saida> saida = porta == QLatin1String("TSPRN")
                                           ? abrirImpressoraTexto()
                                           : abrirDispositivo(porta, Codificacao::Utf8);
        saida->escrever(texto + QStringLiteral("\r\n"));
        saida->fechar();
    } catch (const std::exception&) {
        throw erroPorta();
    }
}

void ImprimirSpoolRaw(const QString& fragmento, const QString& texto) {
    cups_dest_t* filas = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &filas);
    for (int i = 0; i < n; ++i) {
        const QString nome = QString::fromUtf8(filas[i].name);
        if (nome.toUpper().contains(fragmento.toUpper())) {
            QMutexLocker lock(&mutexImpressora());
            impressoraSelecionada() = nome;
            break;
        }
    }
    cupsFreeDests(n, filas);
    const QByteArray fila = filaAtual();
    if (fila.isEmpty())
        throw ErroEtiqueta(QCoreApplication::translate("desossa::labels::Transporte",
                                                       "Nenhuma impressora do spooler tem \"%1\" no nome e "
                                                       "não há impressora padrão! Etiqueta não impressa.")
                               .arg(fragmento));
    if (!trabalhoSpool(fila, CUPS_FORMAT_RAW, texto.toUtf8()))
        throw ErroEtiqueta(QCoreApplication::translate("desossa::labels::Transporte",
                                                       "A impressora %1 do spooler recusou a etiqueta: %2")
                               .arg(QString::fromUtf8(fila), QString::fromUtf8(cupsLastErrorString())));
}

bool enviarArquivoPorta(const QString& arquivo, const QString& porta,
                        const std::function<void(const QString&)>& mensagem) {
    if (!QFileInfo::exists(arquivo))
        return true;
    bool erro = false;
    QString texto;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        mensagem(QCoreApplication::translate("desossa::labels::Transporte",
                                             "Problemas ao acessar o arquivo de impressão \"%1\"!")
                     .arg(arquivo));
        erro = true;
    } else {
        const QByteArray bytes = f.readAll();
        if (f.error() != QFileDevice::NoError) {
            mensagem(QCoreApplication::translate("desossa::labels::Transporte",
                                                 "Problemas ao ler o arquivo de impressão \"%1\"!")
                         .arg(arquivo));
            erro = true;
        }
        texto = QString::fromLatin1(bytes);
        texto.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    }
    // Nothing printable is no label printed: nothing is sent.
    if (semConteudo(texto)) {
        if (!erro)
            mensagem(QCoreApplication::translate("desossa::labels::Transporte",
                                                 "Problemas ao enviar dados para a impressora !"));
        return true;
    }
    if (porta.toUpper() == QLatin1String("GENERIC")) {
        try {
            ImprimirSpoolRaw(porta, texto);
        } catch (const ErroEtiqueta& e) {
            mensagem(e.texto());
            erro = true;
        }
        return erro;
    }
    try {
        const bool impressora = porta == QLatin1String("TSPRN") || porta == QLatin1String("PRN");
        std::unique_ptr<Saida> saida =
            impressora ? abrirImpressoraTexto() : abrirDispositivo(porta, Codificacao::Latin1);
        saida->escrever(texto + QStringLiteral("\r\n"));
        saida->fechar();
    } catch (const ErroSaida& e) {
        switch (e.etapa) {
        case ErroSaida::Etapa::Abertura:
            mensagem(QCoreApplication::translate("desossa::labels::Transporte",
                                                 "Problemas ao abrir a porta %1 da impressora !")
                         .arg(porta));
            break;
        case ErroSaida::Etapa::Escrita:
            mensagem(QCoreApplication::translate("desossa::labels::Transporte",
                                                 "Problemas ao enviar dados para a impressora !"));
            break;
        case ErroSaida::Etapa::Fechamento:
            mensagem(QCoreApplication::translate("desossa::labels::Transporte",
                                                 "Problemas ao fechar a conexão com a impressora !"));
            break;
        }
        erro = true;
    } catch (const std::exception&) {
        mensagem(QCoreApplication::translate("desossa::labels::Transporte",
                                             "Problemas ao abrir conexão com a porta %1 da impressora !")
                     .arg(porta));
        erro = true;
    }
    return erro;
}

} // namespace desossa::labels
