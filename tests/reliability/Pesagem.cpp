/*
 * Carries one weighing through to a shown outcome and then checks what the database kept of it.
 * confirmar draws the keys, runs gravar and the label printing inside one transaction, and returns
 * keys, outcome and operator text in a Pesagem. estado takes that Pesagem and looks up the same
 * keys through the connection it is given, so a caller can compare what was shown with what was
 * recorded. criarDados supplies the raw boxes and has to run first; the two /proc readers give
 * process figures for long runs.
 */
#include "tests/reliability/Pesagem.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "labels/Transporte.h"
#include "station/GravacaoPesagem.h"

#include <QDateTime>

#include <QDir>
#include <QFile>

namespace confiabilidade {

namespace {

const QString kCancelado = QStringLiteral("Problemas ao confirmar processo. Processo cancelado!");

bool repetivel(const db::DbError& e)
{
    // PostgreSQL reports a deadlock as 40P01 and a serialization failure as 40001. Either one
    // loses the whole transaction, so a retry has to start again from its first statement.
    return e.sqlState() == QLatin1String("40P01") || e.sqlState() == QLatin1String("40001");
}

// One piece of a plain weighing with an automatic quarter: the raw box read is consumed and
// the quarter's new box gets its number, through the station's recording call.
void gravar(const Pesagem& p, qint64 idOrdem)
{
    using desossa::station::gravacao::ValoresPeca;
    ValoresPeca v;
    v.set(QStringLiteral("NUMERO"), p.id);
    v.pesoMilesimos(QStringLiteral("PESO"), p.pesoMilesimos);
    v.set(QStringLiteral("ID_PESAGEM_DESOSSA"), p.id);
    v.set(QStringLiteral("ID_ORDEM_PRODUCAO"), idOrdem);
    v.set(QStringLiteral("USUARIO"), QStringLiteral("POSTGRES"));
    v.set(QStringLiteral("SEQUENCIAL_PRODUTO"), 1);
    v.set(QStringLiteral("DATA_MOVIMENTO"), QDateTime::currentDateTime());
    v.set(QStringLiteral("FORMA_ENTRADA"), QStringLiteral("L"));
    // This is the box being used up; the box created for the quarter goes in
    // ID_LOTE_ENTRADA_QUARTEIO below.
    v.set(QStringLiteral("ID_LOTE_ENTRADA"), p.idCrua);
    v.set(QStringLiteral("NOME_TERMINAL"), QStringLiteral("ESTACAO"));
    v.set(QStringLiteral("INSERE_QUARTEIO"), 1);
    v.set(QStringLiteral("ID_QUARTEIO"), p.idQuarteio);
    v.set(QStringLiteral("ID_LOTE_ENTRADA_QUARTEIO"), p.idCaixa);
    v.set(QStringLiteral("NUMERO_CAIXA"), p.numeroCaixa);
    v.set(QStringLiteral("TARA"), 0);
    v.set(QStringLiteral("QUANTIDADE"), 1);
    desossa::station::gravacao::executar(v);
}

} // namespace

bool jaConsumida(const QString& texto)
{
    // Matches on the wording of the message, which confirmar puts at the start of texto, so the
    // phrase has to stay identical to the one the refusal carries.
    return texto.contains(QStringLiteral("já foi utilizada em outra pesagem"));
}

Pesagem confirmar(qint64 idCrua, qint64 pesoMilesimos, qint64 idOrdem, const QString& porta)
{
    Pesagem p;
    p.idCrua = idCrua;
    p.pesoMilesimos = pesoMilesimos;
    try {
        // Drawn once, ahead of the loop, so each retry writes the same ids and estado can look for
        // the row even when the commit's outcome is unknown. Sequence values are not given back on
        // rollback, so cancelled weighings leave gaps.
        db::Query chaves(QStringLiteral("select nextval('korvo_pec.sq_pesagem_desossa'), "
                                        "nextval('korvo_pcp.sq_lote_entrada'), nextval('korvo_pcp.sq_numero_caixa'), "
                                        "nextval('korvo_pcp.sq_quarteio')"));
        chaves.open();
        p.id = chaves.field(0).asInteger();
        p.idCaixa = chaves.field(1).asInteger();
        // Pads to eight digits: 42 becomes 00000042.
        p.numeroCaixa = QStringLiteral("%1").arg(chaves.field(2).asInteger(), 8, 10, QLatin1Char('0'));
        p.idQuarteio = chaves.field(3).asInteger();
    } catch (const db::DbError& e) {
        p.texto = e.message() + QLatin1Char('\n') + kCancelado;
        return p;
    }
    db::Connection& conn = *db::registry::get();
    for (int tentativa = 0;; ++tentativa) {
        try {
            db::Transaction t(conn);
            gravar(p, idOrdem);
            desossa::labels::EnviarImpressora(QStringLiteral("^XA^FO50,50^FD%1^FS^FO50,100^FD%2 kg^FS^XZ")
                                         .arg(p.numeroCaixa, QString::number(pesoMilesimos / 1000.0, 'f', 3)),
                                     porta);
            // From here on a failure is final, because another pass would print a second label.
            p.impressa = true;
            t.commit();
            // Reached only once commit has returned; if it throws, the outcome is left to the
            // handlers below.
            p.mostrado = Mostrado::Confirmado;
            p.texto = QStringLiteral("Peso Confirmado!");
            return p;
        } catch (const db::DbError& e) {
            // The transaction object is already destroyed when a handler runs, so continue opens a
            // new one. tentativa starts at 0, which allows six attempts at most.
            if (repetivel(e) && !p.impressa && tentativa < 5)
                continue;
            p.mostrado = e.commitOutcomeUnknown() ? Mostrado::Incerto : Mostrado::Cancelado;
            p.texto = e.message() + QLatin1Char('\n') + kCancelado;
        } catch (const std::exception& e) {
            // mostrado is not touched here and keeps its initial Cancelado.
            p.texto = QString::fromUtf8(e.what()) + QLatin1Char('\n') + kCancelado;
        }
        if (p.impressa && p.mostrado != Mostrado::Confirmado)
            p.texto += QStringLiteral("\nA etiqueta impressa não vale.");
        return p;
    }
}

Estado estado(db::Connection& admin, const Pesagem& p)
{
    // The second count only asks whether the raw box is marked consumed, not by which weighing. A
    // weighing refused because another took the box therefore gives 0, 1, 0, for which both
    // inteira() and nada() are false; jaConsumida tells that case apart.
    db::Query q(admin.shared_from_this(),
                QStringLiteral("select (select count(*) from korvo_pec.pesagem_desossa where id_pesagem_desossa = :id),"
                               " (select count(*) from korvo_pcp.lote_entrada where id_lote_entrada = :crua"
                               "    and cancelado = 1),"
                               " (select count(*) from korvo_pcp.lote_entrada where id_lote_entrada = :caixa"
                               "    and numero_caixa = :numero)"));
    q.bind(QStringLiteral("id"), p.id).bind(QStringLiteral("crua"), p.idCrua);
    q.bind(QStringLiteral("caixa"), p.idCaixa).bind(QStringLiteral("numero"), p.numeroCaixa);
    q.open();
    return {int(q.field(0).asInteger()), int(q.field(1).asInteger()), int(q.field(2).asInteger())};
}

void criarDados(db::Connection& admin, qint64 idOrdem, int caixas)
{
    db::Query o(admin.shared_from_this(),
                QStringLiteral("insert into korvo_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, codigo_empresa, "
                               "data, situacao, quantidade) values (:o, 1, 1, current_date, 'I', 0)"));
    o.bind(QStringLiteral("o"), idOrdem);
    o.exec();
    db::Query c(admin.shared_from_this(),
                QStringLiteral("insert into korvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, peso, cancelado) "
                               "select g, 'CRUA' || g, 20, 0 from generate_series(1, :n) g"));
    c.bind(QStringLiteral("n"), caixas);
    c.exec();
    // New boxes take ids above the raw ones.
    db::Query s(admin.shared_from_this(), QStringLiteral("select setval('korvo_pcp.sq_lote_entrada', :n + 1000000)"));
    // With 10 boxes the sequence is set to 1000010, far from raw ids 1 to 10.
    s.bind(QStringLiteral("n"), caixas);
    s.open();
}

qint64 memoriaResidenteKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // A line such as "VmRSS:   12345 kB" loses its six-character label and the padding, and the
    // part before the space gives 12345. The result is -1 if the file cannot be opened or has no
    // such line.
    for (const QByteArray& linha : f.readAll().split('\n')) {
        if (linha.startsWith("VmRSS:"))
            return linha.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

int descritoresAbertos()
{
    // Listing the folder takes a descriptor of its own, so compare two counts rather than reading
    // one as exact.
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

} // namespace confiabilidade
