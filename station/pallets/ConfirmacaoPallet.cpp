/*
 * Turns a weighing into recorded pieces for labels queued earlier in the station state, by two
 * routes: a Tendal pallet, whose labels share the weight in proportion, and a lot group, from
 * which labels are picked or merged to match each weight. Both work inside a TransacaoLaco,
 * validate the current label, record it through gravarPeca and close through terminar. The steps
 * communicate through shared state: v_erro stops the loops and turns the ending into a rollback,
 * while CodBarra, leitura_.etiqueta and id_lote_entrada name the current label and must be set
 * before it is validated. Weights are compared and summed as whole thousandths, so equality tests
 * are exact.
 */
#include "station/pallets/ConfirmacaoPallet.h"

#include "db/Connection.h"
#include "db/Query.h"
#include "frame/DbHelpers.h"
#include "station/confirmacao/ConfirmacaoGravacao.h"
#include "station/confirmacao/TransacaoLaco.h"
#include "station/leitura/LeituraSql.h"
#include "station/estacao/Milesimos.h"
#include "station/pallets/Pallet.h"
#include "station/selecao/Totais.h"

#include <optional>

namespace desossa::station {

namespace {

// part x total / inteiro in thousandths, rounded to the nearest thousandth, halves to even.
qint64 parteMeioParaPar(qint64 parte, qint64 total, qint64 inteiro)
{
    // A whole of zero or less gives a share of 0 instead of a division by zero; the pallet loop
    // does not record a share of 0.
    if (inteiro <= 0)
        return 0;
    // The product is taken in 128 bits because two 64-bit factors can exceed 64 bits before the
    // division brings the result back into range.
    const __int128 n = __int128(parte) * total;
    qint64 q = qint64(n / inteiro);
    // Doubling the remainder compares it with half the divisor without fractions. For 1 x 7 / 2, q
    // is 3 and r2 is 2, a tie on an odd q, so the result is 4; for 1 x 5 / 2 the tie falls on q =
    // 2, which stays.
    const __int128 r2 = (n % inteiro) * 2;
    if (r2 > inteiro || (r2 == inteiro && (q % 2) != 0))
        ++q;
    return q;
}

// Q_NovaLoteEntrada: the label made by a merge, by its id ("OP") or its reception item's.
Registro novaLoteEntrada(qint64 idNovo, const QString& tipo)
{
    // For a type other than OP the id belongs to the reception item, so the descending order with
    // LIMIT 1 settles on the highest entry lot id. The caller tests for a missing row with
    // vazio().
    db::Query q(QStringLiteral(R"(/*PRG #5107*/
SELECT LE.NUMERO_CAIXA, LE.ID_LOTE_ENTRADA
  FROM KORVO_PCP.LOTE_ENTRADA LE
 WHERE (CAST(:TIPO AS varchar) = 'OP' AND LE.ID_LOTE_ENTRADA = :ID_NOVO)
    OR (CAST(:TIPO AS varchar) <> 'OP' AND LE.ID_ITEM_RECEPCAO_PRODUTO = :ID_NOVO)
 ORDER BY LE.ID_LOTE_ENTRADA DESC LIMIT 1)"));
    q.bind(QStringLiteral("ID_NOVO"), idNovo);
    q.bind(QStringLiteral("TIPO"), tipo);
    q.open();
    return Registro::daLinhaAtual(q);
}

// The merge of the listed labels into a new one of the weighed weight and the remainder;
// the ids go as one bound array.
void mesclar(const QString& tipo, const QList<qint64>& ids, qint64 idNovo, qint64 pesoMilesimos)
{
    QStringList texto;
    for (qint64 id : ids)
        texto << QString::number(id);
    // idNovo must come from the sequence that fits the type: an entry lot id for OP, a reception
    // item id otherwise.
    db::Query q(tipo == QLatin1String("OP")
                    ? QStringLiteral("SELECT korvo_desossa.mesclar_lote_entrada(CAST(:IDS AS integer[]), :ID_NOVO, "
                                     ":NOVO_PESO)")
                    : QStringLiteral("SELECT korvo_desossa.mesclar_item_recepcao(CAST(:IDS AS integer[]), :ID_NOVO, "
                                     ":NOVO_PESO)"));
    // Builds a PostgreSQL array literal, so ids 12 and 15 travel as {12,15} and the statement
    // casts that text to integer[].
    q.bind(QStringLiteral("IDS"), QLatin1Char('{') + texto.join(QLatin1Char(',')) + QLatin1Char('}'));
    q.bind(QStringLiteral("ID_NOVO"), idNovo);
    q.bind(QStringLiteral("NOVO_PESO"), db::Value::numeric(QString::number(deMilesimos(pesoMilesimos), 'f', 3)));
    q.open();
}

} // namespace

// The arguments are kept as references, so they must outlive this object, and a control changed
// later is seen by the next confirmation.
ConfirmacaoPallet::ConfirmacaoPallet(EstadoEstacao& estado, const ContextoLista& lista, const DadosEstacao& dados,
                                     ControlesLeitura& leitura, AcoesLeitura& acoesLeitura,
                                     const ControlesConfirmacaoPallet& controles, AcoesConfirmacaoPallet& acoes)
    : estado_(estado), lista_(lista), dados_(dados), leitura_(leitura), acoesLeitura_(acoesLeitura), c_(controles),
      acoes_(acoes)
{
}

// Setting v_erro here is what makes a displayed refusal count: the loops stop on it and terminar
// passes it on as the transaction's outcome.
void ConfirmacaoPallet::mostrarRecusa(const QString& texto, int fonte, Campo foco)
{
    estado_.v_erro = true;
    Decisao d = Decisao::recusa(texto, fonte);
    d.focar = foco;
    acoesLeitura_.mostrar(d);
}

// The first negative tare found is the one reported. Focus is requested only for a field that is
// enabled; otherwise the refusal is shown without moving it.
bool ConfirmacaoPallet::tarasNegativas()
{
    if (c_.peca.taraGancheira < 0) {
        mostrarRecusa(tr("Valor da tara gancheira não pode ser menor que zero!"), 20,
                      c_.taraGancheiraHabilitada ? Campo::TaraGancheira : Campo::Nenhum);
        return true;
    }
    if (c_.peca.taraCarretilha < 0) {
        mostrarRecusa(tr("Valor da tara carretilha não pode ser menor que zero!"), 20,
                      c_.taraCarretilhaHabilitada ? Campo::TaraCarretilha : Campo::Nenhum);
        return true;
    }
    return false;
}

// The drawn id is kept, so a refusal text and the recording of the same label carry the same
// number. Both confirmation loops set idPesagem_ to null for each label; without that, two labels
// would share one weighing id.
double ConfirmacaoPallet::idPesagem() {
    if (idPesagem_.isNull())
        idPesagem_ = ProximoSequencial(QStringLiteral("KORVO_PEC.SQ_PESAGEM_DESOSSA"));
    return idPesagem_.asFloat();
}

// The answer is cached with the trimmed product code as its key, so a pallet of one product costs
// one query. A null result is remembered as 0 and is not queried again until the code changes.
db::Value ConfirmacaoPallet::sequencialProduto() {
    const QString produto = leitura_.produto.trimmed();
    if (!sequencial_ || sequencial_->first != produto) {
        const db::Value v = db::selectValue(
            QStringLiteral(
                "SELECT SEQUENCIAL_PRODUTO FROM KORVO_VEN.PRODUTO WHERE CODIGO_PRODUTO = :PRODUTO"),
            {{QStringLiteral("PRODUTO"), produto}});
        sequencial_.emplace(produto, v.isNull() ? db::Value(0) : v);
    }
    return sequencial_->second;
}

// Checks run before the write, in this order: tares, yield, destination rules. Each false return
// has v_erro set, so the caller only needs to leave its loop for the transaction to be undone;
// exceptions are left to the caller's try block.
bool ConfirmacaoPallet::gravarPeca(qint64 pesoMilesimos, ValidacaoEtiqueta& validacao) {
    acoes_.habilitarConfirma(c_.pesagemManual || c_.protocoloPrix);
    acoesLeitura_.pintar();
    if (tarasNegativas())
        return false;
    // AtualizaNumeroCarcaca: the recording numbers the piece; the yield refusal's log text
    // refreshes the number itself.
    // The piece of a plain weighing, with the current label and the look-ups it filled.
    confirmacao::ControlesPeca controles = c_.peca;
    controles.etiqueta = leitura_.etiqueta;
    controles.especie = leitura_.especie;
    controles.tipificacao = leitura_.tipificacao;
    controles.qualidade = leitura_.qualidade;
    confirmacao::Peca peca;
    peca.pesoMilesimos = pesoMilesimos;
    peca.sequencialProduto = sequencialProduto();
    gravacao::ValoresPeca valores = confirmacao::valoresPeca(estado_, lista_, dados_, controles, peca);
    // An id of 0 means that no entry lot is current and is stored as null, not as key 0.
    valores.set(QStringLiteral("ID_LOTE_ENTRADA"),
                estado_.id_lote_entrada != 0 ? sql::chave(estado_.id_lote_entrada) : db::Value());
    valores.set(QStringLiteral("INSERE_QUARTEIO"), 0);
    // The callback does its work only if the yield check calls it: it refreshes the piece number
    // first, then draws the weighing id. The id drawn there is reused by the recording further
    // down.
    if (estado_.utiliza_rendimento == 1 && !acoes_.rendimentoAceito(pesoMilesimos, [this] {
            totais::AtualizaNumeroCarcaca(estado_, dados_);
            return idPesagem();
        })) {
        estado_.v_erro = true;
        return false;
    }
    // gravarPesagem: the destination rules on the label at write time.
    const db::Value registro = valores.get(QStringLiteral("ID_REGISTRO_ABATE"));
    const db::Value carcaca = valores.get(QStringLiteral("ID_CARCACA_PESAGEM"));
    // The rules are tested on the values about to be written rather than on the screen fields,
    // with null ids passed as 0.
    if (!validacao.validarExigenciasDestinoEtiqueta(
            valores.get(QStringLiteral("ETIQUETA_RASTREABILIDADE")).asString(),
            registro.isNull() ? 0 : registro.asFloat(), valores.get(QStringLiteral("BANDA")).asString(),
            carcaca.isNull() ? 0 : carcaca.asFloat())) {
        estado_.v_erro = true;
        return false;
    }
    // Nothing read for the label outlives its write.
    validacao.memoria().esquecer();
    // Drawn for a log text or by the recording.
    valores.set(QStringLiteral("ID_PESAGEM_DESOSSA"),
                idPesagem_.isNull() ? db::Value() : sql::chave(idPesagem_.asFloat()));
    // The number returned by the recording becomes the current one, so the next label of the loop
    // continues from it.
    estado_.numero_carcaca = gravacao::executar(valores).proximoNumero;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Tendal pallet

// Whether the recordings of this transaction take their capote step (the server's setting
// korvo_desossa.sem_capote, local to the transaction).
void ConfirmacaoPallet::capote(bool comCapote)
{
    // The setting is a negative one: comCapote true binds 0 and false binds 1. Because the last
    // argument makes it transaction-local, the call has a lasting effect only inside an open
    // transaction.
    db::selectValue(QStringLiteral("SELECT set_config('korvo_desossa.sem_capote', :VALOR, true)"),
                    {{QStringLiteral("VALOR"), comCapote ? QStringLiteral("0") : QStringLiteral("1")}});
}

// Both parameters are percentages of the product's PESO_BRUTO, but the minimum is a share of it
// and the maximum an excess over it. With 20 kg, a minimum of 80 and a maximum of 10, the limits
// are 16000 and 22000 thousandths.
ConfirmacaoPallet::Limites ConfirmacaoPallet::limites() const
{
    const double medio =
        db::selectValue(QStringLiteral("SELECT PESO_BRUTO FROM KORVO_VEN.PRODUTO WHERE CODIGO_PRODUTO = :PRODUTO"),
                        {{QStringLiteral("PRODUTO"), leitura_.produto.trimmed()}})
            .asFloat();
    const double minimo = dados_.parametros.campo(QStringLiteral("LIMITE_PESO_MINIMO")).asFloat();
    const double maximo = dados_.parametros.campo(QStringLiteral("LIMITE_PESO_MAXIMO")).asFloat();
    return {emMilesimos(minimo * medio / 100), emMilesimos(medio + maximo * medio / 100)};
}

// Limits apply only to weights that came from a scale, and not to a rack whose piece count differs
// from 1. The bounds themselves pass: with 16000 to 22000, a weight of 22000 is accepted and 22001
// refused.
bool ConfirmacaoPallet::recusaLimites(const Limites& l, qint64 peso) {
    const bool balanca = estado_.forma == FormaEntrada::Balanca || estado_.forma == FormaEntrada::LeitorBalanca;
    if (!balanca || (c_.gancheira && c_.pecas != 1) || (peso >= l.minimo && peso <= l.maximo)) {
        estado_.PermiteGravar = true;
        return false;
    }
    // Asking for the id here draws one even though the piece is refused, because the log text
    // quotes it.
    const confirmacao::PesoInvalido invalido = confirmacao::pesoInvalido(
        db::Value(qint64(idPesagem())), estado_.numero_carcaca, peso, l.minimo, l.maximo);
    const QString texto = invalido.texto;
    estado_.Mensagem = invalido.log;
    if (leitura_.entradaManual && (estado_.forma == FormaEntrada::Leitor || estado_.forma == FormaEntrada::LeitorBalanca) &&
        leitura_.tipoLeitor == QLatin1Char('L'))
        estado_.erroUSB = true;
    estado_.v_erro = true;
    estado_.Pesando = false;
    estado_.PermiteGravar = false;
    acoes_.recusarPeso(texto);
    return true;
}

// Walks the queued labels in order, making each one current, validating it and recording its
// share. The first refusal leaves the loop with v_erro set, so shares already recorded are rolled
// back; the finishing steps at the end run on either outcome.
void ConfirmacaoPallet::confirmarPalletTendal(const QString& etiqueta, double pesoGravar)
{
    Q_UNUSED(etiqueta);
    TransacaoLaco transacao(estado_, dados_, acoesLeitura_);
    estado_.Pesando = false;
    const qint64 peso = emMilesimos(pesoGravar);
    bool gravou = false;
    try {
        // With an empty list and no error nothing is recorded, gravou stays false and terminar
        // shows no confirmation.
        if (!estado_.v_erro && !estado_.cdsPalletTendal.empty()) {
            ValidacaoEtiqueta validacao(estado_, lista_, dados_, leitura_, acoesLeitura_);
            // The limits are read once, before the loop, and compared with each label's share, not
            // with the weight of the whole pallet.
            const Limites limite = limites();
            const std::vector<EstadoEstacao::LinhaPallet>& lista = estado_.cdsPalletTendal;
            // No capote step for the pallet's rows, for the rest of this transaction only.
            capote(false);
            qint64 soma = 0;
            for (size_t i = 0; i < lista.size(); ++i) {
                const EstadoEstacao::LinhaPallet& linha = lista[i];
                // The last label takes what the others left, so the shares add up to the weight.
                const qint64 parte = i + 1 == lista.size()
                                         ? peso - soma
                                         : parteMeioParaPar(linha.PESO_LOTE_ENTRADA, peso, linha.PESO_TOTAL);
                // Three labels of 10000 sharing a weighing of 29000 get 9667, 9667 and 29000 -
                // 19334 = 9666. Rounding the last one as well would give 29001.
                soma += parte;
                // gravarPeca takes the label and lot from these fields, so all of them must move
                // to the new row together.
                estado_.CodBarra = linha.CODBAR_ETIQUETA;
                leitura_.etiqueta = linha.CODBAR_ETIQUETA;
                estado_.id_lote_entrada = linha.ID_ETIQUETA;
                // The label's validation and the destination rules at its write read it once.
                const sql::MemoriaLeitura::Escopo leituras(validacao.memoria());
                validacao.validarEtiqueta();
                if (estado_.v_erro)
                    break;
                // A new weighing id for the label, drawn where it is first needed.
                idPesagem_ = db::Value();
                if (recusaLimites(limite, parte))
                    break;
                // Every label is recorded or none: the pallet is dismantled only with all of them.
                if (!estado_.Nova_Pesagem && !c_.pesagemManual) {
                    // The flag matters as much as the break: with v_erro clear, the code after the
                    // loop would dismantle the pallet and commit a partly recorded list.
                    estado_.v_erro = true;
                    break;
                }
                // Entries exempt from the weight limits can still bring an empty share here: a
                // label of 1 in a pallet of 30000 gets 0 from a weighing of 10000.
                if (parte <= 0) {
                    mostrarRecusa(QCoreApplication::translate(
                                      "desossa::station::Confirmacao",
                                      "Peso inválido! Cada peça precisa pesar pelo menos 0,001 kg."),
                                  27, Campo::Nenhum);
                    break;
                }
                if (!gravarPeca(parte, validacao))
                    break;
                aliviarMemoria(acoesLeitura_);
            }
            // Runs after a refusal too. An exception skips it, and the setting then ends with the
            // transaction.
            capote(true);
            if (!estado_.v_erro) {
                // Any row could supply the pallet id, since alimentarPalletTendal writes the same
                // one into each.
                sql::desmontarPallet(sql::chave(lista.front().ID_PALLET));
                gravou = true;
            }
        }
    } catch (const std::exception& e) {
        estado_.v_erro = true;
        transacao.falha(e);
    }
    // Cleared only after the loop, because a single weighing serves all the labels; clearing it
    // per label would refuse the second one.
    estado_.Nova_Pesagem = false;
    terminar(transacao, gravou);
    estado_.vLendoPalletTendal = false;
    // The list is dropped even after a rollback, so another attempt begins by reading the pallet
    // code again.
    estado_.cdsPalletTendal.clear();
    focarEtiquetaManual();
    acoes_.liberarResumoEtiquetas();
    leitura_.etiqueta.clear();
    estado_.CodBarra.clear();
    acoesLeitura_.limpaDados();
    acoes_.testaNumeracaoPecas();
    estado_.Pesando = true;
}

// ---------------------------------------------------------------------------------------------
// Grouped by lot

bool ConfirmacaoPallet::recusaPesoAgrupado(qint64 peso)
{
    const std::vector<EstadoEstacao::LinhaPallet>& lista = estado_.cdsPalletAgrupadoPorLote;
    // Each row repeats the group's sum in PESO_TOTAL, so the first is enough. An empty list counts
    // as 0, which refuses any positive weight unless the classification is CCO.
    const qint64 total = lista.empty() ? 0 : lista.front().PESO_TOTAL;
    QString recusa;
    int fonte = 20;
    // A weight equal to the total passes. CCO is exempt from the upper bound because it takes the
    // nearest label instead of adding labels up.
    if (peso <= 0) {
        recusa = tr("O Peso deve ser maior que zero!");
    } else if (peso > total && estado_.vTipoClassificacao != QLatin1String("CCO")) {
        recusa = tr("O Peso da Etiqueta informada é menor do que o peso informadado na pesagem!");
        fonte = 16;
    }
    if (recusa.isEmpty())
        return false;
    estado_.Pesando = false;
    acoes_.habilitarConfirma(false);
    mostrarRecusa(recusa, fonte, leitura_.produtoPodeFocar ? Campo::Produto : Campo::Nenhum);
    return true;
}

void ConfirmacaoPallet::confirmarAgrupadoPorLote(const QString& etiqueta, const std::vector<double>& pesos)
{
    Q_UNUSED(etiqueta);
    // The first weight is tested before the transaction opens. This early return leaves the list
    // and vLendoPalletAgrupadoPorLote untouched, so the group stays loaded for another weighing.
    if (pesos.empty() || recusaPesoAgrupado(emMilesimos(pesos.front()))) {
        estado_.Nova_Pesagem = false;
        acoes_.habilitarConfirma(false);
        return;
    }

    // Every piece of the weighing consumes its labels in one transaction: all of them or none.
    TransacaoLaco transacao(estado_, dados_, acoesLeitura_);
    bool gravou = false;
    try {
        for (size_t i = 0; i < pesos.size() && !estado_.v_erro; ++i) {
            const qint64 peso = emMilesimos(pesos[i]);
            if (i > 0) {
                // The pieces before changed the group: it is read again inside the transaction.
                estado_.cdsPalletAgrupadoPorLote = palletAgrupadoPorLote(estado_);
                if (recusaPesoAgrupado(peso))
                    break;
            }
            // escolherEtiqueta can return true without having chosen a label. The reset to 0 is
            // what lets the next test notice that, instead of recording against the previous
            // piece's lot.
            estado_.id_lote_entrada = 0;
            if (!escolherEtiqueta(peso) || estado_.id_lote_entrada <= 0) {
                estado_.v_erro = true;
                break;
            }
            ValidacaoEtiqueta validacao(estado_, lista_, dados_, leitura_, acoesLeitura_);
            const sql::MemoriaLeitura::Escopo leituras(validacao.memoria());
            validacao.validarEtiqueta();
            idPesagem_ = db::Value();
            // This route does not call recusaLimites, so the permission it would grant is given
            // directly.
            estado_.PermiteGravar = true;
            if (estado_.v_erro)
                break;
            // The merge is kept only with the weighing that consumes it.
            if (!c_.gancheira && !estado_.Nova_Pesagem && !c_.pesagemManual) {
                estado_.v_erro = true;
                break;
            }
            if (!gravarPeca(peso, validacao)) {
                if (c_.peca.taraGancheira < 0 || c_.peca.taraCarretilha < 0) {
                    estado_.Pesando = false;
                    acoes_.habilitarConfirma(false);
                }
                break;
            }
            gravou = true;
        }
    } catch (const std::exception& e) {
        estado_.v_erro = true;
        transacao.falha(e);
    }
    // gravou stays true from an earlier piece when a later one fails, hence the second test.
    terminar(transacao, gravou && !estado_.v_erro);
    estado_.vLendoPalletAgrupadoPorLote = false;
    estado_.cdsPalletAgrupadoPorLote.clear();
    focarEtiquetaManual();
    leitura_.etiqueta.clear();
    estado_.CodBarra.clear();
    acoesLeitura_.atualizaGrids();
    acoesLeitura_.limpaDados();
    estado_.Nova_Pesagem = false;
    acoes_.habilitarConfirma(false);
}

// Tries the cheapest match first: the nearest label for CCO, then one of exactly this weight, and
// only then a merge of labels taken in list order. A true result means no merge failed, not that a
// label was found; the caller checks id_lote_entrada for that.
bool ConfirmacaoPallet::escolherEtiqueta(qint64 peso)
{
    const std::vector<EstadoEstacao::LinhaPallet>& lista = estado_.cdsPalletAgrupadoPorLote;
    auto escolher = [&](const QString& numero, double idLote) {
        estado_.CodBarra = numero;
        leitura_.etiqueta = numero;
        estado_.id_lote_entrada = idLote;
    };
    if (estado_.vTipoClassificacao == QLatin1String("CCO")) {
        // Bone-in meat: the label nearest in weight.
        const std::vector<EstadoEstacao::LinhaPallet> proximas = palletAgrupadoPorLote(estado_, peso);
        // Given a weight, the query sorts by distance from it. For 12000, a label of 12300 comes
        // before one of 11500, and equal distances fall back to the earlier production date.
        if (!proximas.empty())
            escolher(proximas.front().CODBAR_ETIQUETA, proximas.front().ID_ETIQUETA);
        return true;
    }
    for (const EstadoEstacao::LinhaPallet& l : lista)
        if (l.PESO_LOTE_ENTRADA == peso) {
            escolher(l.CODBAR_ETIQUETA, l.ID_ETIQUETA);
            return true;
        }

    const bool ordem = estado_.vTipoEtqAgrupadaPorLote == QLatin1String("OP");
    qint64 soma = 0;
    qint64 somaPallet = 0;
    QList<qint64> ids;
    for (const EstadoEstacao::LinhaPallet& l : lista) {
        soma += l.PESO_LOTE_ENTRADA;
        ids << qint64(l.ID_ETIQUETA);
        if (l.ID_PALLET > 0) {
            somaPallet += l.PESO_LOTE_ENTRADA;
            // Once the labels taken add up to their pallet's total, that pallet counts as used up
            // and the sum restarts for the next one. It is dismantled only for OP, because for
            // other types ID_PALLET carries a reception id.
            if (somaPallet >= l.PESO_TOTAL_PALLET) {
                somaPallet = 0;
                if (ordem && !estado_.v_erro)
                    sql::desmontarPallet(sql::chave(l.ID_PALLET));
            }
        }
        // Labels accumulate until they cover the weight. With 5000, 7000 and 4000 and a weight of
        // 10000, the second label brings the sum to 12000, so those two are merged into 10000 and
        // a remainder of 2000.
        if (soma < peso)
            continue;
        qint64 idNovo = 0;
        Registro nova;
        // For OP the drawn number is the new lot's own id and is known before the merge. Otherwise
        // it identifies the reception item, and the lot id has to be read back from the new label.
        if (ordem) {
            idNovo = qint64(ProximoSequencial(QStringLiteral("KORVO_PCP.SQ_LOTE_ENTRADA")));
            estado_.id_lote_entrada = double(idNovo);
            mesclar(QStringLiteral("OP"), ids, idNovo, peso);
            nova = novaLoteEntrada(idNovo, QStringLiteral("OP"));
        } else {
            idNovo = qint64(ProximoSequencial(QStringLiteral("KORVO_VEN.SQ_ITEM_RECEPCAO_PRODUTO")));
            mesclar(QStringLiteral("RP"), ids, idNovo, peso);
            nova = novaLoteEntrada(idNovo, QStringLiteral("RP"));
            estado_.id_lote_entrada = nova.campo(QStringLiteral("ID_LOTE_ENTRADA")).asFloat();
        }
        // Without the new label there is nothing to record. Returning false makes the caller set
        // v_erro, which also undoes the merge and the pallet dismantling done above.
        if (nova.vazio()) {
            estado_.Pesando = false;
            acoes_.habilitarConfirma(false);
            mostrarRecusa(tr("Falha na geração da nova pesagem!"), 20, Campo::Nenhum);
            return false;
        }
        escolher(nova.campo(QStringLiteral("NUMERO_CAIXA")).asString(), estado_.id_lote_entrada);
        return true;
    }
    // Reached when the labels run out before covering the weight: nothing was chosen,
    // id_lote_entrada is still 0 and the caller refuses the piece.
    return true;
}

// ---------------------------------------------------------------------------------------------
// Finishing

void ConfirmacaoPallet::terminar(TransacaoLaco& transacao, bool gravou)
{
    // When the transaction reports failure, v_erro is set even if the caller arrived without it,
    // so later steps see the outcome.
    if (transacao.terminar(estado_.v_erro)) {
        if (gravou)
            acoes_.pesoConfirmado();
        return;
    }
    estado_.v_erro = true;
    acoesLeitura_.atualizaGrids();
    acoesLeitura_.limpaDados();
}

// Applies only to manual weighing with a USB reader. The field is enabled before the focus
// request, since a disabled field cannot take focus.
void ConfirmacaoPallet::focarEtiquetaManual()
{
    if (!c_.pesagemManual || !estado_.leitor_usb)
        return;
    leitura_.etiquetaHabilitada = true;
    Decisao foco;
    foco.focar = Campo::Etiqueta;
    acoesLeitura_.mostrar(foco);
}

} // namespace desossa::station
