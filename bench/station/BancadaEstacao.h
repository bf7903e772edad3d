#pragma once

// What the station benchmarks share besides the headless station: the plans of the statements
// that a piece of work runs (auto_explain notices on the bench connection), its round trips
// and the big data set.

#include "bench/station/EstacaoDemo.h"
#include "db/Query.h"
#include "frame/ModalSeam.h"
#include "station/estacao/EstadoEstacao.h"
#include "station/leitura/ValidacaoEtiqueta.h"
#include "tests/support/PgCluster.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QStringList>

#include <libpq-fe.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace bancada {

// Prints the plan of every statement `trabalho` runs on the bench connection (EXPLAIN
// ANALYZE through auto_explain) and, per statement, the tables it reads without an index.
// Returns the number of sequential scans of tables with more than 10,000 rows.
template <class F> int imprimirPlanos(const char* titulo, F&& trabalho) {
    db::Connection& c = *testsupport::benchConnection();
    c.execute(QStringLiteral("LOAD 'auto_explain'; SET auto_explain.log_min_duration = 0;"
                             "SET auto_explain.log_analyze = on; SET auto_explain.log_buffers = on;"
                             "SET auto_explain.log_timing = off; SET auto_explain.log_nested_statements = on;"
                             "SET auto_explain.log_level = notice; SET client_min_messages = notice"));
    QStringList planos;
    auto recebe = [](void* destino, const char* mensagem) {
        static_cast<QStringList*>(destino)->append(QString::fromUtf8(mensagem));
    };
    const PQnoticeProcessor anterior = PQsetNoticeProcessor(c.handle(), recebe, &planos);
    trabalho();
    c.execute(QStringLiteral("SET auto_explain.log_min_duration = -1; SET client_min_messages = warning"));
    PQsetNoticeProcessor(c.handle(), anterior, nullptr);

    std::printf("==== Plans: %s (%lld statements)\n", titulo, static_cast<long long>(planos.size()));
    const QRegularExpression varredura(QStringLiteral("Seq Scan on (\\w+)"));
    int grandes = 0;
    int numero = 0;
    for (const QString& plano : planos) {
        std::printf("---- [%d] %s\n", ++numero, qPrintable(plano.trimmed()));
        for (auto it = varredura.globalMatch(plano); it.hasNext();) {
            const QString tabela = it.next().captured(1);
            db::Query linhas(QStringLiteral("SELECT coalesce(max(c.reltuples), 0)::bigint FROM pg_class c"
                                            " JOIN pg_namespace n ON n.oid = c.relnamespace"
                                            " WHERE c.relname = :NOME AND n.nspname LIKE 'korvo%'"));
            linhas.bind(QStringLiteral("NOME"), tabela);
            linhas.open();
            const qint64 n = linhas.field(0).asInteger();
            std::printf("---- sequential scan of %s (%lld rows)%s\n", qPrintable(tabela),
                        static_cast<long long>(n), n > 10000 ? " NO INDEX USED" : "");
            if (n > 10000)
                ++grandes;
        }
    }
    std::printf("==== %s: %d sequential scans of big tables\n\n", titulo, grandes);
    return grandes;
}

// The texts of the statements the bench connection prepared, by "[name]".
inline QHash<QString, QString> textosPreparados() {
    db::Query preparadas(QStringLiteral("SELECT name, statement FROM pg_prepared_statements"));
    preparadas.open();
    QHash<QString, QString> textos;
    for (; !preparadas.eof(); preparadas.next())
        textos.insert(QLatin1Char('[') + preparadas.field(0).asString() + QLatin1Char(']'),
                      preparadas.field(1).asString().simplified().left(150));
    return textos;
}

// Round trips and time of one piece of work, split at its transaction: the statements before
// BEGIN, those from BEGIN to the answer of COMMIT, and those after, read from libpq's trace
// (one ReadyForQuery per round trip, each message with its time).
struct Etapas {
    int antes = 0, transacao = 0, depois = 0;
    double transacaoUs = 0;
    // Per round trip: its phase and its statements (" + " between them); the server's time (first message
    // sent to the answer) and the client's time before it, in microseconds.
    QStringList sentencas;
    QList<QPair<double, double>> tempos;
};
template <class F> Etapas medirEtapas(F&& trabalho) {
    db::Connection& c = *testsupport::benchConnection();
    char* texto = nullptr;
    size_t tamanho = 0;
    FILE* trace = open_memstream(&texto, &tamanho);
    PQtrace(c.handle(), trace);
    trabalho();
    PQuntrace(c.handle());
    std::fclose(trace);
    const QList<QByteArray> linhas = QByteArray(texto, qsizetype(tamanho)).split('\n');
    std::free(texto);
    // Microseconds of the day of a message ("2026-12-15 08:45:01.123456\t...").
    auto instante = [](const QByteArray& linha) {
        const double minutos = linha.mid(11, 2).toDouble() * 60 + linha.mid(14, 2).toDouble();
        const double segundos = minutos * 60 + linha.mid(17, 2).toDouble();
        return segundos * 1e6 + linha.mid(20, 6).toDouble();
    };
    Etapas e;
    int fase = 0; // 0 before BEGIN, 1 in the transaction, 2 after COMMIT
    bool commitEnviado = false;
    double inicio = 0;
    // The statements of the round trip so far: texts of simple queries and Parse messages, names
    // of prepared statements run by name ("[name]").
    QList<QByteArray> sentencas;
    double ultimaResposta = 0, envio = 0;
    for (const QByteArray& linha : linhas) {
        if (envio == 0 && linha.contains("\tF\t"))
            envio = instante(linha);
        // A text of several lines goes on in the lines that do not start with a time.
        if (!linha.isEmpty() && !std::isdigit(static_cast<unsigned char>(linha.at(0))) &&
            !sentencas.isEmpty() && sentencas.last().size() < 200)
            sentencas.last() += ' ' + linha;
        if (linha.contains("\tQuery\t"))
            sentencas << linha.mid(linha.indexOf("\tQuery\t") + 7).trimmed();
        // Parse "name" "text" and Bind "portal" "name": a named statement by its name.
        for (const char* tipo : {"\tParse\t", "\tBind\t"}) {
            if (!linha.contains(tipo))
                continue;
            const QList<QByteArray> partes =
                linha.mid(linha.indexOf(tipo) + int(std::strlen(tipo))).split('"');
            const bool parse = std::strcmp(tipo, "\tParse\t") == 0;
            const QByteArray nome = partes.value(parse ? 1 : 3);
            if (!nome.isEmpty() && (sentencas.isEmpty() || sentencas.last() != "[" + nome + "]"))
                sentencas << "[" + nome + "]";
            else if (parse && nome.isEmpty())
                sentencas << partes.value(3);
        }
        if ((linha.contains("\tQuery\t") || linha.contains("\tParse\t")) && linha.contains("\"BEGIN") &&
            fase == 0) {
            fase = 1;
            inicio = instante(linha);
        }
        if (linha.contains("\tQuery\t") && linha.contains("\"COMMIT\"") && fase == 1)
            commitEnviado = true;
        if (!linha.contains("\tReadyForQuery\t"))
            continue;
        (fase == 0 ? e.antes : fase == 1 ? e.transacao : e.depois)++;
        e.sentencas << QStringLiteral("%1 %2").arg(fase == 0   ? QStringLiteral("before")
                                                   : fase == 1 ? QStringLiteral("in    ")
                                                               : QStringLiteral("after "),
                                                   QString::fromUtf8(sentencas.join(" + ")).simplified());
        const double resposta = instante(linha);
        e.tempos << qMakePair(resposta - envio, ultimaResposta > 0 ? envio - ultimaResposta : 0.0);
        ultimaResposta = resposta;
        envio = 0;
        sentencas.clear();
        if (commitEnviado && fase == 1) {
            fase = 2;
            e.transacaoUs = instante(linha) - inicio;
        }
    }
    return e;
}

// The statements of each round trip of `e` (prepared ones by their text), with their times.
inline void imprimirIdasEVoltas(const char* titulo, const Etapas& etapas) {
    std::fprintf(stderr, "==== Round trips of %s\n", titulo);
    const QHash<QString, QString> textos = textosPreparados();
    for (int i = 0; i < etapas.sentencas.size(); ++i) {
        // Each prepared statement of the round trip with the start of its text.
        QStringList partes = etapas.sentencas.at(i).mid(7).split(QStringLiteral(" + "));
        for (QString& nome : partes)
            if (textos.contains(nome))
                nome += QLatin1Char(' ') + textos.value(nome).left(80);
        const QString linha = etapas.sentencas.at(i).left(7) + partes.join(QStringLiteral(" + ")).left(180);
        std::fprintf(stderr, "%3d %7.0f us server %7.0f us client  %s\n", i + 1, etapas.tempos.at(i).first,
                     etapas.tempos.at(i).second, qPrintable(linha));
    }
}

// The round trips of `e` grouped by statement: how many, the server's and the client's time.
inline void imprimirResumoIdasEVoltas(const char* titulo, const Etapas& etapas) {
    struct Soma {
        int vezes = 0;
        double servidor = 0, cliente = 0;
    };
    const QHash<QString, QString> textos = textosPreparados();
    std::map<QString, Soma> somas;
    for (int i = 0; i < etapas.sentencas.size(); ++i) {
        const QString nome = etapas.sentencas.at(i).mid(7);
        Soma& s = somas[textos.contains(nome) ? nome + QLatin1Char(' ') + textos.value(nome) : nome];
        ++s.vezes;
        s.servidor += etapas.tempos.at(i).first;
        s.cliente += etapas.tempos.at(i).second;
    }
    std::fprintf(stderr, "==== Round trips of %s by statement\n", titulo);
    for (const auto& [texto, s] : somas)
        std::fprintf(stderr, "%6d x %9.0f us server %9.0f us client  %s\n", s.vezes, s.servidor, s.cliente,
                     qPrintable(texto.left(140)));
}

// The round trips of `etapas` as the benchmark's counters.
inline void contarEtapas(benchmark::State& state, const Etapas& etapas) {
    state.counters["round_trips"] = etapas.antes + etapas.transacao + etapas.depois;
    state.counters["rt_before_begin"] = etapas.antes;
    state.counters["rt_transaction"] = etapas.transacao;
    state.counters["rt_after_commit"] = etapas.depois;
    state.counters["transaction_us"] = etapas.transacaoUs;
}

// The demo rows and, on top of them, the big data set of gera_dados_estacao.sql.
inline void carregarDemoEDados(const QString& pasta) {
    carregarDemo(pasta);
    testsupport::runSqlFile(*testsupport::benchConnection(),
                            QStringLiteral(DESOSSA_BENCH_DIR "/gera_dados_estacao.sql"));
}

} // namespace bancada
