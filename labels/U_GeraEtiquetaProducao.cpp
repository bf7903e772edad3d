/*
 * Runs each label print as a thread of its own with its own database connection, one job at a
 * time. The constructor copies what the job needs from the named connection; run then opens and
 * registers the job's connection, and executar sets the company, fills in a missing box number and
 * prints. Printing follows one of two paths: template layouts go through ImprimirEtiquetaZPL, and
 * field layouts are either sent directly or written to a temporary file that is then sent. Both
 * paths take their statement parameters from one table of label values. Failures become messages
 * to the operator, and a failed second copy has its mark on the box taken back.
 */
#include "labels/U_GeraEtiquetaProducao.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "frame/DbHelpers.h"
#include "frame/FormatFloat.h"
#include "frame/Guard.h"
#include "frame/PastaPrivada.h"
#include "frame/Settings.h"
#include "labels/LayoutCampos.h"
#include "labels/MensagensEtiqueta.h"
#include "labels/Transporte.h"
#include "labels/U_EtiquetaZPL.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QScopeGuard>

#include <libpq-fe.h>

#include <atomic>
#include <functional>
#include <optional>

namespace desossa::labels {

namespace {

// Held by a job from start to end, so labels print one at a time.
QMutex& travaEtiquetas()
{
    // One mutex for the whole process, created on first use; C++ makes that first initialisation
    // thread-safe.
    static QMutex m;
    return m;
}

// Number of jobs between CriarEtq and the handling of their finished signal; aguardarTodas waits
// for it to reach zero.
std::atomic<int>& trabalhosAtivos()
{
    static std::atomic<int> n{0};
    return n;
}

// Source of the number that keeps the jobs' connection names apart, even when they come from the
// same named connection.
std::atomic<int>& serialConexao()
{
    static std::atomic<int> n{0};
    return n;
}

// The stop after the message that the layout does not exist: ends the job.
struct LayoutInexistente {};

// First column of the first row, or a null value when there is no row; further rows are ignored.
// An empty param means that the statement has nothing to bind, and valor is then unused.
db::Value valorUnico(const std::shared_ptr<db::Connection>& conn, const QString& sql, const QString& param,
                     const db::Value& valor)
{
    db::Query q(conn, sql);
    if (!param.isEmpty())
        q.bind(param, valor);
    q.open();
    return q.eof() ? db::Value() : q.field(0);
}

} // namespace

// With the zero-padding masks, sequence 1234 without a format of its own gives "00001234"; with
// imprimeEmpresa and suffix 7 it becomes "00001234007".
QString formatarNumeroCaixa(double sequencial, const QString& formato, bool imprimeEmpresa, double sufixo)
{
    QString numero = FormatFloat(formato.isEmpty() ? QStringLiteral("00000000") : formato, sequencial);
    if (imprimeEmpresa)
        numero += FormatFloat(QStringLiteral("000"), sufixo);
    return numero;
}

TGeraEtiquetaTesteira::TGeraEtiquetaTesteira(const TEtiqueta& etq) : etiqueta(etq)
{
    // A blank name falls back to "data_base". The third job of the process on that connection
    // would register itself as "data_base#etiqueta3".
    dataBaseNameThread = etq.dataBaseName.trimmed().isEmpty() ? QStringLiteral("data_base") : etq.dataBaseName.trimmed();
    // Same server, database and login as the named connection; read here, on the GUI thread.
    const std::shared_ptr<db::Connection> origem = db::registry::get(dataBaseNameThread);
    params_ = origem->params();
    params_.password = QString::fromUtf8(PQpass(origem->handle()));
    params_.applicationName = QStringLiteral("desossa-etiqueta");
    // The company is captured now and applied to the job's own session in executar, because a new
    // connection does not inherit the session state of the original one.
    empresa_ = CodigoEmpresa();
    nomeConexao_ = dataBaseNameThread + QStringLiteral("#etiqueta") + QString::number(++serialConexao());
}

// The thread deletes itself after it finishes, so the caller must not delete the returned pointer
// or rely on it later. The counter is raised and the signal connected before start, so even a very
// short job is counted and its end is seen.
TGeraEtiquetaTesteira* TGeraEtiquetaTesteira::CriarEtq(const TEtiqueta& etq)
{
    auto* t = new TGeraEtiquetaTesteira(etq);
    ++trabalhosAtivos();
    // With qApp as the context object the lambda runs in the application's thread through its
    // event loop, not in the finishing thread. The count therefore drops only when events are
    // processed there.
    connect(t, &QThread::finished, qApp, [t] {
        --trabalhosAtivos();
        t->deleteLater();
    });
    t->start();
    return t;
}

void TGeraEtiquetaTesteira::aguardarTodas()
{
    // The loop must process events while it waits: the lambda that lowers the counter is itself a
    // queued event, and a plain blocking wait in the application's thread would never let it run.
    while (trabalhosAtivos() > 0)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void TGeraEtiquetaTesteira::mostrarMensagem()
{
    mensagemPadrao(mensagemSincronizada.trimmed(), tamanhoFonteMsg, disparaSomErro);
}

// Text, font size and sound flag travel to mostrarMensagem through members, so a new message
// overwrites the previous one.
void TGeraEtiquetaTesteira::mensagem(const QString& texto, int tamanhoFonte)
{
    mensagemSincronizada = texto;
    tamanhoFonteMsg = tamanhoFonte;
    disparaSomErro = true;
    mostrarMensagem();
}

// Keeps the inverted result of the function it wraps: true means that a problem was shown or the
// file is missing, not that the file was sent.
bool TGeraEtiquetaTesteira::enviarArquivoPorta(const QString& arquivo, const QString& porta)
{
    return labels::enviarArquivoPorta(arquivo, porta, [this](const QString& texto) { mensagem(texto, 20); });
}

void TGeraEtiquetaTesteira::run()
{
    // Taken before connecting, so a job waiting its turn holds no database connection of its own.
    // Being declared first, it is released last, after the connection has been dropped.
    QMutexLocker trava(&travaEtiquetas());
    try {
        // The password is kept only until the job's connection is made.
        const auto esquecerSenha = qScopeGuard([this] {
            params_.password.fill(QLatin1Char('\0'));
            params_.password.clear();
        });
        conn_ = db::Connection::open(params_);
        // Needed before executar, because SetarDataUtilizacaoLayout receives the connection's name
        // and not the connection itself.
        db::registry::set(nomeConexao_, conn_);
        executar();
    } catch (const LayoutInexistente&) {
        // The operator has been told; a second copy stays recorded.
    } catch (const std::exception& e) {
        // Not silent: a job that fails outside the label's own checks still tells the operator.
        mensagem(exceptionText(e), 20);
    } catch (...) {
        // Nothing may leave the thread's body: it would end the process.
        mensagem(QStringLiteral("Erro desconhecido."), 20);
    }
    // Reached on every path, since the handlers above swallow all exceptions. Both the registry's
    // reference and the thread's own must go for the connection to be released.
    db::registry::remove(nomeConexao_);
    conn_.reset();
}

void TGeraEtiquetaTesteira::executar()
{
    // Comes before every other statement: the resolution lookup and the EMPRESA_CONECTADA
    // parameter read the company back with get_empresa() from this same session.
    db::Query empresa(conn_, QStringLiteral("SELECT korvo_pkg_korvo.set_empresa(:empresa)"));
    empresa.bind(QStringLiteral("empresa"), empresa_);
    empresa.open();

    // The number is stored in the label itself because the parameters, the print file's name and
    // the second-copy update all read it from there. With imprimeTesteira off, producing this
    // number is all the job does.
    if (etiqueta.numeroCaixa.isEmpty())
        etiqueta.numeroCaixa = gerarNumeroCaixa();
    if (!etiqueta.imprimeTesteira)
        return;
    auto marcarSegundaVia = [&](int valor) {
        db::Query u(conn_, QStringLiteral("UPDATE korvo_pcp.lote_entrada SET segunda_via = :segunda_via\n"
                                          " WHERE numero_caixa = :numero_caixa"));
        u.bind(QStringLiteral("segunda_via"), valor);
        u.bind(QStringLiteral("numero_caixa"), etiqueta.numeroCaixa);
        u.exec();
    };
    // A second copy was recorded (and the box marked) by the user who approved it, before the job.
    bool impresso = false;
    // This inner handler exists so that a failed print still reaches the reset of the second-copy
    // mark below. Only LayoutInexistente passes through, which skips that reset.
    try {
        impresso = imprimirLayout();
    } catch (const LayoutInexistente&) {
        throw;
    } catch (const std::exception& e) {
        // A database error while printing (a parameter's value, the layout's use date): not printed.
        mensagem(exceptionText(e), 20);
    } catch (...) {
        mensagem(QStringLiteral("Erro desconhecido."), 20);
    }
    // Takes back the mark set before the job, so that a box whose copy did not come out is not
    // left recorded as having one.
    if (!impresso && etiqueta.seta2ViaImpressa)
        marcarSegundaVia(0);
}

// Any failure outside the factory code lookup yields an empty string without a message, and the
// job goes on with an empty number.
QString TGeraEtiquetaTesteira::gerarNumeroCaixa()
{
    try {
        const db::Value linha(etiqueta.idLinhaProducao);
        try {
            etiqueta.codigoFabricaCodBar =
                valorUnico(conn_, QStringLiteral("SELECT codigo_fabrica FROM korvo_pcp.linha_producao\n"
                                                 " WHERE id_linha_producao = :id_linha_producao"),
                           QStringLiteral("id_linha_producao"), linha)
                    .asString();
        } catch (const db::DbError&) {
            // The factory code is optional: an empty or non-numeric code converts to 0 further
            // down, so the suffix, if it is printed at all, reads "000".
            etiqueta.codigoFabricaCodBar.clear();
        }
        const db::Value empresa =
            valorUnico(conn_, QStringLiteral("SELECT codigo_empresa FROM korvo_pcp.linha_producao\n"
                                             " WHERE id_linha_producao = :id_linha_producao"),
                       QStringLiteral("id_linha_producao"), linha);
        // The number format belongs to the company of the production line, which may differ from
        // the company set in the session.
        db::Query p(conn_, QStringLiteral("SELECT p.*, e.sif FROM korvo_pcp.parametro_numero_etiqueta p\n"
                                          "  JOIN korvo_fis.empresa e ON e.codigo_empresa = p.codigo_empresa\n"
                                          " WHERE p.codigo_empresa = :codigo_empresa"));
        p.bind(QStringLiteral("codigo_empresa"), empresa);
        p.open();
        // Each call uses up a sequence value, and PostgreSQL does not give it back, so gaps appear
        // when a label is not printed afterwards.
        const db::Value sequencial =
            valorUnico(conn_, QStringLiteral("SELECT nextval('korvo_pcp.sq_numero_caixa') SEQUENCIAL"), QString(), {});
        // Without a parameter row the format stays empty and the suffix off, which gives the plain
        // eight-digit number.
        const QString formato = p.eof() ? QString() : p.field(QStringLiteral("FORMATO_NUMERO_CAIXA")).asString();
        const bool imprimeEmpresa = !p.eof() && p.field(QStringLiteral("IMPRIME_EMPRESA")).asInteger() == 1;
        return formatarNumeroCaixa(sequencial.asFloat(), formato, imprimeEmpresa,
                                   etiqueta.codigoFabricaCodBar.trimmed().toDouble());
    } catch (const std::exception&) {
        return QString();
    }
}

// Looks up one statement parameter by name, ignoring case, and returns its type and current value.
// The flag modelo is true for template layouts, which know a few more names and treat some values
// differently: DATA_VALIDADE keeps its time there, while field layouts get the date alone. A name
// outside the table gives nullopt, and each caller decides what that means.
std::optional<TParametrosEtiqueta> TGeraEtiquetaTesteira::parametro(const QString& nome, bool modelo)
{
    const TEtiqueta& e = etiqueta;
    auto empresaLinha = [&]() -> db::Value {
        if (e.idLinhaProducao == 0)
            return e.codigoEmpresa;
        const db::Value v = valorUnico(conn_, QStringLiteral("SELECT codigo_empresa FROM korvo_pcp.linha_producao\n"
                                                             " WHERE id_linha_producao = :id_linha_producao"),
                                       QStringLiteral("id_linha_producao"), e.idLinhaProducao);
        return v.isNull() && !modelo ? e.codigoEmpresa : v;
    };
    struct Parametro {
        const char* nome;
        TipoDados tipo;
        // True for names offered to template layouts alone; for a field layout they count as
        // unknown.
        bool soModelo;
        // A function rather than a value, so that the entries needing a query run it only when
        // their name is the one asked for. The lambdas capture locals by reference and must not
        // outlive this call.
        std::function<db::Value()> valor;
    };
    using T = TipoDados;
    // Every parameter a layout's statement may declare: type and value.
    const Parametro tabela[] = {
        {"ID_LOTE_ENTRADA", T::Real, false, [&] { return e.idLoteEntrada; }},
        {"NUMERO_CAIXA", T::Texto, false, [&] { return db::Value(e.numeroCaixa); }},
        {"ID_IDIOMA", T::Real, false, [&] { return e.idIdioma; }},
        {"MAQUINA", T::Texto, false,
         [&] {
             return valorUnico(conn_, QStringLiteral("SELECT id_parametro_balanca FROM korvo_pcp.parametro_balanca\n"
                                                     " WHERE upper(estacao) = upper(:estacao)"),
                               QStringLiteral("estacao"), NomeEstacao());
         }},
        {"DATA_IMPRESSA", T::DataHora, false, [&] { return db::Value(e.dataImpressa); }},
        {"DATA_PRODUCAO", T::DataHora, false, [&] { return db::Value(e.dataProducao); }},
        {"DATA", T::DataHora, true, [&] { return db::Value(e.dataProducao); }},
        {"PESO", T::Real, false, [&] { return db::Value(e.pesoLiquido); }},
        {"NUMERO_LOTE", T::Real, false, [&] { return db::Value(e.numeroLote); }},
        {"DATA_VALIDADE", T::DataHora, false,
         [&] { return modelo ? db::Value(e.dataValidade) : db::Value(e.dataValidade.date()); }},
        {"QUANTIDADE", T::Real, false, [&] { return db::Value(e.qtdPC); }},
        {"CODIGO_PRODUTO", T::Texto, false, [&] { return db::Value(e.codigoProduto); }},
        {"TARA_CAIXA", T::Real, false, [&] { return db::Value(e.taraCaixa); }},
        {"TARA_EMBALAGEM", T::Real, false, [&] { return db::Value(e.taraEmbalagem); }},
        {"PESO_BRUTO", T::Real, false, [&] { return db::Value(e.pesoBruto); }},
        {"PESO_LIQUIDO", T::Real, false, [&] { return db::Value(e.pesoLiquido); }},
        {"SEQUENCIAL_PRODUTO", T::Real, false, [&] { return db::Value(e.sequencialProduto); }},
        {"CODIGO_EMPRESA", T::Real, false, empresaLinha},
        {"EMPRESA", T::Real, false, empresaLinha},
        {"CLIENTE", T::Real, false, [&] { return e.codigoCliente; }},
        {"CODIGO_FABRICA", T::Texto, false, [&] { return db::Value(e.codigoFabricaCodBar); }},
        {"PRODUTO_SIMILAR", T::Texto, false, [&] { return e.codigoProdutoSimilar; }},
        {"SEQUENCIAL_PRODUTO_SIMILAR", T::Real, false, [&] { return e.sequencialProdutoSimilar; }},
        {"ID_CARCACA_PESAGEM", T::Real, false, [&] { return e.idCarcacaPesagem; }},
        {"CRACHA", T::Texto, false, [&] { return db::Value(e.cracha); }},
        {"DATA_ABATE", T::DataHora, false, [&] { return e.dataAbate; }},
        {"EMPRESA_CONECTADA", T::Real, false,
         [&] { return valorUnico(conn_, QStringLiteral("SELECT korvo_pkg_korvo.get_empresa()"), QString(), {}); }},
        {"ID_PALLET", T::Real, false, [&] { return e.idPallet; }},
        {"ID_GANCHEIRA", T::Real, false, [&] { return e.idGancheira; }},
        {"BANDA", T::Inteiro, false, [&] { return db::Value(e.banda); }},
        {"RASTREABILIDADE", T::Texto, true, [&] { return db::Value(e.rastreabilidade); }},
        {"ID_TABELA_PCP", T::Real, true, [&] { return e.idTabelaPcp; }},
        {"ID_ITEM_TABELA_PCP", T::Real, true, [&] { return e.idItemTabelaPcp; }},
    };
    // The record carries the name as the statement spells it, not as the table does, so it can be
    // used directly for binding.
    for (const Parametro& p : tabela)
        if (nome.compare(QLatin1String(p.nome), Qt::CaseInsensitive) == 0 && (modelo || !p.soModelo))
            return TParametrosEtiqueta{nome, p.valor(), p.tipo};
    return std::nullopt;
}

QString TGeraEtiquetaTesteira::criarArquivoImpressao(QFile& arquivo) const
{
    const QString pasta = pastaPrivada(setting(QStringLiteral("label_dir"), pastaExecucao()).toString());
    // A label number is data: it names a file of the folder, never a path.
    QString numero = etiqueta.numeroCaixa;
    // Number "12/34" gives the file name "etiqueta_12_34"; left in place, the slash would point
    // into a subfolder.
    numero.replace(QLatin1Char('/'), QLatin1Char('_'));
    const QString base = QDir(pasta).filePath(QStringLiteral("etiqueta_") + numero);
    QString nome = base;
    // The plain name is tried first, then up to eleven names with a time stamp appended. When the
    // twelfth creation fails too, the exception ends the print.
    for (int tentativa = 0; !criarArquivoNovo(arquivo, nome); ++tentativa) {
        if (tentativa == 11)
            throw ErroEtiqueta(QStringLiteral("Operation aborted"));
        nome = base + QDateTime::currentDateTime().toString(QStringLiteral("ddMMyy_HH_mm_ss"));
    }
    return nome;
}

// Reads the layout, chooses the print path by novo_layout and returns whether the label went out.
// A missing layout ends the whole job through LayoutInexistente; problems of the template path are
// shown here and count as not printed.
bool TGeraEtiquetaTesteira::imprimirLayout()
{
    db::Query l(conn_, QStringLiteral(
        "SELECT id_layout_exp, descricao, prefixo, extensao, tipo, id_idioma, sql, ativo,\n"
        "       coalesce(novo_layout, 0) novo_layout\n"
        "  FROM korvo_ven.layout_exp WHERE id_layout_exp = :id_layout_exp"));
    l.bind(QStringLiteral("id_layout_exp"), etiqueta.idLayoutImpressao);
    l.open();
    const QString id = textoNumero(etiqueta.idLayoutImpressao);
    if (l.eof()) {
        mensagem(tr("Verifique a existência do Layout Informado(%1)!").arg(id), 20);
        throw LayoutInexistente{};
    }
    const QString sql = l.field(QStringLiteral("SQL")).asString();
    bool impresso = false;
    if (l.field(QStringLiteral("NOVO_LAYOUT")).asInteger() == 1) {
        // Names that parametro does not know are left out of the list without a message here;
        // ImprimirEtiquetaZPL then raises the error that names the parameter.
        TParametrosEtiquetaList lista;
        for (const QString& nome : db::Query(conn_, sql).paramNames())
            if (const auto p = parametro(nome, true))
                lista.Add(*p);
        try {
            // The two empty strings select the layout's own statement and the workstation's
            // resolution. The last two arguments denote the same connection, once as an object and
            // once by its registered name.
            impresso = ImprimirEtiquetaZPL(lista, etiqueta.portaImpressora, QString(), QString(),
                                           etiqueta.idLayoutImpressao, conn_, nomeConexao_);
        } catch (const std::exception& e) {
            mensagem(exceptionText(e), 20);
        }
    } else {
        impresso = imprimirCampos(l.field(QStringLiteral("DESCRICAO")), sql,
                                  l.field(QStringLiteral("ATIVO")).asInteger() != 0);
    }
    etiquetaImpressa = impresso;
    Impressaodll = false;
    return impresso;
}

bool TGeraEtiquetaTesteira::imprimirCampos(const db::Value& descricao, const QString& sql, bool ativo)
{
    const QString id = textoNumero(etiqueta.idLayoutImpressao);
    QFile arquivo;
    QString nomeArquivo;
    // The print file exists only during the job, however the job ends.
    const auto remover = qScopeGuard([&] {
        arquivo.close();
        if (!nomeArquivo.isEmpty())
            QFile::remove(nomeArquivo);
    });
    bool gravado = false;
    bool impresso = false;
    try {
        nomeArquivo = criarArquivoImpressao(arquivo);
        if (!ativo) {
            mensagem(tr("O Layout Informado(%1) encontra-se inativo! Por favor, verifique!").arg(id), 20);
            // Leads to the handler below, so the operator sees the general print error after the
            // message about the inactive layout.
            throw ErroEtiqueta(QStringLiteral("Operation aborted"));
        }
        QStringList declarados;
        QVector<db::Value> valores;
        const EtiquetaCampos e =
            gerarEtiquetaCampos(conn_, VarianteCampo::Gerador, etiqueta.idLayoutImpressao, sql, [&](db::Query& q) {
                // Both lists start afresh on each call, so they describe only the latest binding;
                // the message for a label without data prints them side by side.
                declarados.clear();
                valores.clear();
                for (const QString& nome : q.paramNames()) {
                    const auto p = parametro(nome, false);
                    if (!p)
                        continue; // left unbound: the statement cannot be opened
                    const db::Value v = valorTipado(*p);
                    q.bind(nome, v);
                    declarados << nome;
                    valores << v;
                }
            });
        // No data rows means nothing to print. The message lists each bound parameter as "NAME =
        // value" so that the operator can see what the search was made with.
        if (e.quantidadeLinhasDados == 0) {
            QString lista;
            for (int i = 0; i < declarados.size(); ++i)
                lista += declarados[i] + QStringLiteral(" = ") + valores[i].asString() + QLatin1Char('\r');
            mensagem(
                tr("Etiqueta não impressa, faça a pesagem novamente.Layout (%1) ! Parametros: %2Total parametros: %3")
                    .arg(id, lista, QString::number(declarados.size())),
                20);
        } else if (e.unicode) {
            // Unicode text skips the print file, whose lines are written in ISO-8859-1 and would
            // lose other characters. An ErroEtiqueta from sending is shown with its own text,
            // without the general print error.
            Impressaodll = true;
            try {
                EnviarImpressora(e.texto, etiqueta.portaImpressora);
                impresso = true;
            } catch (const ErroEtiqueta& erro) {
                mensagem(erro.texto(), 20);
            }
        } else {
            for (const QString& linha : e.linhas) {
                const QByteArray bytes = codificar(linha + QStringLiteral("\r\n"), Codificacao::Latin1);
                // A short write counts as a failure, because a truncated label must not reach the
                // printer.
                if (arquivo.write(bytes) != bytes.size())
                    throw ErroEtiqueta(arquivo.errorString());
            }
            // Writes are buffered, so a full disk may show up only here. The file counts as
            // written after the flush has succeeded and it has been closed for the reader that
            // follows.
            if (!arquivo.flush())
                throw ErroEtiqueta(arquivo.errorString());
            arquivo.close();
            gravado = true;
        }
    } catch (const std::exception& ex) {
        mensagem(tr("Erro ao Imprimir Etiqueta. Verifique Lay-Out de Impressão !\r%1 - %2!\r\r%3")
                     .arg(id, descricao.asString(), exceptionText(ex)),
                 9);
    }
    // Runs whether or not a label came out, as failures inside the block above have already been
    // turned into messages. A layout id of 0 has no use date to set.
    if (etiqueta.idLayoutImpressao != 0)
        SetarDataUtilizacaoLayout(nomeConexao_, etiqueta.idLayoutImpressao);
    // Sending waits until the file is complete and closed. The result is negated because true
    // means a problem, and the file is removed only when this method returns.
    if (gravado)
        impresso = !enviarArquivoPorta(nomeArquivo, etiqueta.portaImpressora);
    return impresso;
}

} // namespace desossa::labels
