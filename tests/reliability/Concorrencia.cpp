/*
 * Runs several station processes at once against one pool of boxes and checks that concurrent
 * weighings neither lose nor double anything. The parent starts this same program once per station
 * with the argument "estacao" and passes the connection, station number and pool size. Each
 * station draws boxes, weighs them and prints one line of totals, which the parent adds up. The
 * parent then compares those totals, the stations' account of what was confirmed, with what the
 * database holds.
 */
#include "db/DbError.h"
#include "db/Query.h"
#include "tests/reliability/Ambiente.h"
#include "tests/reliability/Estacao.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

namespace confiabilidade {

namespace {

// Gives the argument that follows `nome`. A missing name, or a name in last place, gives an empty
// string, which toInt() turns into 0.
QString argumento(const QStringList& args, const QString& nome) {
    const int i = args.indexOf(nome);
    return i >= 0 ? args.value(i + 1) : QString();
}

// Reads the first column of the query's first row, so the SQL given here has to be one that
// returns a row, such as an aggregate. The connection must be held by a shared_ptr for
// shared_from_this() to work.
qint64 numero(db::Connection& c, const QString& sql) {
    db::Query q(c.shared_from_this(), sql);
    q.open();
    return q.field(0).asInteger();
}

} // namespace

// The box was consumed by another station: refused at the reading, or a race lost while recording.
bool jaConsumida(const Pesagem& p) {
    // The first text counts only with a refusal, because the reading itself stopped the weighing.
    // The second counts with whatever outcome it came, since that race is lost later, during the
    // recording.
    return (p.mostrado == Mostrado::Recusado && p.texto.contains(QStringLiteral("Etiqueta Inexistente!"))) ||
           p.texto.contains(QStringLiteral("já foi utilizada em outra pesagem"));
}

// A deadlock or serialization failure rolled the weighing back before its label went out: the
// whole weighing can be run again.
bool repetivel(const Pesagem& p) {
    // A message that the label was printed rules a rerun out: running the weighing again would put
    // a second label on the same box.
    return p.mostrado == Mostrado::Cancelado &&
           (p.texto.contains(QStringLiteral("deadlock")) || p.texto.contains(QStringLiteral("serializ"))) &&
           !p.texto.contains(QStringLiteral("etiqueta impressa"));
}

// One station process: its own connection, `caixas` weighings of box labels drawn at random
// from the shared pool (other stations read the same labels), through the real units.
int executarEstacao(const QStringList& args) {
    db::ConnectParams p;
    p.host = argumento(args, QStringLiteral("--host"));
    p.port = argumento(args, QStringLiteral("--port"));
    p.database = argumento(args, QStringLiteral("--banco"));
    p.user = argumento(args, QStringLiteral("--usuario"));
    // The password travels in the environment because command lines show up in process listings.
    p.password = qEnvironmentVariable("DESOSSA_SENHA_TESTE");
    const int estacaoN = argumento(args, QStringLiteral("--estacao")).toInt();
    const int caixas = argumento(args, QStringLiteral("--caixas")).toInt();
    const int pool = argumento(args, QStringLiteral("--pool")).toInt();
    // Registered before the station is built, since the station's code works on the shared
    // connection found under this name.
    db::registry::set(QString::fromLatin1(db::registry::kDataBase), db::Connection::open(p));
    Estacao estacao;
    QTemporaryDir pasta;
    const QString porta = pasta.path() + QStringLiteral("/etiqueta.prn");
    // The seed depends on the station number alone (7920 for station 1, 15839 for station 2), so
    // stations draw different sequences and a station repeats its own from run to run.
    QRandomGenerator aleatorio(quint32(estacaoN) * 7919u + 1u);
    int gravadas = 0, recusadas = 0, repetidas = 0;
    qint64 soma = 0; // what the operator was told was recorded, in grams
    for (int i = 0; i < caixas; ++i) {
        // bounded(pool) gives 0 to pool - 1, so with a pool of 100 the labels go from 70000001 to
        // 70000100. A station may also draw a box it has already weighed itself, which then counts
        // as refused.
        const QString codigo = codigoCaixa(int(aleatorio.bounded(pool)) + 1);
        const qint64 peso = 5000 + aleatorio.bounded(10000);
        Pesagem r = estacao.pesar(codigo, peso, porta);
        // The same box and weight are tried up to five more times. `repetidas` counts the reruns,
        // not the weighings that needed them, and a weighing still failing after the last rerun
        // goes on to the checks below as it stands.
        for (int tentativa = 0; repetivel(r) && tentativa < 5; ++tentativa, ++repetidas)
            r = estacao.pesar(codigo, peso, porta);
        if (r.mostrado == Mostrado::Confirmado) {
            ++gravadas;
            soma += r.pesoMilesimos;
        } else if (jaConsumida(r)) {
            // Refusals are expected here, so only the first is shown, as a sample of the message.
            if (++recusadas == 1)
                std::fprintf(stderr, "estação %d, primeira recusa: %s\n", estacaoN,
                             qPrintable(r.texto.simplified()));
        } else {
            std::fprintf(stderr, "estação %d, %s: %s\n", estacaoN, qPrintable(codigo),
                         r.texto.toUtf8().constData());
            // Any other outcome ends the station without its line of totals, and the parent counts
            // the process as failed.
            return 1;
        }
    }
    // The parent splits this line at single spaces and expects exactly these four numbers in this
    // order, so standard output must carry nothing else.
    std::printf("%d %d %lld %d\n", gravadas, recusadas, soma, repetidas);
    return 0;
}

int executarConcorrencia(const QString& programa, int estacoes, int caixasPorEstacao) {
    QElapsedTimer relogio;
    relogio.start();
    // There are as many boxes as weighings asked for, e.g. 4 stations × 25 = 100. Random draws
    // repeat some boxes and miss others, which is what makes stations collide.
    const int pool = estacoes * caixasPorEstacao;
    Ambiente amb(pool, false);
    const db::ConnectParams p = amb.parametros();
    // Boxes of origin 'QA' that exist before the run, taken off the later counts so that only the
    // run's own remain.
    const qint64 caixasAntes = numero(
        amb.admin(), QStringLiteral("SELECT count(*) FROM korvo_pcp.lote_entrada WHERE origem = 'QA'"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DESOSSA_SENHA_TESTE"), p.password);
    std::vector<std::unique_ptr<QProcess>> processos;
    for (int e = 1; e <= estacoes; ++e) {
        auto proc = std::make_unique<QProcess>();
        proc->setProcessEnvironment(env);
        // Messages of the stations go straight to this process's standard error, while standard
        // output stays captured for the totals.
        proc->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Every station is started before the first is waited for; waiting inside this loop would
        // run them one after another.
        proc->start(programa,
                    {QStringLiteral("estacao"), QStringLiteral("--host"), p.host, QStringLiteral("--port"),
                     p.port, QStringLiteral("--banco"), p.database, QStringLiteral("--usuario"), p.user,
                     QStringLiteral("--estacao"), QString::number(e), QStringLiteral("--caixas"),
                     QString::number(caixasPorEstacao), QStringLiteral("--pool"), QString::number(pool)});
        processos.push_back(std::move(proc));
    }
    int gravadas = 0, recusadas = 0, falhou = 0;
    qint64 somaMostrada = 0;
    for (size_t e = 0; e < processos.size(); ++e) {
        QProcess& proc = *processos[e];
        // Waits without a time limit. Going in order loses nothing, as a station that ends early
        // leaves its line to be read at its turn.
        proc.waitForFinished(-1);
        const QList<QByteArray> n = proc.readAllStandardOutput().trimmed().split(' ');
        // A program that could not start has no output, and splitting nothing gives one element
        // instead of four, so it is caught here too.
        if (proc.exitCode() != 0 || n.size() != 4) {
            ++falhou;
            continue;
        }
        std::printf(
            "estação %zu: %s gravadas, %s recusadas (caixa já consumida), %s repetidas após deadlock\n",
            e + 1, n[0].constData(), n[1].constData(), n[3].constData());
        gravadas += n[0].toInt();
        recusadas += n[1].toInt();
        somaMostrada += n[2].toLongLong();
    }
    db::Connection& a = amb.admin();
    // The weighings of the test's boxes (entry lots 7000001...), and every piece number of item 5001.
    const QString minhas =
        QStringLiteral(" FROM korvo_pec.pesagem_desossa WHERE id_lote_entrada BETWEEN 7000001 AND %1")
            .arg(7000000 + pool);
    const qint64 pesagens = numero(a, QStringLiteral("SELECT count(*)") + minhas);
    // Falls below `pesagens` as soon as one box was weighed twice.
    const qint64 crusDistintas = numero(a, QStringLiteral("SELECT count(DISTINCT id_lote_entrada)") + minhas);
    const qint64 consumidas =
        numero(a, QStringLiteral("SELECT count(*) FROM korvo_pcp.lote_entrada WHERE id_lote_entrada "
                                 "BETWEEN 7000001 AND %1 AND cancelado = 1")
                      .arg(7000000 + pool));
    // The automatic quarters' new boxes (one per weighing) and their numbers.
    const QString novas = QStringLiteral(" FROM korvo_pcp.lote_entrada WHERE origem = 'QA'");
    // The weighings above are selected by the test's own range of lots, but new boxes can only be
    // told by their origin, hence the subtraction.
    const qint64 caixasNovas = numero(a, QStringLiteral("SELECT count(*)") + novas) - caixasAntes;
    // With the same number taken off both counts, a new box that repeats another's number leaves
    // this one lower than `caixasNovas`.
    const qint64 numerosCaixa =
        numero(a, QStringLiteral("SELECT count(DISTINCT numero_caixa)") + novas) - caixasAntes;
    // Piece numbers are read as MAX + 1 by each station, so two stations may give the same one.
    const qint64 numeros = numero(a, QStringLiteral("SELECT count(*) - count(DISTINCT numero)") + minhas);
    // Weights are stored in kg and the stations add up grams. The sum over no rows is NULL, which
    // coalesce turns into 0.
    const qint64 somaPecas = numero(a, QStringLiteral("SELECT coalesce(sum(peso), 0) * 1000") + minhas);
    std::printf("\n%d estações × %d caixas em %.1f s: %d gravadas, %d recusadas\n", estacoes,
                caixasPorEstacao, relogio.elapsed() / 1000.0, gravadas, recusadas);
    std::printf(
        "pesagens %lld, caixas lidas distintas %lld (consumidas %lld), caixas novas %lld com %lld números "
        "distintos\nnúmeros de peça repetidos entre estações %lld\n"
        "soma das peças %lld g, soma confirmada às estações %lld g\n",
        pesagens, crusDistintas, consumidas, caixasNovas, numerosCaixa, numeros, somaPecas, somaMostrada);
    // Each recorded weighing must have consumed one box and made one new box with its own number,
    // and each attempt must be either recorded or refused: of 100 attempts, 70 recorded leave 30
    // refused. Without `gravadas > 0` a run in which everything was refused would pass, all counts
    // being 0. Repeated piece numbers are printed but do not decide the result.
    const bool ok = falhou == 0 && gravadas > 0 && pesagens == gravadas && crusDistintas == pesagens &&
                    consumidas == pesagens && caixasNovas == pesagens && numerosCaixa == caixasNovas &&
                    somaPecas == somaMostrada && gravadas + recusadas == estacoes * caixasPorEstacao;
    std::printf("%s\n", ok ? "OK" : "FALHOU");
    return ok ? 0 : 1;
}

} // namespace confiabilidade
