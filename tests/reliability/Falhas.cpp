/*
 * Injects faults one at a time into real weighings and checks that the database then holds a whole
 * weighing or nothing, in agreement with what the operator was shown. A clean weighing comes first
 * and fixes both the numbered statements at which a fault can strike and the rows a whole weighing
 * leaves. Each fault is followed by a weighing on working equipment, which has to be recorded. The
 * lambdas of executarFalhas share the box counter, the ports and the results and run one after
 * another on the calling thread; the outcomes end in a table.
 */
#include "tests/reliability/Falhas.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "tests/reliability/Ambiente.h"
#include "tests/reliability/Dispositivos.h"
#include "tests/reliability/Estacao.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringList>
#include <QThread>

#include <libpq-fe.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <thread>

namespace confiabilidade {

namespace {

// The first five hit the server, the session or the network at a chosen statement, the next five
// the printer, the last two a device. A new value also needs its place in kFalhas, nome() and, for
// a printer, impressora().
enum class Falha {
    Servidor,
    Backend,
    Rede,
    RedeLonga,
    Resposta,
    PortaArquivo,
    PortaArquivoCheia,
    PortaTcpRecusa,
    PortaTcpReset,
    PortaTcpFecha,
    Balanca,
    Leitor
};
// The order of the table's columns. A fault left out here would still run, and its violations be
// listed, but its outcomes would not appear in the table.
const Falha kFalhas[] = {Falha::Servidor,          Falha::Backend,        Falha::Rede,
                         Falha::RedeLonga,         Falha::Resposta,       Falha::PortaArquivo,
                         Falha::PortaArquivoCheia, Falha::PortaTcpRecusa, Falha::PortaTcpReset,
                         Falha::PortaTcpFecha,     Falha::Balanca,        Falha::Leitor};

// These faults act through the port the label is sent to. They need no statement observer, and a
// confirmation under one of them is a violation.
bool impressora(Falha f) {
    return f == Falha::PortaArquivo || f == Falha::PortaArquivoCheia || f == Falha::PortaTcpRecusa ||
           f == Falha::PortaTcpReset || f == Falha::PortaTcpFecha;
}

const char* nome(Falha f) {
    switch (f) {
    case Falha::Servidor:
        return "servidor morto";
    case Falha::Backend:
        return "sessão encerrada";
    case Falha::Rede:
        return "rede 0,1 s";
    case Falha::RedeLonga:
        return "rede 2,5 s";
    case Falha::Resposta:
        return "resposta perdida";
    case Falha::PortaArquivo:
        return "arquivo recusa";
    case Falha::PortaArquivoCheia:
        return "arquivo cheio";
    case Falha::PortaTcpRecusa:
        return "tcp recusa";
    case Falha::PortaTcpReset:
        return "tcp reset";
    case Falha::PortaTcpFecha:
        return "tcp fecha";
    case Falha::Balanca:
        return "balança fecha";
    case Falha::Leitor:
        return "leitor lixo";
    }
    return "";
}

// A printer that takes the connection and, after a few bytes of the label, resets it (an
// abortive close) or closes it.
class ImpressoraQueCai {
  public:
    // Binding with port 0 lets the system pick a free port, which getsockname then reads back. The
    // socket already listens before the thread starts, so a label can be sent as soon as the
    // constructor returns.
    explicit ImpressoraQueCai(bool abortiva) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 8);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
        porta_ = ntohs(a.sin_port);
        thread_ = std::thread([this, abortiva] {
            while (!parar_) {
                const int c = ::accept(fd_, nullptr, nullptr);
                // accept also fails when the destructor shuts the socket down; going round again
                // lets the loop see `parar_`.
                if (c < 0)
                    continue;
                char b[2]; // less than any label
                // Waits for the first bytes, so the connection breaks while a label is being sent
                // and not before.
                [[maybe_unused]] const auto lidos = ::read(c, b, sizeof b);
                if (abortiva) {
                    // Lingering switched on with a time of 0 makes close reset the connection
                    // instead of ending it in the normal way.
                    linger l{1, 0};
                    setsockopt(c, SOL_SOCKET, SO_LINGER, &l, sizeof l);
                }
                ::close(c);
            }
        });
    }
    ~ImpressoraQueCai() {
        // The flag is set before the shutdown wakes accept, or the thread could go back to
        // waiting. The descriptor is closed only after the join, because the thread still uses it
        // until then.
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
QString portaFechada() {
    // The system picks a free port, and the socket is closed without ever listening, so a
    // connection to that number is refused.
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

// What one weighing may leave: rows of the tables a recording writes and whether its box was
// consumed. A whole weighing leaves what a clean one leaves; a failed one leaves nothing.
struct Marca {
    // Row counts of six tables, in the order of the query in marca(); two marks are compared
    // position by position.
    QList<qint64> linhas;
    bool consumida = false;
};
// Counts whole tables, so a difference between two marks belongs to one weighing only while
// nothing else writes to the database. A label that is not found counts as not consumed.
Marca marca(db::Connection& admin, const QString& codigo) {
    db::Query q(admin.shared_from_this(), QStringLiteral(R"(
SELECT (SELECT count(*) FROM korvo_pec.pesagem_desossa), (SELECT count(*) FROM korvo_pcp.lote_entrada),
       (SELECT count(*) FROM korvo_ven.conta_corrente_produto), (SELECT count(*) FROM korvo_pec.quarteio),
       (SELECT count(*) FROM korvo_pcp.pallet), (SELECT count(*) FROM korvo_pcp.gancheira),
       (SELECT coalesce(max(cancelado), 0) FROM korvo_pcp.lote_entrada WHERE numero_caixa = :C))"));
    q.bind(QStringLiteral("C"), codigo);
    q.open();
    Marca m;
    for (int i = 0; i < 6; ++i)
        m.linhas << q.field(i).asInteger();
    m.consumida = q.field(6).asInteger() == 1;
    return m;
}
// Rows added per table: counts of 5 and 40 that become 6 and 42 give 1 and 2.
QList<qint64> diferenca(const Marca& depois, const Marca& antes) {
    QList<qint64> d;
    for (int i = 0; i < depois.linhas.size(); ++i)
        d << depois.linhas[i] - antes.linhas[i];
    return d;
}

struct Resultados {
    // (fault, boundary) → outcome → count; boundary -1 is the label, -2 the device before the reading.
    std::map<std::pair<int, int>, std::map<QString, int>> celulas;
    QStringList violacoes;
    int falhas = 0;
};

} // namespace

// Runs the fixed rounds of faults first, then fills up to `totalFalhas` with the quick ones.
// Returns 1 when the clean weighing fails or any violation was found, otherwise 0.
int executarFalhas(int totalFalhas, int quedasServidor) {
    QElapsedTimer relogio;
    relogio.start();
    // A fault uses at most two boxes, its own and that of the weighing after it, so 500 faults get
    // 1200 boxes. The 200 extra serve the clean weighing and fixed rounds that go beyond a small
    // total.
    Ambiente amb(totalFalhas * 2 + 200);
    db::setReconnectPolicy({3, 150, 3});
    Estacao estacao;
    ImpressoraQueCai caindo(true), fechando(false);
    const QString portaBoa = amb.pasta() + QStringLiteral("/etiqueta.prn");
    const QString portaDiretorio = amb.pasta() + QStringLiteral("/uma-pasta");
    // A directory cannot be opened for writing, so a label sent to this path is refused at once.
    QDir().mkpath(portaDiretorio);
    const QString portaRecusa = portaFechada();
    int proximaCaixa = 1;
    qint64 livreEm = 0; // when a long network cut ends
    QElapsedTimer agora;
    agora.start();
    Resultados r;

    // A clean weighing: its statements on the station's connection (the boundaries) and the
    // rows it leaves.
    QStringList comandos;
    QList<qint64> inteira;
    {
        // The observer also sees the statements of the admin connection; comparing addresses keeps
        // them out of the count.
        db::Connection* estacaoConn = db::registry::get().get();
        db::setStatementObserver([&](db::Connection& c, const QString& sql) {
            if (&c == estacaoConn)
                comandos << sql.simplified().left(40);
        });
        const QString codigo = codigoCaixa(proximaCaixa++);
        const Marca antes = amb.comAdmin([&](db::Connection& a) { return marca(a, codigo); });
        const Pesagem p = estacao.pesar(codigo, 12345, portaBoa);
        db::setStatementObserver(nullptr);
        const Marca depois = amb.comAdmin([&](db::Connection& a) { return marca(a, codigo); });
        // The yardstick for the rest of the run: a later weighing is whole only if it adds exactly
        // these rows.
        inteira = diferenca(depois, antes);
        // Without a good clean weighing there is nothing to measure the faults against, so the run
        // stops here.
        if (p.mostrado != Mostrado::Confirmado || !depois.consumida) {
            std::printf("a clean weighing was not recorded: %s\n", qPrintable(p.texto));
            return 1;
        }
    }
    // If the clean weighing took 30 statements, boundaries 0 to 29 lie before a statement and 30
    // lies after the whole weighing.
    const int depoisDoCommit = int(comandos.size());
    std::printf("Uma pesagem: %d comandos na conexão da estação; deixa %s linhas; etiqueta de %lld bytes\n",
                depoisDoCommit, qPrintable([&] {
                    QStringList s;
                    for (qint64 n : inteira)
                        s << QString::number(n);
                    return s.join(QLatin1Char(','));
                }()),
                static_cast<long long>(QFileInfo(portaBoa).size()));

    // Called from inside the observer, just before the station's statement goes out, so the fault
    // is in place when that statement runs. Printer and device faults do nothing here.
    auto aplicar = [&](Falha f, db::Connection& c) {
        switch (f) {
        case Falha::Servidor:
            amb.cluster().stopServer();
            // Started again within the fault itself, so what the station meets is a running server
            // that no longer has its session.
            amb.cluster().startServer();
            break;
        case Falha::Backend: {
            // The server process is ended from the admin session, which waits up to 5000 ms for it
            // to be gone; otherwise the station's statement might still reach it.
            const int pid = PQbackendPID(c.handle());
            amb.comAdmin([pid](db::Connection& a) {
                db::Query q(a.shared_from_this(), QStringLiteral("SELECT pg_terminate_backend(:P, 5000)"));
                q.bind(QStringLiteral("P"), pid);
                q.open();
                return 0;
            });
            break;
        }
        case Falha::Rede:
            amb.proxy()->cut(100);
            // The end of the cut on the clock `agora`: a cut of 100 ms made at 4000 gives 4100.
            // seguinte() waits for that moment.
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

    // The database against what the operator was shown.
    // impressoraFalha: the weighing's printer could not take the label.
    auto julgar = [&](Falha f, int fronteira, const Pesagem& p, const Marca& antes, bool exigirGravada,
                      bool impressoraFalha = false) {
        // The fault may have broken the admin session as well, which is why the reading goes
        // through comAdmin and its second try.
        const Marca depois = amb.comAdmin([&](db::Connection& a) { return marca(a, p.codigo); });
        const QList<qint64> d = diferenca(depois, antes);
        // Whole means the box consumed and exactly the rows of the clean weighing; nothing means
        // the box untouched and no row added. Whatever lies between is half a weighing.
        const bool tudo = depois.consumida && d == inteira;
        const bool nada = !depois.consumida && d == QList<qint64>(d.size(), 0);
        // The first test that matches names the outcome. After the first one either `tudo` or
        // `nada` holds, so the later ones only compare it with what was shown. An uncertain
        // message agrees with both, and its suffix tells which it was, but it does not satisfy
        // `exigirGravada`.
        QString saida;
        if (!tudo && !nada)
            saida = QStringLiteral("VIOLAÇÃO: meia pesagem");
        else if (p.mostrado == Mostrado::Confirmado && !tudo)
            saida = QStringLiteral("VIOLAÇÃO: confirmada sem gravar");
        else if ((p.mostrado == Mostrado::Cancelado || p.mostrado == Mostrado::Recusado) && !nada)
            saida = QStringLiteral("VIOLAÇÃO: cancelada mas gravada");
        else if (p.mostrado == Mostrado::Confirmado && (impressoraFalha || !QFile::exists(portaBoa)))
            saida = QStringLiteral("VIOLAÇÃO: confirmada sem etiqueta");
        else if (exigirGravada && p.mostrado != Mostrado::Confirmado)
            saida = QStringLiteral("VIOLAÇÃO: a pesagem seguinte falhou");
        else if (p.mostrado == Mostrado::Incerto)
            saida = tudo ? QStringLiteral("incerta+G") : QStringLiteral("incerta+N");
        else
            saida = tudo ? QStringLiteral("G") : QStringLiteral("N");
        // Violations are told from valid outcomes by this prefix alone, here and in `dispositivo`,
        // so a new violation text has to begin with it.
        if (saida.startsWith(QStringLiteral("VIOLAÇÃO")))
            r.violacoes << QStringLiteral("%1 × %2: %3 — %4")
                               .arg(QString::fromUtf8(nome(f)))
                               .arg(fronteira)
                               .arg(saida, p.texto.simplified());
        return saida;
    };

    // The fault gone, the station records the next weighing.
    auto seguinte = [&](Falha f, int fronteira) {
        // Negative or 0 when no cut is pending. With a cut ending at 4100 and the clock at 1700,
        // it waits 2400 ms plus 50 to spare.
        const qint64 espera = livreEm - agora.elapsed();
        if (espera > 0)
            QThread::msleep(static_cast<unsigned long>(espera + 50));
        const QString codigo = codigoCaixa(proximaCaixa++);
        const Marca antes = amb.comAdmin([&](db::Connection& a) { return marca(a, codigo); });
        QFile::remove(portaBoa);
        // The result is dropped because julgar has already kept any violation; only the outcome of
        // the fault itself goes into the table.
        julgar(f, fronteira, estacao.pesar(codigo, 11000, portaBoa), antes, true);
    };

    // A fault at boundary `fronteira` (before that statement of the weighing; depoisDoCommit: after
    // the weighing), or at the label for the printer faults.
    auto umaFalha = [&](Falha f, int fronteira) {
        db::Connection* estacaoConn = db::registry::get().get();
        int contagem = 0;
        if (!impressora(f))
            db::setStatementObserver([&](db::Connection& c, const QString&) {
                if (&c == estacaoConn && contagem++ == fronteira)
                    aplicar(f, c);
            });
        QString porta = portaBoa;
        if (f == Falha::PortaArquivo)
            porta = portaDiretorio;
        else if (f == Falha::PortaArquivoCheia)
            porta = QStringLiteral("/dev/full"); // every write fails: the disk is full
        else if (f == Falha::PortaTcpFecha)
            porta = fechando.url();
        else if (f == Falha::PortaTcpRecusa)
            porta = portaRecusa;
        else if (f == Falha::PortaTcpReset)
            porta = caindo.url();
        const QString codigo = codigoCaixa(proximaCaixa++);
        const Marca antes = amb.comAdmin([&](db::Connection& a) { return marca(a, codigo); });
        // Removed so that the file, if julgar finds it, was printed by this weighing and not by an
        // earlier one.
        QFile::remove(portaBoa);
        // Between 10000 and 14999 g, changing from one box to the next.
        const Pesagem p = estacao.pesar(codigo, 10000 + proximaCaixa % 5000, porta);
        // Taken away before the next weighing, which must run without a fault; it also refers to
        // locals of this call.
        db::setStatementObserver(nullptr);
        // Here the weighing is already over, so the fault tests whether what was confirmed is
        // still in the database afterwards.
        if (fronteira == depoisDoCommit)
            aplicar(f, *db::registry::get());
        ++r.celulas[{int(f), fronteira}][julgar(f, fronteira, p, antes, false, impressora(f))];
        ++r.falhas;
        seguinte(f, fronteira);
    };

    // The scale's terminal closed in the middle of a frame, or garbage from the reader read as
    // a label: nothing is weighed, and the next frame or label of a working device is.
    auto dispositivo = [&](Falha f) {
        // The next box's label is only looked at, not taken: the mark needs some label, and this
        // one is still unused.
        const Marca antes =
            amb.comAdmin([&](db::Connection& a) { return marca(a, codigoCaixa(proximaCaixa)); });
        QString saida = QStringLiteral("N");
        if (f == Falha::Balanca) {
            bool aberta = true;
            PortaSimulada balanca(QStringLiteral("\x02"), QStringLiteral("\x03"));
            // The frame is cut before its stop character, so no packet may come out of it, and the
            // closed terminal must leave the station's port closed.
            if (!balanca.enviar(QByteArray("\x02+0012.3"), true, &aberta).isEmpty())
                saida = QStringLiteral("VIOLAÇÃO: quadro cortado lido");
            else if (aberta)
                saida = QStringLiteral("VIOLAÇÃO: porta aberta após o fim do terminal");
        } else {
            PortaSimulada leitor(QString(), QStringLiteral("\r"));
            QByteArray lixo;
            for (int i = 0; i < 64; ++i)
                lixo.append(char(QRandomGenerator::global()->bounded(256)));
            // Each stop character inside the garbage gets a quote and a comment mark put before
            // it, text that would upset a statement built by joining strings. The garbage may thus
            // arrive as several codes, and the \r added when sending ends the last one.
            lixo.replace('\r', "'; --\r");
            for (const QString& codigo : leitor.enviar(lixo + "\r", false)) {
                const Pesagem p = estacao.pesar(codigo, 12000, portaBoa);
                // A refusal or an error is a good answer to garbage; a confirmed or uncertain
                // weighing is not.
                if (p.mostrado != Mostrado::Recusado && p.mostrado != Mostrado::Cancelado)
                    saida = QStringLiteral("VIOLAÇÃO: lixo pesado");
            }
        }
        const Marca depois =
            amb.comAdmin([&](db::Connection& a) { return marca(a, codigoCaixa(proximaCaixa)); });
        // Checked last, so rows written without any sign to the operator replace a good outcome
        // from above.
        if (diferenca(depois, antes) != QList<qint64>(inteira.size(), 0))
            saida = QStringLiteral("VIOLAÇÃO: linhas gravadas");
        if (saida.startsWith(QStringLiteral("VIOLAÇÃO")))
            r.violacoes << QString::fromUtf8(nome(f)) + QStringLiteral(": ") + saida;
        // These faults come before the reading and have no statement number, so they are filed
        // under -2.
        ++r.celulas[{int(f), -2}][saida];
        ++r.falhas;
        // A working device: a whole frame gives the weight, a real label through the port the box.
        PortaSimulada balanca(QStringLiteral("\x02"), QStringLiteral("\x03"));
        const QStringList quadros = balanca.enviar(QByteArray("\x02+0012.345\x03"), false);
        PortaSimulada leitor(QString(), QStringLiteral("\r"));
        const QString codigo = codigoCaixa(proximaCaixa++);
        const QStringList lidos = leitor.enviar(codigo.toLatin1() + "\r", false);
        // From the text +0012.345 the sign is dropped and 12.345 kg becomes 12345 g. Adding 0.5
        // before the cut to an integer rounds, so a product just under a whole gram does not lose
        // one. Without a frame the weight is 0.
        const qint64 peso = quadros.isEmpty() ? 0 : qint64(quadros.first().mid(1).toDouble() * 1000 + 0.5);
        const Marca antesSeguinte = amb.comAdmin([&](db::Connection& a) { return marca(a, codigo); });
        QFile::remove(portaBoa);
        // The code is the one that came through the port, not `codigo`, so a label lost or changed
        // on the way shows as a weighing that was not recorded.
        julgar(f, -2, estacao.pesar(lidos.value(0).trimmed(), peso, portaBoa), antesSeguinte, true);
    };

    // Quick to apply, so these repeat until the total is reached, while the other faults run a set
    // number of times.
    const std::vector<Falha> baratas = {Falha::Backend, Falha::Rede, Falha::Resposta};
    // The kills walk through the boundaries in order and start over: with 30 statements, kill
    // number 32 is at boundary 0 again.
    for (int i = 0; i < quedasServidor; ++i)
        umaFalha(Falha::Servidor, i % (depoisDoCommit + 1));
    // Once at each boundary, the one after the weighing included.
    for (int b = 0; b <= depoisDoCommit; ++b)
        umaFalha(Falha::RedeLonga, b);
    // The label is this fault's only place, so ten rounds repeat the same case on fresh boxes.
    for (Falha f : {Falha::PortaArquivo, Falha::PortaArquivoCheia, Falha::PortaTcpRecusa,
                    Falha::PortaTcpReset, Falha::PortaTcpFecha})
        for (int i = 0; i < 10; ++i)
            umaFalha(f, -1);
    for (Falha f : {Falha::Balanca, Falha::Leitor})
        for (int i = 0; i < 10; ++i)
            dispositivo(f);
    // The three faults share a boundary before moving to the next: i = 0, 1, 2 strike at 0 and i =
    // 3 at 1. A skipped pair adds nothing to `falhas`, but `i` still advances, so the loop goes on
    // to the next pair. If the fixed rounds already reached the total, nothing runs here.
    for (int i = 0; r.falhas < totalFalhas; ++i) {
        const Falha f = baratas[size_t(i) % baratas.size()];
        const int fronteira = (i / int(baratas.size())) % (depoisDoCommit + 1);
        // An answer lost after the weighing is the next weighing's first answer.
        if (f != Falha::Resposta || fronteira != depoisDoCommit)
            umaFalha(f, fronteira);
    }

    // The table: boundary × fault → outcomes (G whole weighing, N nothing, incerta: the operator
    // was told the outcome is unknown).
    std::printf("\nFalhas injetadas: %d em %.1f s (servidor morto: %d)\n\n", r.falhas,
                relogio.elapsed() / 1000.0, quedasServidor);
    // Pads by characters before turning the text into UTF-8. A width given to printf would count
    // bytes, and accented letters would shift the columns. Longer text is not cut.
    auto celula = [](const QString& t, int largura) { return t.leftJustified(largura).toUtf8(); };
    QByteArray linha = celula(QStringLiteral("fronteira"), 48);
    for (Falha f : kFalhas)
        linha += " | " + celula(QString::fromUtf8(nome(f)), 16);
    std::printf("%s\n", linha.constData());
    // Starts at -2 and -1, the two places that are not statements. The other rows carry the
    // statement text noted in the clean weighing.
    for (int b = -2; b <= depoisDoCommit; ++b) {
        const QString rotulo = b == -2               ? QStringLiteral("antes da leitura (dispositivo)")
                               : b == -1             ? QStringLiteral("etiqueta (na transação)")
                               : b == depoisDoCommit ? QStringLiteral("%1 depois da pesagem").arg(b)
                                                     : QStringLiteral("%1 %2").arg(b).arg(comandos.value(b));
        linha = celula(rotulo, 48);
        for (Falha f : kFalhas) {
            QStringList partes;
            // Asking for a pair that never ran creates an empty entry, which is printed as "-".
            for (const auto& [saida, n] : r.celulas[{int(f), b}])
                partes << QStringLiteral("%1 %2").arg(n).arg(saida);
            linha += " | " +
                     celula(partes.isEmpty() ? QStringLiteral("-") : partes.join(QStringLiteral(", ")), 16);
        }
        std::printf("%s\n", linha.constData());
    }
    std::printf("\nViolações: %lld\n", static_cast<long long>(r.violacoes.size()));
    for (const QString& v : r.violacoes)
        std::printf("  %s\n", v.toUtf8().constData());
    std::fflush(stdout);
    // Uncertain outcomes show in the table but do not fail the run; only violations do.
    return r.violacoes.empty() ? 0 : 1;
}

} // namespace confiabilidade
