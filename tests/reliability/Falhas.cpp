#include "tests/reliability/Falhas.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "tests/reliability/Ambiente.h"
#include "tests/reliability/Dispositivos.h"
#include "tests/reliability/Pesagem.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <QThread>

#include <libpq-fe.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <map>
#include <thread>

namespace confiabilidade {

namespace {

enum class Falha {
    Servidor,
    Backend,
    Rede,
    RedeLonga,
    Resposta,
    PortaArquivo,
    PortaTcpRecusa,
    PortaTcpReset,
    Balanca,
    Leitor
};

const char* nome(Falha f)
{
    switch (f) {
    case Falha::Servidor:
        return "servidor morto";
    case Falha::Backend:
        return "sessão encerrada";
    case Falha::Rede:
        return "rede cortada 0,1 s";
    case Falha::RedeLonga:
        return "rede cortada 2,5 s";
    case Falha::Resposta:
        return "resposta perdida";
    case Falha::PortaArquivo:
        return "porta arquivo recusa";
    case Falha::PortaTcpRecusa:
        return "tcp:// recusa";
    case Falha::PortaTcpReset:
        return "tcp:// reset na etiqueta";
    case Falha::Balanca:
        return "balança fecha no quadro";
    case Falha::Leitor:
        return "leitor envia lixo";
    }
    return "";
}

bool deImpressora(Falha f)
{
    return f == Falha::PortaArquivo || f == Falha::PortaTcpRecusa || f == Falha::PortaTcpReset;
}

// Statement boundaries of one confirmation: before each statement the station sends, the label,
// and after the commit (before the next weighing).
const char* const kFronteiras[] = {"leitura", "chaves", "BEGIN", "gravação", "etiqueta", "COMMIT", "depois"};
constexpr int kLeitura = 0;
constexpr int kEtiqueta = 4;
constexpr int kCommit = 5;
constexpr int kDepois = 6;

// A printer that takes the connection and resets it after a few bytes of the label.
class ImpressoraQueCai {
public:
    ImpressoraQueCai()
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 8);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
        porta_ = ntohs(a.sin_port);
        thread_ = std::thread([this] {
            while (!parar_) {
                const int c = ::accept(fd_, nullptr, nullptr);
                if (c < 0)
                    continue;
                char b[8];
                [[maybe_unused]] const auto lidos = ::read(c, b, sizeof b);
                linger l{1, 0};
                setsockopt(c, SOL_SOCKET, SO_LINGER, &l, sizeof l);
                ::close(c);
            }
        });
    }
    ~ImpressoraQueCai()
    {
        parar_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        thread_.join();
        ::close(fd_);
    }
    QString url() const { return QStringLiteral("tcp://127.0.0.1:%1").arg(porta_); }

private:
    int fd_ = -1;
    quint16 porta_ = 0;
    std::atomic<bool> parar_{false};
    std::thread thread_;
};

// A port with nobody listening.
QString portaFechada()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    ::close(fd);
    return QStringLiteral("tcp://127.0.0.1:%1").arg(ntohs(a.sin_port));
}

struct Resultados {
    std::map<std::pair<int, int>, std::map<QString, int>> celulas;
    std::vector<QString> violacoes;
    int falhas = 0;
};

} // namespace

int executarFalhas(int totalFalhas, int quedasServidor)
{
    QElapsedTimer relogio;
    relogio.start();
    Ambiente amb(totalFalhas * 2 + 100);
    db::setReconnectPolicy({3, 150, 3});
    ImpressoraQueCai caindo;
    const QString portaBoa = amb.pasta() + QStringLiteral("/etiqueta.prn");
    const QString portaDiretorio = amb.pasta() + QStringLiteral("/uma-pasta");
    QDir().mkpath(portaDiretorio);
    const QString portaRecusa = portaFechada();

    Resultados r;
    qint64 proximaCrua = 1;
    qint64 peso = 10000;
    qint64 livreEm = 0; // when a long network cut ends
    QElapsedTimer agora;
    agora.start();

    auto aplicar = [&](Falha f, db::Connection& c) {
        switch (f) {
        case Falha::Servidor:
            amb.cluster().stopServer();
            amb.cluster().startServer();
            break;
        case Falha::Backend: {
            const int pid = PQbackendPID(c.handle());
            amb.comAdmin([pid](db::Connection& a) {
                db::Query q(a.shared_from_this(), QStringLiteral("select pg_terminate_backend(:p, 5000)"));
                q.bind(QStringLiteral("p"), pid);
                q.open();
                return 0;
            });
            break;
        }
        case Falha::Rede:
            amb.proxy()->cut(100);
            livreEm = agora.elapsed() + 100;
            break;
        case Falha::RedeLonga:
            amb.proxy()->cut(2500);
            livreEm = agora.elapsed() + 2500;
            break;
        case Falha::Resposta:
            amb.proxy()->dropNextAnswer();
            break;
        default:
            break;
        }
    };

    auto verificar = [&](Falha f, int fronteira, const Pesagem& p, bool exigirGravada) {
        const Estado e = amb.comAdmin([&p](db::Connection& a) { return estado(a, p); });
        QString saida;
        if (!e.inteira() && !e.nada())
            saida = QStringLiteral("VIOLAÇÃO: meia pesagem");
        else if (p.mostrado == Mostrado::Confirmado && !e.inteira())
            saida = QStringLiteral("VIOLAÇÃO: confirmada sem gravar");
        else if (p.mostrado == Mostrado::Cancelado && !e.nada())
            saida = QStringLiteral("VIOLAÇÃO: cancelada mas gravada");
        else if (p.mostrado == Mostrado::Confirmado && f != Falha::PortaTcpReset &&
                 !QFile(portaBoa).exists())
            saida = QStringLiteral("VIOLAÇÃO: confirmada sem etiqueta");
        else if (exigirGravada && p.mostrado != Mostrado::Confirmado)
            saida = QStringLiteral("VIOLAÇÃO: a pesagem seguinte falhou");
        else if (p.mostrado == Mostrado::Confirmado && f == Falha::PortaTcpReset)
            saida = QStringLiteral("gravada, etiqueta perdida");
        else if (p.mostrado == Mostrado::Incerto)
            saida = e.inteira() ? QStringLiteral("incerta, gravada") : QStringLiteral("incerta, nada");
        else
            saida = e.inteira() ? QStringLiteral("gravada") : QStringLiteral("nada");
        if (saida.startsWith(QStringLiteral("VIOLAÇÃO")))
            r.violacoes.push_back(QStringLiteral("%1 × %2: %3 — %4")
                                      .arg(QString::fromUtf8(nome(f)), QString::fromLatin1(kFronteiras[fronteira]),
                                           saida, p.texto.simplified()));
        return saida;
    };

    // The scale's terminal closed in the middle of a frame, or garbage from the reader: no
    // weighing comes of it, and the next frame or code from a working device is recorded.
    auto dispositivo = [&](Falha f) {
        const auto pesagens = [&amb] {
            return amb.comAdmin([](db::Connection& a) {
                db::Query q(a.shared_from_this(), QStringLiteral("select count(*) from korvo_pec.pesagem_desossa"));
                q.open();
                return q.field(0).asInteger();
            });
        };
        const qint64 antes = pesagens();
        QStringList lidos;
        int achados = 0;
        bool aberta = false;
        if (f == Falha::Balanca) {
            PortaSimulada balanca(QStringLiteral("\x02"), QStringLiteral("\x03"));
            lidos = balanca.enviar(QByteArray("\x02+0012.3"), true, &aberta);
        } else {
            PortaSimulada leitor(QString(), QStringLiteral("\r"));
            QByteArray lixo;
            for (int i = 0; i < 64; ++i)
                lixo.append(char(QRandomGenerator::global()->bounded(256)));
            lixo.replace('\r', "'; --\r");
            lidos = leitor.enviar(lixo + "\r", false, &aberta);
            // Each code is looked up as the station looks a label up: a bound value.
            for (const QString& codigo : lidos) {
                db::Query q(QStringLiteral("select id_lote_entrada from korvo_pcp.lote_entrada "
                                           "where numero_caixa = :codigo and coalesce(cancelado, 0) = 0"));
                q.bind(QStringLiteral("codigo"), codigo);
                q.open();
                if (!q.eof())
                    ++achados;
            }
        }
        const bool semPesagem = f == Falha::Balanca ? lidos.isEmpty() : achados == 0;
        QString saida = pesagens() == antes && semPesagem ? QStringLiteral("nada")
                                                          : QStringLiteral("VIOLAÇÃO: pesagem de lixo");
        if (f == Falha::Balanca && aberta)
            saida += QStringLiteral(", porta aberta");
        // A working device: a whole frame, or a real label, gives the next weighing.
        qint64 peso = 0;
        qint64 crua = proximaCrua++;
        if (f == Falha::Balanca) {
            PortaSimulada balanca(QStringLiteral("\x02"), QStringLiteral("\x03"));
            const QStringList q = balanca.enviar(QByteArray("\x02+0012.345\x03"), false);
            peso = q.isEmpty() ? 0 : qint64(std::llround(q.first().mid(1, 9).toDouble() * 1000));
        } else {
            PortaSimulada leitor(QString(), QStringLiteral("\r"));
            const QStringList q = leitor.enviar(QStringLiteral("CRUA%1\r").arg(crua).toLatin1(), false);
            peso = q.value(0).trimmed() == QStringLiteral("CRUA%1").arg(crua) ? 11111 : 0;
        }
        QFile::remove(portaBoa);
        const Pesagem p = confirmar(crua, peso, Ambiente::kOrdem, portaBoa);
        if (p.mostrado != Mostrado::Confirmado || peso == 0)
            saida = QStringLiteral("VIOLAÇÃO: o dispositivo seguinte não pesou (") + p.texto.simplified() + QLatin1Char(')');
        if (saida.startsWith(QStringLiteral("VIOLAÇÃO")))
            r.violacoes.push_back(QString::fromUtf8(nome(f)) + QStringLiteral(": ") + saida);
        ++r.celulas[{int(f), kLeitura}][saida];
        ++r.falhas;
    };

    auto umaFalha = [&](Falha f, int fronteira) {
        int contagem = 0;
        db::Connection* compartilhada = db::registry::get().get();
        db::setStatementObserver([&](db::Connection& c, const QString&) {
            if (&c != compartilhada)
                return;
            // The label is no statement: COMMIT is the statement after the last write.
            if (contagem++ == (fronteira >= kCommit ? fronteira - 2 : fronteira - 1) && !deImpressora(f))
                aplicar(f, c);
        });
        QString porta = portaBoa;
        if (f == Falha::PortaArquivo)
            porta = portaDiretorio;
        else if (f == Falha::PortaTcpRecusa)
            porta = portaRecusa;
        else if (f == Falha::PortaTcpReset)
            porta = caindo.url();
        QFile::remove(portaBoa);
        const Pesagem p = confirmar(proximaCrua++, peso++, Ambiente::kOrdem, porta);
        db::setStatementObserver(nullptr);
        if (fronteira == kDepois)
            aplicar(f, *db::registry::get());
        const QString saida = verificar(f, fronteira, p, false);
        ++r.celulas[{int(f), fronteira}][saida];
        ++r.falhas;
        // The fault is gone: the station takes the next weighing.
        const qint64 espera = livreEm - agora.elapsed();
        if (espera > 0)
            QThread::msleep(static_cast<unsigned long>(espera + 50));
        QFile::remove(portaBoa);
        const Pesagem seguinte = confirmar(proximaCrua++, peso++, Ambiente::kOrdem, portaBoa);
        verificar(f, fronteira, seguinte, true);
    };

    const std::vector<Falha> baratas = {Falha::Backend, Falha::Rede, Falha::Resposta};
    const std::vector<int> fronteirasBanco = {1, 2, 3, kCommit, kDepois};
    // The server kills first (slow), spread over the boundaries.
    for (int i = 0; i < quedasServidor; ++i)
        umaFalha(Falha::Servidor, fronteirasBanco[size_t(i) % fronteirasBanco.size()]);
    // Long cuts: one per boundary.
    for (int b : fronteirasBanco)
        umaFalha(Falha::RedeLonga, b);
    for (Falha f : {Falha::PortaArquivo, Falha::PortaTcpRecusa, Falha::PortaTcpReset})
        for (int i = 0; i < 10; ++i)
            umaFalha(f, kEtiqueta);
    for (Falha f : {Falha::Balanca, Falha::Leitor})
        for (int i = 0; i < 10; ++i)
            dispositivo(f);
    for (size_t i = 0; r.falhas < totalFalhas; ++i) {
        const Falha f = baratas[i % baratas.size()];
        const int fronteira = fronteirasBanco[(i / baratas.size()) % fronteirasBanco.size()];
        // An answer lost after the commit is the next weighing's first answer: the "chaves" column.
        if (f != Falha::Resposta || fronteira != kDepois)
            umaFalha(f, fronteira);
    }

    // The table: fault × boundary → outcomes.
    std::printf("\nFalhas injetadas: %d em %.1f s (servidor morto: %d)\n\n", r.falhas, relogio.elapsed() / 1000.0,
                quedasServidor);
    // Padded by characters, not bytes, so the accented names line up.
    auto celula = [](const QString& t, int largura) { return t.leftJustified(largura).toUtf8(); };
    QByteArray linha = celula(QStringLiteral("falha \\ fronteira"), 26);
    for (const char* b : kFronteiras)
        linha += " | " + celula(QString::fromUtf8(b), 22);
    std::printf("%s\n", linha.constData());
    for (Falha f : {Falha::Servidor, Falha::Backend, Falha::Rede, Falha::RedeLonga, Falha::Resposta,
                    Falha::PortaArquivo, Falha::PortaTcpRecusa, Falha::PortaTcpReset, Falha::Balanca,
                    Falha::Leitor}) {
        linha = celula(QString::fromUtf8(nome(f)), 26);
        for (int b = 0; b <= kDepois; ++b) {
            QStringList partes;
            for (const auto& [saida, n] : r.celulas[{int(f), b}])
                partes << QStringLiteral("%1 %2").arg(n).arg(saida);
            linha += " | " + celula(partes.isEmpty() ? QStringLiteral("-") : partes.join(QStringLiteral(", ")), 22);
        }
        std::printf("%s\n", linha.constData());
    }
    std::printf("\nViolações: %zu\n", r.violacoes.size());
    for (const QString& v : r.violacoes)
        std::printf("  %s\n", v.toUtf8().constData());
    std::fflush(stdout);
    return r.violacoes.empty() ? 0 : 1;
}

} // namespace confiabilidade
