/*
 * Works out the tares taken off a gross weight and what the station shows for them: trolley, hook
 * rack, balance beam and industrial container with its rods. The routines change the caller's
 * EstadoEstacao and ControlesTara in place and, for the most part, return a TelaTara whose filled
 * members are the displays to refresh. For a product, paineisTara first picks the panel and the
 * container, then tarasDoProduto fills the tares that the panel allows. Totals come from
 * taraTotal, which reads the container part from EstadoEstacao and the rest from ControlesTara, so
 * setTaraRecipiente has to run after a container or rod change. Handlers chain their partial
 * results with juntar.
 */
#include "station/selecao/Taras.h"

#include "db/DbError.h"
#include "db/Query.h"
#include "frame/FormatFloat.h"
#include "station/estacao/Milesimos.h"

#include <QCoreApplication>

namespace desossa::station {

// An unset member of the later result means "not changed", so it leaves the earlier value
// standing. Merging can therefore replace a display but cannot clear one.
void TelaTara::juntar(const TelaTara& depois)
{
    // A refusal sticks: a later accepted step does not turn it back into an acceptance.
    if (!depois.decisao.aceita)
        decisao.aceita = false;
    if (depois.decisao.som != Decisao::Som::Nenhum)
        decisao.som = depois.decisao.som;
    // Messages are added up, not replaced, so the operator gets those of every merged step in the
    // order the steps ran.
    decisao.avisos.insert(decisao.avisos.end(), depois.decisao.avisos.begin(), depois.decisao.avisos.end());
    if (depois.decisao.limpar != Campo::Nenhum)
        decisao.limpar = depois.decisao.limpar;
    if (depois.decisao.focar != Campo::Nenhum)
        decisao.focar = depois.decisao.focar;
    if (depois.tara)
        tara = depois.tara;
    if (depois.liquido)
        liquido = depois.liquido;
    if (depois.peso)
        peso = depois.peso;
    if (depois.pesoRecipiente)
        pesoRecipiente = depois.pesoRecipiente;
    if (depois.taraVaras)
        taraVaras = depois.taraVaras;
    if (depois.totalRecipiente)
        totalRecipiente = depois.totalRecipiente;
    if (depois.foco != FocoTara::Nenhum)
        foco = depois.foco;
}

namespace taras {

// The order decides which container a product starts with, because habilitaPaineisTara takes the
// first row. It reads ID_RECIPIENTE_INDUSTRIAL and PESO from that row by name.
const char* const sqlRecipienteIndustrial = R"(
SELECT CODIGO, DESCRICAO, PESO, ID_RECIPIENTE_INDUSTRIAL
  FROM KORVO_PCP.RECIPIENTE_INDUSTRIAL
 ORDER BY CODIGO)";

namespace {

// A trolley or hook-rack tare as its field holds it (one decimal, half away from zero): the
// value that comes off the weight is the one recorded.
double noCampo(double kg)
{
    // Goes through whole thousandths before rounding to tenths: 3.25 becomes 3250, then 32.5
    // rounds to 33 tenths, and 3300 thousandths give 3.3.
    const qint64 decimos = std::llround(static_cast<double>(emMilesimos(kg)) / 100.0);
    return deMilesimos(decimos * 100);
}

QString kg(qint64 milesimos)
{
    return FormatFloat(QStringLiteral("0.000"), deMilesimos(milesimos));
}

// The message window alone (it sounds by itself).
Decisao mensagem(const QString& texto, int fonte)
{
    Decisao d = Decisao::recusa(texto, fonte);
    // Clearing the sound here also keeps juntar from overwriting the sound of an earlier step.
    d.som = Decisao::Som::Nenhum;
    return d;
}

// A notice without refusal: only the message list is filled, so merging it leaves the decision,
// the displays and the focus of the other result alone.
TelaTara informacao(const QString& texto)
{
    TelaTara tela;
    tela.decisao.avisos.push_back({Aviso::Janela::Informacao, texto, 0, false});
    return tela;
}

// A typed tare below zero is refused: the message, its sound, the field keeps its value and
// gets the focus again.
bool recusarNegativa(EstadoEstacao& estado, double valor, const QString& texto, Campo campo, TelaTara& tela)
{
    // Zero is a valid tare and passes. On that path tela and v_erro stay untouched, so the caller
    // goes on to fill the displays.
    if (valor >= 0)
        return false;
    tela.decisao = Decisao::recusa(texto, 20);
    // The typed value has to survive the refusal, so no field is named for clearing, whatever
    // recusa chose.
    tela.decisao.limpar = Campo::Nenhum;
    tela.decisao.focar = campo;
    estado.v_erro = true;
    return true;
}

// Tare refresh of the handlers that reset the panel: both displays show the negative tare.
TelaTara telaZerada(const EstadoEstacao& estado, const ControlesTara& controles)
{
    // The gross weight plays no part here. Callers that know it must set the net display
    // afterwards, as tarasDoProduto does, or it stays at the negative tare.
    TelaTara tela;
    tela.tara = textoTara(estado, controles);
    tela.liquido = tela.tara;
    return tela;
}

struct TarasProduto {
    double gancheira = 0;
    double balancim = 0;
};

// An unknown product gives zero for both tares, the same as a product with none registered. The
// caller then moves on to its next source.
TarasProduto tarasGancheiraProduto(const QString& codigoProduto)
{
    db::Query q(QStringLiteral("SELECT TARA_GANCHEIRA, TARA_BALANCIM FROM KORVO_VEN.PRODUTO "
                               "WHERE CODIGO_PRODUTO = :CODIGO_PRODUTO"));
    q.bind(QStringLiteral("CODIGO_PRODUTO"), codigoProduto.trimmed());
    q.open();
    if (q.eof())
        return {};
    return {q.field(QStringLiteral("TARA_GANCHEIRA")).asFloat(),
            q.field(QStringLiteral("TARA_BALANCIM")).asFloat()};
}

} // namespace

qint64 taraTotal(const EstadoEstacao& estado, const ControlesTara& controles)
{
    // Each part is rounded to whole thousandths before adding, so the sum has no binary fraction
    // error. With trolley 3.3, hook rack 2.5, no container and beam 0.5 it is 3300 + 2500 + 0 +
    // 500 = 6300, shown by textoTara as -6.300.
    return emMilesimos(controles.carretilha) + emMilesimos(controles.gancheira) +
           emMilesimos(estado.vTaraTotalRecipiente) + emMilesimos(controles.balancim);
}

QString textoTara(const EstadoEstacao& estado, const ControlesTara& controles)
{
    return QLatin1Char('-') + kg(taraTotal(estado, controles));
}

QString textoLiquido(const EstadoEstacao& estado, const ControlesTara& controles, double bruto,
                     const QString& formato)
{
    // The subtraction is done in thousandths too, so the net agrees with the displayed tare: gross
    // 50 and total tare 6300 give 43700, or 43.700. The result is not cut off at zero, so a gross
    // below the tare shows as a negative net.
    return FormatFloat(formato, deMilesimos(emMilesimos(bruto) - taraTotal(estado, controles)));
}

TelaTara iniciarTaras(EstadoEstacao& estado, const DadosEstacao& dados, ControlesTara& controles)
{
    // These are starting values. carregarTarasFixas must run after them, since it overwrites them
    // when the company has fixed tares and otherwise leaves them standing.
    if (!controles.painelRecipiente)
        controles.carretilha = 3.3;
    controles.gancheira = 0;
    estado.tara_carretilha_produto = controles.carretilha;
    estado.tara_gancheira_produto = controles.gancheira;
    carregarTarasFixas(estado, dados, controles);
    return telaZerada(estado, controles);
}

void carregarTarasFixas(EstadoEstacao& estado, const DadosEstacao& dados, ControlesTara& controles)
{
    // With the container panel the trolley and hook rack do not count for the product. The return
    // leaves tara_fixa, the fields and their enabled state as they were.
    if (controles.painelRecipiente) {
        estado.tara_carretilha_produto = 0;
        estado.tara_gancheira_produto = 0;
        return;
    }
    // Cleared before the query because a company without a parameter row sets it nowhere below.
    estado.tara_fixa = false;
    db::Query q(
        QStringLiteral("SELECT TARA_FIXA_DESOSSA, TARA_CARRETILHA, TARA_GANCHEIRA FROM KORVO_PCP.PARAMETROS "
                       "WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"));
    q.bind(QStringLiteral("CODIGO_EMPRESA"), dados.codigoEmpresa);
    q.open();
    if (!q.eof()) {
        const bool fixa = q.field(QStringLiteral("TARA_FIXA_DESOSSA")).asInteger() == 1;
        // Without fixed tares the stored columns are ignored and the fields keep what they hold,
        // but they become editable.
        if (fixa) {
            controles.carretilha = noCampo(q.field(QStringLiteral("TARA_CARRETILHA")).asFloat());
            controles.gancheira = noCampo(q.field(QStringLiteral("TARA_GANCHEIRA")).asFloat());
        }
        estado.tara_fixa = fixa;
        controles.carretilhaHabilitada = !fixa;
        controles.gancheiraHabilitada = !fixa;
    } else {
        controles.carretilhaHabilitada = true;
        controles.gancheiraHabilitada = true;
    }
    // Copied last, so that the state records the values after a fixed tare has replaced them.
    estado.tara_carretilha_produto = controles.carretilha;
    estado.tara_gancheira_produto = controles.gancheira;
}

double buscarParametroPCP(const DadosEstacao& dados, const QString& coluna)
{
    // The column goes into the statement text: only the tare columns are accepted.
    const QString nome = coluna.trimmed().toUpper();
    // A column name cannot be bound as a parameter the way the company code is, so this comparison
    // has to stay ahead of the arg call. Another tare column must be added here before it can be
    // read.
    if (nome != QLatin1String("TARA_CARRETILHA") && nome != QLatin1String("TARA_GANCHEIRA"))
        return 0;
    try {
        db::Query q(
            QStringLiteral("SELECT %1 FROM KORVO_PCP.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA")
                .arg(nome));
        q.bind(QStringLiteral("CODIGO_EMPRESA"), dados.codigoEmpresa);
        q.open();
        // Callers put the result straight into the tare field, so a 0 from here means that nothing
        // is taken off for that tare.
        return q.eof() ? 0 : q.field(0).asFloat();
    } catch (const db::DbError&) {
        return 0;
    }
}

void habilitaPaineisTara(EstadoEstacao& estado, ControlesTara& controles, const QString& codigoProduto)
{
    db::Query q(QStringLiteral("SELECT UTILIZA_RECIPIENTE_INDUSTRIAL, TARA_VARA FROM KORVO_VEN.PRODUTO "
                               "WHERE CODIGO_PRODUTO = :CODIGO_PRODUTO"));
    q.bind(QStringLiteral("CODIGO_PRODUTO"), codigoProduto.trimmed());
    q.open();
    const bool usaRecipiente =
        !q.eof() && q.field(QStringLiteral("UTILIZA_RECIPIENTE_INDUSTRIAL")).asInteger() == 1;
    // A product that is not found counts as one without containers. The rod tare is zeroed along
    // with the panel so that none is left over from the previous product.
    if (!usaRecipiente || estado.forma == FormaEntrada::Leitor) {
        controles.painelRecipiente = false;
        estado.vtaraVara = 0;
        return;
    }
    controles.painelRecipiente = true;
    // The list is reopened: it stands on its first container.
    db::Query recipientes(QString::fromUtf8(sqlRecipienteIndustrial));
    recipientes.open();
    controles.recipientesAbertos = true;
    // An empty container list leaves a null key and weight 0, so only the rods can add to the
    // container tare.
    controles.recipiente =
        recipientes.eof() ? db::Value() : recipientes.field(QStringLiteral("ID_RECIPIENTE_INDUSTRIAL"));
    controles.pesoRecipiente = recipientes.eof() ? 0 : recipientes.field(QStringLiteral("PESO")).asFloat();
    // Tare of a single rod; setTaraRecipiente multiplies it by the number of rods.
    estado.vtaraVara = q.field(QStringLiteral("TARA_VARA")).asFloat();
}

void sugerirRecipiente(const ContextoLista& contexto, ControlesTara& controles, const QString& codigoProduto)
{
    if (!controles.painelRecipiente)
        return;
    // The container is joined with LEFT JOIN so that a latest weighing without one still comes
    // back, with a null key. An inner join would drop that row and suggest the container of an
    // older weighing instead.
    db::Query q(QStringLiteral(R"(
SELECT PD.ID_RECIPIENTE_INDUSTRIAL, PD.QTDE_VARA, RI.PESO
  FROM KORVO_PEC.PESAGEM_DESOSSA PD
  JOIN KORVO_PCP.ORDEM_PRODUCAO OP ON OP.ID_ORDEM_PRODUCAO = PD.ID_ORDEM_PRODUCAO
  JOIN KORVO_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = OP.ID_TABELA_PCP
  JOIN KORVO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = PD.SEQUENCIAL_PRODUTO
  LEFT JOIN KORVO_PCP.RECIPIENTE_INDUSTRIAL RI ON RI.ID_RECIPIENTE_INDUSTRIAL = PD.ID_RECIPIENTE_INDUSTRIAL
 WHERE T.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO
   AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO
   AND PD.DATA_MOVIMENTO >= current_date
 ORDER BY PD.ID_PESAGEM_DESOSSA DESC
 LIMIT 1)"));
    q.bind(QStringLiteral("ID_LINHA_PRODUCAO"), contexto.linha.campo(QStringLiteral("ID_LINHA_PRODUCAO")));
    q.bind(QStringLiteral("CODIGO_PRODUTO"), codigoProduto.trimmed());
    q.open();
    // Without a usable suggestion the container chosen by habilitaPaineisTara and the current
    // number of rods stay.
    if (q.eof() || q.field(QStringLiteral("ID_RECIPIENTE_INDUSTRIAL")).isNull())
        return;
    controles.varas = static_cast<int>(q.field(QStringLiteral("QTDE_VARA")).asInteger());
    controles.recipiente = q.field(QStringLiteral("ID_RECIPIENTE_INDUSTRIAL"));
    controles.pesoRecipiente = q.field(QStringLiteral("PESO")).asFloat();
}

TelaTara setTaraRecipiente(EstadoEstacao& estado, ControlesTara& controles)
{
    qint64 recipiente = 0;
    qint64 varas = 0;
    // Both flags are needed: recipientesAbertos stays set once the list has been opened, even
    // after a later product switches back to the hook-rack panel.
    if (controles.recipientesAbertos && controles.painelRecipiente) {
        recipiente = emMilesimos(controles.pesoRecipiente);
        // The rod tare is rounded before multiplying. With a container of 12.5 and 4 rods of 0.35
        // this gives 12500 + 4 * 350 = 13900, so the total reads 13.900 and the tare display
        // -13.900.
        varas = controles.varas * emMilesimos(estado.vtaraVara);
        // The container replaces trolley and hook rack; keeping their tares would take them off
        // the weight as well.
        controles.carretilha = 0;
        controles.gancheira = 0;
    } else {
        controles.varas = 0;
    }
    estado.vTaraTotalVara = deMilesimos(varas);
    // This is the container part that taraTotal adds. On the hook-rack panel it becomes 0, which
    // removes the previous product's container from the total.
    estado.vTaraTotalRecipiente = deMilesimos(recipiente + varas);
    TelaTara tela;
    tela.pesoRecipiente = kg(recipiente);
    tela.taraVaras = kg(varas);
    tela.totalRecipiente = kg(recipiente + varas);
    // The hook-rack panel's tares stay in the tare display: the scale takes the net from it.
    tela.tara =
        controles.painelRecipiente ? QLatin1Char('-') + kg(recipiente + varas) : textoTara(estado, controles);
    return tela;
}

TelaTara paineisTara(EstadoEstacao& estado, const ContextoLista& contexto, ControlesTara& controles,
                     const QString& codigoProduto)
{
    // The order matters: the suggestion needs the panel already chosen and replaces the default
    // container, and the total must be computed from the final container and rods.
    habilitaPaineisTara(estado, controles, codigoProduto);
    sugerirRecipiente(contexto, controles, codigoProduto);
    return setTaraRecipiente(estado, controles);
}

TelaTara tarasDoProduto(EstadoEstacao& estado, const DadosEstacao& dados, ControlesTara& controles,
                        const Registro& produto, const QString& codigoProduto, double bruto)
{
    TelaTara tela;
    // The product's own tare comes first, then the company's when tares are fixed; with neither,
    // the field keeps its value. The container panel skips all of this, and only the totals below
    // are refreshed.
    if (!controles.painelRecipiente) {
        const double carretilha = produto.campo(QStringLiteral("TARA_CARRETILHA")).asFloat();
        if (carretilha > 0)
            controles.carretilha = noCampo(carretilha);
        else if (estado.tara_fixa)
            controles.carretilha = noCampo(buscarParametroPCP(dados, QStringLiteral("TARA_CARRETILHA")));
        // Kept because cbGancheiraClick uses it as the starting hook-rack tare when the box is
        // marked.
        estado.vTaraCarretilha = controles.carretilha;
        // Must be set before chkBalancimClick, which takes the beam tare from it.
        estado.vTaraBalancim = produto.campo(QStringLiteral("TARA_BALANCIM")).asFloat();
        tela.juntar(chkBalancimClick(estado, controles, codigoProduto));
        if (controles.gancheiraVisivel) {
            const double gancheira = produto.campo(QStringLiteral("TARA_GANCHEIRA")).asFloat();
            if (gancheira > 0)
                controles.gancheira = noCampo(gancheira);
            else if (estado.tara_fixa)
                controles.gancheira = noCampo(buscarParametroPCP(dados, QStringLiteral("TARA_GANCHEIRA")));
        }
    }
    // Computed after all tares are final; these values replace the displays that chkBalancimClick
    // left in tela, where the net was only the negative tare.
    tela.tara = textoTara(estado, controles);
    tela.liquido = textoLiquido(estado, controles, bruto);
    tela.peso = deMilesimos(emMilesimos(bruto) - taraTotal(estado, controles));
    estado.tara_carretilha_produto = controles.carretilha;
    estado.tara_gancheira_produto = controles.gancheira;
    return tela;
}

TelaTara NumEdit1Exit(EstadoEstacao& estado, const ControlesTara& controles, double bruto,
                      bool especieHabilitada)
{
    TelaTara tela;
    // The refusal returns before the displays are set, so they keep showing the last accepted
    // tare.
    if (recusarNegativa(estado, controles.carretilha,
                        QCoreApplication::translate("desossa::station::Taras",
                                                    "Valor da tara carretilha não pode ser menor que zero!"),
                        Campo::TaraCarretilha, tela))
        return tela;
    if (especieHabilitada)
        tela.foco = FocoTara::Produto;
    tela.tara = textoTara(estado, controles);
    tela.liquido = textoLiquido(estado, controles, bruto);
    return tela;
}

TelaTara edtTaraGancheiraExit(EstadoEstacao& estado, const ControlesTara& controles, double bruto)
{
    TelaTara tela;
    if (recusarNegativa(estado, controles.gancheira,
                        QCoreApplication::translate("desossa::station::Taras",
                                                    "Valor da tara gancheira não pode ser menor que zero!"),
                        Campo::TaraGancheira, tela))
        return tela;
    // With the container panel nothing is returned, so a caller that merges this result keeps the
    // displays it already had.
    if (!controles.painelRecipiente) {
        const qint64 liquido = emMilesimos(bruto) - taraTotal(estado, controles);
        tela.tara = textoTara(estado, controles);
        tela.liquido = FormatFloat(QStringLiteral("0000.000"), deMilesimos(liquido));
        tela.peso = deMilesimos(liquido);
    }
    return tela;
}

TelaTara cbGancheiraClick(EstadoEstacao& estado, ControlesTara& controles, bool leituraRastreada)
{
    TelaTara tela;
    if (leituraRastreada) {
        tela.decisao =
            mensagem(QCoreApplication::translate(
                         "desossa::station::Taras",
                         "Está iniciado a leitura de Etiquetas da Rastreabilidade!\nTermine esse processo "
                         "para poder alterar a gancheira!"),
                     25);
        // The box already holds its new state when the handler runs, so inverting it restores the
        // state before the click. The hook-rack tare and the piece count are not touched.
        controles.gancheiraMarcada = !controles.gancheiraMarcada;
    } else {
        const bool marcada = controles.gancheiraMarcada;
        controles.gancheiraVisivel = marcada;
        // Marking starts from the trolley tare; SpeedButton4Click then replaces it with the
        // product's or company's value, or with 0.
        controles.gancheira = marcada ? estado.vTaraCarretilha : 0;
        controles.pecasHabilitadas = marcada;
        if (!marcada)
            controles.pecasGancheira = 1;
    }
    tela.juntar(telaZerada(estado, controles));
    return tela;
}

TelaTara chkBalancimClick(EstadoEstacao& estado, ControlesTara& controles, const QString& codigoProduto)
{
    TelaTara tela;
    if (controles.balancimMarcado) {
        controles.balancimVisivel = true;
        if (codigoProduto.trimmed().isEmpty())
            tela.decisao = mensagem(
                QCoreApplication::translate("desossa::station::Taras", "É Necessário informar o produto!"),
                18);
        else if (estado.vTaraBalancim > 0)
            controles.balancim = estado.vTaraBalancim;
        else
            tela.decisao =
                mensagem(QCoreApplication::translate("desossa::station::Taras",
                                                     "Produto não possui tara balancim cadastrada!"),
                         18);
        // Unmarking here makes the next test true, so a refused click also zeroes and hides the
        // beam tare. That is why the second test is a separate if and not an else.
        if (!tela.decisao.aceita)
            controles.balancimMarcado = false;
    }
    if (!controles.balancimMarcado) {
        controles.balancim = 0;
        controles.balancimVisivel = false;
    }
    tela.juntar(telaZerada(estado, controles));
    return tela;
}

PecasGancheira SpinGancheiraChange(EstadoEstacao& estado, int novo, int lidas, int esperadas, bool checkBox2,
                                   const QString& tipoLeitor)
{
    PecasGancheira r;
    r.pecas = novo;
    r.esperadas = esperadas;
    // The hook rack cannot hold fewer pieces than the labels already read. With 5 read and 6
    // expected, a change to 4 is refused and the count returns to 6; a change to 5 is accepted and
    // completes the rack.
    if (novo < lidas) {
        const bool leitor =
            estado.forma == FormaEntrada::Leitor || estado.forma == FormaEntrada::LeitorBalanca;
        if (checkBox2 && leitor && tipoLeitor == QLatin1String("L"))
            estado.erroUSB = true;
        // One arg call fills both places, since QString::arg replaces every occurrence of the
        // lowest-numbered marker.
        r.decisao =
            mensagem(QCoreApplication::translate(
                         "desossa::station::Taras",
                         "Existem %1 Etiquetas da Rastreabilidade lidas!\nA quantidade mínima deve ser %1!")
                         .arg(lidas),
                     25);
        r.pecas = esperadas;
    } else {
        r.esperadas = novo;
    }
    // Compared with the count that finally stands, not with novo, so a refused change is judged by
    // the expected count.
    r.completa = lidas == r.pecas;
    return r;
}

TelaTara SpeedButton4Click(EstadoEstacao& estado, const DadosEstacao& dados, ControlesTara& controles,
                           const QString& codigoProduto, double bruto, bool leituraRastreada,
                           bool peloOperador)
{
    TelaTara tela;
    if (controles.gancheiraMarcada) {
        // cbGancheiraClick expects the box to hold its new state already, so it is switched before
        // the call in both branches.
        controles.gancheiraMarcada = false;
        tela.juntar(cbGancheiraClick(estado, controles, leituraRastreada));
    } else {
        if (!controles.painelRecipiente)
            tela.foco = FocoTara::PecasGancheira;
        controles.gancheiraVisivel = false;
        controles.gancheiraMarcada = true;
        tela.juntar(cbGancheiraClick(estado, controles, leituraRastreada));
        const TarasProduto produto = tarasGancheiraProduto(codigoProduto);
        // Runs after cbGancheiraClick because that call fills the field with the trolley tare. The
        // product's tare wins over the company's fixed one, which is used only when the operator
        // started the action.
        if (produto.gancheira > 0) {
            controles.gancheira = noCampo(produto.gancheira);
            tela.juntar(informacao(QCoreApplication::translate(
                "desossa::station::Taras",
                "A tara da Gancheira foi fixada nos parâmetros com o valor atual de acordo "
                "com o produto informado!")));
        } else if (estado.tara_fixa && peloOperador) {
            controles.gancheira = noCampo(buscarParametroPCP(dados, QStringLiteral("TARA_GANCHEIRA")));
            tela.juntar(informacao(QCoreApplication::translate(
                "desossa::station::Taras",
                "A tara da Gancheira foi fixada nos parâmetros com o valor atual!")));
        } else {
            controles.gancheira = 0;
        }
        controles.balancim = produto.balancim;
    }
    // The displays merged so far predate the final tares, so they are rebuilt here. The exit
    // handler then puts in the net from the gross weight, except on the container panel, where the
    // negative tare remains.
    tela.juntar(telaZerada(estado, controles));
    tela.juntar(edtTaraGancheiraExit(estado, controles, bruto));
    return tela;
}

// Changes no tare; it only decides where the operator continues. With fixed tares the operator
// gets a notice instead of the trolley field, while a start by the window itself still moves the
// focus there.
TelaTara SpeedButton2Click(const EstadoEstacao& estado, const ControlesTara& controles, bool peloOperador)
{
    TelaTara tela;
    if (controles.painelRecipiente)
        tela.foco = FocoTara::Recipiente;
    else if (estado.tara_fixa && peloOperador)
        tela = informacao(QCoreApplication::translate(
            "desossa::station::Taras", "A tara da Carretilha foi fixada nos parâmetros com o valor atual!"));
    else
        tela.foco = FocoTara::Carretilha;
    return tela;
}

} // namespace taras
} // namespace desossa::station
