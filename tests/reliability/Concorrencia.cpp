#include "db/DbError.h"
#include "db/Query.h"
#include "tests/reliability/Ambiente.h"
#include "tests/reliability/Pesagem.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

namespace confiabilidade {

namespace {

QString argumento(const QStringList& args, const QString& nome)
{
    const int i = args.indexOf(nome);
    return i >= 0 ? args.value(i + 1) : QString();
}

qint64 numero(db::Connection& c, const QString& sql)
{
    db::Query q(c.shared_from_this(), sql);
    q.open();
    return q.field(0).asInteger();
}

} // namespace

// One station process: its own connection, `caixas` confirmations of raw boxes drawn at random
// from the shared pool (other stations read the same labels).
int executarEstacao(const QStringList& args)
{
    db::ConnectParams p;
    p.host = argumento(args, QStringLiteral("--host"));
    p.port = argumento(args, QStringLiteral("--port"));
    p.database = argumento(args, QStringLiteral("--banco"));
    p.user = argumento(args, QStringLiteral("--usuario"));
    p.password = qEnvironmentVariable("DESOSSA_SENHA_TESTE");
    const int estacao = argumento(args, QStringLiteral("--estacao")).toInt();
    const int caixas = argumento(args, QStringLiteral("--caixas")).toInt();
    const int pool = argumento(args, QStringLiteral("--pool")).toInt();
    db::registry::set(QString::fromLatin1(db::registry::kDataBase), db::Connection::open(p));
    QTemporaryDir pasta;
    const QString porta = pasta.path() + QStringLiteral("/etiqueta.prn");
    QRandomGenerator aleatorio(quint32(estacao) * 7919u + 1u);
    int gravadas = 0, recusadas = 0;
    qint64 soma = 0; // what the operator was told was recorded, in grams
    for (int i = 0; i < caixas; ++i) {
        const Pesagem r = confirmar(aleatorio.bounded(pool) + 1, 5000 + aleatorio.bounded(20000), Ambiente::kOrdem, porta);
        if (r.mostrado == Mostrado::Confirmado) {
            ++gravadas;
            soma += r.pesoMilesimos;
        } else if (jaConsumida(r.texto))
            ++recusadas;
        else {
            std::fprintf(stderr, "estação %d: %s\n", estacao, r.texto.toUtf8().constData());
            return 1;
        }
    }
    std::printf("%d %d %lld\n", gravadas, recusadas, soma);
    return 0;
}

int executarConcorrencia(const QString& programa, int estacoes, int caixasPorEstacao)
{
    QElapsedTimer relogio;
    relogio.start();
    const int pool = estacoes * caixasPorEstacao;
    Ambiente amb(pool, false);
    const db::ConnectParams p = amb.parametros();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DESOSSA_SENHA_TESTE"), p.password);
    std::vector<std::unique_ptr<QProcess>> processos;
    for (int e = 1; e <= estacoes; ++e) {
        auto proc = std::make_unique<QProcess>();
        proc->setProcessEnvironment(env);
        proc->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        proc->start(programa, {QStringLiteral("estacao"), QStringLiteral("--host"), p.host, QStringLiteral("--port"),
                               p.port, QStringLiteral("--banco"), p.database, QStringLiteral("--usuario"), p.user,
                               QStringLiteral("--estacao"), QString::number(e), QStringLiteral("--caixas"),
                               QString::number(caixasPorEstacao), QStringLiteral("--pool"), QString::number(pool)});
        processos.push_back(std::move(proc));
    }
    int gravadas = 0, recusadas = 0, falhou = 0;
    qint64 somaMostrada = 0;
    for (size_t e = 0; e < processos.size(); ++e) {
        QProcess& proc = *processos[e];
        proc.waitForFinished(-1);
        const QList<QByteArray> n = proc.readAllStandardOutput().trimmed().split(' ');
        if (proc.exitCode() != 0 || n.size() != 3) {
            ++falhou;
            continue;
        }
        std::printf("estação %zu: %s gravadas, %s recusadas (caixa já consumida por outra)\n", e + 1,
                    n[0].constData(), n[1].constData());
        gravadas += n[0].toInt();
        recusadas += n[1].toInt();
        somaMostrada += n[2].toLongLong();
    }
    db::Connection& a = amb.admin();
    const qint64 pesagens = numero(a, QStringLiteral("select count(*) from korvo_pec.pesagem_desossa"));
    const qint64 crusDistintas =
        numero(a, QStringLiteral("select count(distinct id_lote_entrada) from korvo_pec.pesagem_desossa"));
    const qint64 consumidas = numero(
        a, QStringLiteral("select count(*) from korvo_pcp.lote_entrada where id_lote_entrada <= %1 and cancelado = 1")
               .arg(pool));
    const qint64 caixas =
        numero(a, QStringLiteral("select count(*) from korvo_pcp.lote_entrada where id_lote_entrada > %1").arg(pool));
    const qint64 numerosDistintos = numero(
        a, QStringLiteral("select count(distinct numero_caixa) from korvo_pcp.lote_entrada where id_lote_entrada > %1")
               .arg(pool));
    const qint64 somaPecas =
        numero(a, QStringLiteral("select coalesce(sum(peso), 0) * 1000 from korvo_pec.pesagem_desossa"));
    const qint64 somaCaixas = numero(
        a, QStringLiteral("select coalesce(sum(peso), 0) * 1000 from korvo_pcp.lote_entrada where id_lote_entrada > %1")
               .arg(pool));
    std::printf("\n%d estações × %d caixas em %.1f s: %d gravadas, %d recusadas\n", estacoes, caixasPorEstacao,
                relogio.elapsed() / 1000.0, gravadas, recusadas);
    std::printf("pesagens %lld, caixas cruas distintas consumidas %lld (marcadas %lld), caixas novas %lld, números "
                "distintos %lld\nsoma das peças %lld g, soma das caixas novas %lld g, soma confirmada às estações %lld g\n",
                pesagens, crusDistintas, consumidas, caixas, numerosDistintos, somaPecas, somaCaixas, somaMostrada);
    const bool ok = falhou == 0 && pesagens == gravadas && crusDistintas == pesagens && consumidas == pesagens &&
                    caixas == pesagens && numerosDistintos == caixas && somaPecas == somaMostrada && somaCaixas == somaMostrada &&
                    gravadas + recusadas == estacoes * caixasPorEstacao;
    std::printf("%s\n", ok ? "OK" : "FALHOU");
    return ok ? 0 : 1;
}

} // namespace confiabilidade
