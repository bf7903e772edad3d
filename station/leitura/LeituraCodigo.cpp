/*
 * Takes one received code from reception to the weighing state: trims it, runs a first check on
 * box and tracked codes, picks a route by code kind and station form, and starts the matching
 * reading. Results travel mainly through the shared estado_ and the controls in c_: v_erro marks a
 * refused reading and loteEntrada holds the entry lot that the checks look at, so the lot has to
 * be opened before them. processarCodigoBarra empties that lot, which is why lerEtiqueta opens it
 * again after the first check.
 */
#include "station/leitura/LeituraCodigo.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "station/confirmacao/ConfirmacaoGravacao.h"
#include "station/confirmacao/TransacaoLaco.h"
#include "station/leitura/LeituraSql.h"

#include <QScopeGuard>

namespace desossa::station {

namespace {

const QString kLinha = QStringLiteral("\n");

// Only in these forms does lerEtiqueta refuse a label that was not found, and only in these can
// preVerificarRastreada go on without an entry lot, then just under automatic quartering.
bool modoLeitor(FormaEntrada f)
{
    return f == FormaEntrada::Leitor || f == FormaEntrada::LeitorBalanca;
}

// Tracked and grouped codes can both begin with R: "R0001..." is tracked, "RP..." is not. An RP
// code therefore gets no first check and goes straight to processarCodigoBarra.
bool rastreada(const QString& codigo)
{
    return codigo.startsWith(QLatin1Char('R')) && !codigo.startsWith(QLatin1String("RP"));
}

} // namespace

// validacao_ receives the same objects, so the lot it opens is read back here through
// estado_.loteEntrada.
LeituraCodigo::LeituraCodigo(EstadoEstacao& estado, const ContextoLista& lista, const DadosEstacao& dados,
                             ControlesLeitura& controles, AcoesLeitura& acoes)
    : estado_(estado), lista_(lista), dados_(dados), c_(controles), acoes_(acoes),
      validacao_(estado, lista, dados, controles, acoes)
{
}

// ---------------------------------------------------------------------------------------------
// Reception

FocoAposLeitura LeituraCodigo::DataPacketLeitorPacket(const QString& recebido)
{
    FocoAposLeitura foco = FocoAposLeitura::Nenhum;
    // Each statement of this reading runs once for the same values; nothing read outlives it.
    const sql::MemoriaLeitura::Escopo memoria(validacao_.memoria());
    estado_.CodBarra = recebido.trimmed();
    // Blank text skips this whole block: v_erro keeps the value it had before and no focus change
    // is asked for.
    if (!estado_.CodBarra.isEmpty()) {
        if (c_.etiqueta.trimmed() != estado_.CodBarra)
            c_.etiqueta = estado_.CodBarra;
        estado_.Nova_Pesagem = !c_.painelPesoVisivel;
        // A copy is needed because lerGancheira overwrites CodBarra with each label of the rack,
        // while despachar compares the code as it was received.
        const QString codigo = estado_.CodBarra;
        // The outcome of this reading only: the checks before the dispatch test it.
        estado_.v_erro = false;
        if (c_.leitorSerialAberto)
            acoes_.descartarNulosLeitor();

        // Turns false when a first check refuses the code. The dispatch is then skipped and foco
        // stays Nenhum, but the clean-up after it still runs.
        bool segue = true;
        if (!reconhecerCodigo(codigo).caracteresValidos) {
            // Control characters or bytes outside printable ASCII never name a label.
            validacao_.recusaEtiqueta(tr("Código de Barras Inválido!"), 24);
            segue = false;
        } else if (rastreada(codigo)) {
            segue = preVerificarRastreada();
        } else if (!codigo.startsWith(QLatin1Char('R')) && !codigo.startsWith(QLatin1String("OP")) &&
                   c_.produtoPodeFocar) {
            // Pallet and hook-rack codes come through here as well as box labels, since only a
            // leading R or OP is excluded. When no entry lot is found the check returns true and
            // leaves the code to the dispatch.
            segue = preVerificarCaixa();
        }
        if (segue) {
            // The route is worked out first, as the argument, and then run. The focus below does
            // not depend on v_erro, so it moves even when the dispatched reading ends refused.
            despachar(processarCodigoBarra(), codigo);
            if (!c_.entradaManual)
                foco = estado_.forma == FormaEntrada::Leitor ? FocoAposLeitura::ProximoControle
                                                              : FocoAposLeitura::Peso;
        }
        if (c_.leitorSerialAberto)
            acoes_.limparBufferLeitor();
        // In the Leitor form the label field is emptied after accepted and refused codes alike,
        // ready for the next one; text entered manually stays.
        if (!c_.entradaManual && estado_.forma == FormaEntrada::Leitor) {
            c_.etiquetaHabilitada = true;
            c_.etiqueta.clear();
        }
        estado_.CodBarra.clear();
    }
    // Manual entry lasts for one reading in the Leitor form while its control is visible. It is
    // switched off only here because the steps above still need the old value to decide on focus
    // and clearing.
    if (estado_.forma == FormaEntrada::Leitor && c_.entradaManual && c_.entradaManualVisivel)
        c_.entradaManual = false;
    if (estado_.forma == FormaEntrada::Balanca || estado_.forma == FormaEntrada::LeitorBalanca) {
        // In the two forms with a scale, weighing follows the outcome of the reading. This comes
        // last and replaces the Pesando value set on the way, for instance by
        // recusaProdutoDiferente.
        estado_.Pesando = !estado_.v_erro;
        estado_.v_validar_nova_pesagem = true;
    }
    return foco;
}

// Returns true when the label is refused, which needs both values: "S" in FORMA_MOVIMENTACAO and
// "M" in MOVIMENTACAO_PRODUCAO. The label's product is selected before the message, so the refusal
// appears with that product on screen. It reads loteEntrada, so the lot must be open.
bool LeituraCodigo::recusaMovimentacaoProducao()
{
    const Registro& le = estado_.loteEntrada;
    if (le.campo(QStringLiteral("FORMA_MOVIMENTACAO")).asString() != QLatin1String("S") ||
        le.campo(QStringLiteral("MOVIMENTACAO_PRODUCAO")).asString() != QLatin1String("M"))
        return false;
    c_.produto = le.campo(QStringLiteral("CODIGO_PRODUTO")).asString();
    acoes_.selecionarProduto();
    validacao_.recusaCampo(
        tr("Operação não permitida! Produto não configurado para utilizar movimentação da produção com Etiqueta!"), 20);
    return true;
}

// Keeps the product already chosen when reclassification is on: with "100" in the field and "200"
// passed in, "100" stays; with the field blank or reclassification off, "200" is written. The
// selection runs in both cases.
void LeituraCodigo::aplicarProduto(const QString& codigoProduto)
{
    const bool reclassifica = lista_.parametros.campo(QStringLiteral("RECLAS_PRODUTOS_ENTR_DESOSSA")).asInteger() != 0;
    if (!(reclassifica && !c_.produto.trimmed().isEmpty()))
        c_.produto = codigoProduto;
    acoes_.selecionarProduto();
}

// Returns true when the reading may go on to the dispatch. Each false return follows a refusal
// already shown.
bool LeituraCodigo::preVerificarCaixa()
{
    validacao_.abrirLoteEntrada(estado_.CodBarra);
    if (recusaMovimentacaoProducao())
        return false;
    if (estado_.loteEntrada.vazio())
        return true;
    // Has no return value; a refusal shows only in v_erro, which the reception cleared before this
    // check began.
    localizaMateriaPrima();
    if (estado_.v_erro)
        return false;
    // verificaProcedencia shows its message and returns true on refusal but does not touch v_erro,
    // so the error is marked here. With an empty label field it is not asked at all.
    if (!c_.etiqueta.isEmpty() && verificaProcedencia()) {
        c_.etiqueta.clear();
        estado_.v_erro = true;
        return false;
    }
    // Written last, so the label's own product replaces one that localizaMateriaPrima may have
    // applied.
    c_.produto = estado_.loteEntrada.campo(QStringLiteral("CODIGO_PRODUTO")).asString();
    acoes_.selecionarProduto();
    return true;
}

// Checks a tracked label from the cheapest facts of its entry lot to the ones needing more
// queries: movement, open return, tracking id, automatic quartering, presence in stock, slaughter
// date, origin and raw material. The order matters, because the stock test needs the quartering
// flag and the date test needs the product found by either of them.
bool LeituraCodigo::preVerificarRastreada()
{
    const CodigoBarra codigo = reconhecerCodigo(estado_.CodBarra);
    validacao_.abrirLoteEntrada(validacao_.numeroCaixa(codigo.codigo).numero);
    if (recusaMovimentacaoProducao())
        return false;
    const Registro& le = estado_.loteEntrada;
    if (le.campo(QStringLiteral("ESPECIE_MOVIMENTO")).asString() == QLatin1String("DEV") &&
        le.campo(QStringLiteral("LIBERADO")).asInteger() == 0) {
        validacao_.recusaCampo(tr("Operação não permitida! Esta etiqueta é de origem \"Devolução\" e a mesma "
                                  "encontra-se em aberto! É necessário concluir a Devolução para efetuar a saida "
                                  "desta etiqueta!"),
                               20);
        return false;
    }
    const qint64 rastreioOrdem = dados_.ordem.campo(QStringLiteral("ID_RECEPCAO_ITEM_RASTREADO")).asInteger();
    // The tracking id is compared only when the order has one. With 50 on the order, a label with
    // 0 is refused as having none, one with 70 as different, and one with 50 passes; with 0 on the
    // order all three pass.
    if (!le.vazio() && rastreioOrdem != 0) {
        const qint64 rastreio = le.campo(QStringLiteral("ID_RASTREIO_ORIGEM")).asInteger();
        if (rastreio == 0) {
            validacao_.recusaCampo(tr("Operação não permitida! Etiqueta lida não possui o Rastreio informado !"), 20);
            return false;
        }
        if (rastreio != rastreioOrdem) {
            validacao_.recusaCampo(tr("Operação não permitida! Rastreio da Ordem de Produção esta divergente do "
                                      "rastreio da etiqueta Lida ( ") +
                                       QString::number(rastreio) + tr(" ) !"),
                                   20);
            return false;
        }
    }
    const Registro automatico =
        sql::quarteioAutomatico(dados_.ordem.campo(QStringLiteral("SEQUENCIAL_PRODUTO")), &validacao_.memoria());
    estado_.quarteio_automatico = int(automatico.campo(QStringLiteral("QUARTEIO_AUTOMATICO")).asInteger());
    // Under automatic quartering the product comes from the order's configuration instead of the
    // label, and an active Tendal order must exist; localizaOPTendal shows the message and sets
    // v_erro when there is none.
    if (estado_.quarteio_automatico == 1) {
        c_.produto = automatico.campo(QStringLiteral("CODIGO_PRODUTO")).asString();
        acoes_.selecionarProduto();
        if (!localizaOPTendal())
            return false;
    }
    // A label without an entry lot is accepted only in a reader form with automatic quartering on.
    if (le.vazio() && !(modoLeitor(estado_.forma) && estado_.quarteio_automatico == 1)) {
        validacao_.recusaCampo(tr("Etiqueta não localizada no estoque!"), 20);
        return false;
    }
    // Without an entry lot the product sequence has to come from the automatic quartering record,
    // the only source left at this point.
    validarDataAbateRastreio(codigo, le.vazio() ? automatico.campo(QStringLiteral("SEQUENCIAL_PRODUTO"))
                                                : le.campo(QStringLiteral("SEQUENCIAL_PRODUTO")));
    if (estado_.v_erro)
        return false;
    if (!c_.etiqueta.isEmpty() && verificaProcedencia()) {
        c_.etiqueta.clear();
        estado_.v_erro = true;
        return false;
    }
    localizaMateriaPrima();
    return !estado_.v_erro;
}

// ---------------------------------------------------------------------------------------------
// Dispatch

RotaCodigo LeituraCodigo::processarCodigoBarra()
{
    // Chooses the route but reads no label itself. Nenhuma means that there is nothing to
    // dispatch, either because the code was refused here or because it was empty.
    estado_.banda = 0;
    acoes_.descartarResumoCancelado();
    const QString& codigo = estado_.CodBarra;
    if (codigo.isEmpty())
        return RotaCodigo::Nenhuma;
    if (dados_.ordem.campo(QStringLiteral("IGNORA_LEITURA_ETIQUETA")).asInteger() == 1) {
        Decisao d = Decisao::recusa(tr("Leitura de Etiqueta desativada na Ordem de Produção (") +
                                        dados_.ordem.campo(QStringLiteral("ID_TABELA_PCP")).asString() +
                                        tr(") para esta Matéria-Prima!"),
                                    14);
        d.focar = Campo::TaraGancheira;
        estado_.v_erro = true;
        acoes_.mostrar(d);
        return RotaCodigo::Nenhuma;
    }
    estado_.v_erro = false;
    estado_.lendo_pallet = false;
    // A raw-material item in situation "A" blocks the station, not just this code, unless
    // utiliza_rendimento is 1.
    if (estado_.utiliza_rendimento != 1 && lista_.item.campo(QStringLiteral("SITUACAO")).asString() == QLatin1String("A")) {
        Decisao d;
        d.aceita = false;
        d.avisos.push_back({Aviso::Janela::Atencao, tr("Não é possível abrir Pesagem! Lote de Matéria-Prima já encerrado! "),
                            0, false});
        acoes_.mostrar(d);
        acoes_.bloquearEstacao();
        estado_.v_erro = true;
        return RotaCodigo::Nenhuma;
    }
    // Clears what the preceding label left, so its ids cannot be recorded with this one. The lot
    // opened by the first check goes too, and lerEtiqueta has to open it again.
    estado_.id_lote_entrada = 0;
    estado_.id_endereco_almoxarifado = 0;
    estado_.id_carcaca_pesagem = 0;
    estado_.id_registro_abate = 0;
    estado_.minimoMesesCronologia = 0;
    estado_.maximoMesesCronologia = 0;
    estado_.vLendoPallet = false;
    estado_.loteEntrada = {};

    const CodigoBarra lido = reconhecerCodigo(codigo);
    switch (lido.tipo) {
    case TipoCodigo::Vazio:
        return RotaCodigo::Nenhuma;
    case TipoCodigo::Pallet:
        estado_.idOrdemProducaoPallet = dados_.ordem.campo(QStringLiteral("ID_ORDEM_PRODUCAO"));
        estado_.vLendoPallet = true;
        // The id is empty when the text after "P" is not a number: "P123" takes the pallet route,
        // "P12A" is refused.
        if (!lido.idPallet) {
            validacao_.recusaEtiqueta(tr("Código de Barras Inválido!"), 24);
            return RotaCodigo::Nenhuma;
        }
        return RotaCodigo::Pallet;
    // Rack codes are taken only in the Leitor form; the grouped codes below only in LeitorBalanca.
    // In another form the operator is told which one to choose.
    case TipoCodigo::Gancheira:
        if (estado_.forma == FormaEntrada::Leitor)
            return RotaCodigo::Gancheira;
        validacao_.recusaEtiqueta(
            tr("É Necessário informar a Forma de Entrada Leitor para a leitura de Etiqueta de Gancheira! "), 20);
        return RotaCodigo::Nenhuma;
    case TipoCodigo::AgrupadoPorLote:
        if (estado_.forma == FormaEntrada::LeitorBalanca) {
            if (lido.agrupadoValido)
                return RotaCodigo::AgrupadoPorLote;
            validacao_.recusaEtiqueta(tr("Código de Barras Inválido!"), 24);
            return RotaCodigo::Nenhuma;
        }
        validacao_.recusaEtiqueta(tr("É Necessário informar a Forma de Entrada Leitor e Balança para a leitura de "
                                     "Produtos Agrupados por Lote! "),
                                  20);
        return RotaCodigo::Nenhuma;
    case TipoCodigo::Rastreado:
    case TipoCodigo::Caixa:
        return RotaCodigo::Etiqueta;
    }
    return RotaCodigo::Nenhuma;
}

// Runs the reading behind the route. The handlers' outcome is taken from v_erro afterwards, so the
// last test also runs for Nenhuma, where a refusal has normally set the flag.
void LeituraCodigo::despachar(RotaCodigo rota, const QString& codigo)
{
    switch (rota) {
    case RotaCodigo::Gancheira:
        lerGancheira();
        break;
    case RotaCodigo::Pallet:
        acoes_.alimentarPallet();
        break;
    case RotaCodigo::AgrupadoPorLote:
        estado_.vLendoPalletAgrupadoPorLote = acoes_.alimentarPalletAgrupadoPorLote();
        break;
    case RotaCodigo::Etiqueta:
        lerEtiqueta();
        break;
    case RotaCodigo::Nenhuma:
        break;
    }
    // Re-reading the code of the weighing just confirmed does not start a new weighing.
    // Compared with the code as received: the reading may have emptied CodBarra.
    if (!estado_.v_erro && c_.pesoEstavel && !codigo.isEmpty() && estado_.vUltimoCodigoBarraConfirmado == codigo)
        estado_.Nova_Pesagem = false;
}

// ---------------------------------------------------------------------------------------------
// Hook rack

void LeituraCodigo::lerGancheira()
{
    const CodigoBarra codigo = reconhecerCodigo(estado_.CodBarra);
    // A code without a numeric id gives an empty record, so it ends in the same "not found"
    // refusal as an unknown rack.
    const Registro gancheira = codigo.idGancheira ? sql::gancheira(*codigo.idGancheira) : Registro();
    if (gancheira.vazio()) {
        validacao_.recusaEtiqueta(tr("A Etiqueta de Gancheira não Encontrada no Sistema! "), 20);
        return;
    }
    const db::Value desmontagem = gancheira.campo(QStringLiteral("DATA_DESMONTAGEM"));
    if (!desmontagem.isNull()) {
        validacao_.recusaEtiqueta(tr("Etiqueta da Gancheira já foi desmontada em ") +
                                      desmontagem.asDate().toString(QStringLiteral("dd/MM/yyyy")) +
                                      tr(" pelo usuário ") +
                                      gancheira.campo(QStringLiteral("USUARIO_DESMONTAGEM")).asString() + tr("! "),
                                  18);
        return;
    }
    // The id can be dereferenced here: without one the record would have been empty and the method
    // would have returned.
    const QStringList etiquetas = sql::etiquetasDaGancheira(*codigo.idGancheira);
    // The rack's labels are consumed in one transaction: all of them or, on a refusal that
    // marks the rack, none.
    // Refusal log rows met inside the transaction are written once it has ended.
    const auto logs = qScopeGuard([this] { confirmacao::gravarLogsPendentes(estado_); });
    // Declared after the log guard on purpose: locals are destroyed in reverse order, so the
    // transaction object is gone before the pending log rows are written. Swapping the two would
    // write them while it still exists.
    TransacaoLaco transacao(estado_, dados_, acoes_);
    estado_.lendo_gancheira = true;
    estado_.erroEtqGancheira = false;
    try {
        for (const QString& numero : etiquetas) {
            // Each label of the rack is read anew: the one before may have been recorded, or
            // refused alone.
            validacao_.memoria().esquecer();
            // A label refused alone sets v_erro without ending the rack, so the flag is cleared
            // for each one. Only erroEtqGancheira, or an exception, stops the loop.
            estado_.v_erro = false;
            estado_.CodBarra = numero;
            c_.etiqueta = numero;
            validacao_.lerEtiquetaCaixa();
            if (estado_.erroEtqGancheira)
                break;
            acoes_.pintar();
        }
    } catch (const std::exception& e) {
        transacao.falha(e);
    }
    estado_.lendo_gancheira = false;
    // terminar receives the rack's error flag and decides the outcome. On false the whole rack
    // counts as refused, and the grids and entry data are refreshed because labels already handled
    // in the loop no longer stand.
    if (!transacao.terminar(estado_.erroEtqGancheira)) {
        estado_.v_erro = true;
        acoes_.atualizaGrids();
        acoes_.limpaDados();
    }
}

// ---------------------------------------------------------------------------------------------
// Box or tracked label

bool LeituraCodigo::quarteioAutomatico()
{
    // Repeats the query of the first check with the same reading memory. True means that the
    // reading may go on, either because the flag is not 1 or because a Tendal order was found.
    const Registro automatico =
        sql::quarteioAutomatico(dados_.ordem.campo(QStringLiteral("SEQUENCIAL_PRODUTO")), &validacao_.memoria());
    estado_.quarteio_automatico = int(automatico.campo(QStringLiteral("QUARTEIO_AUTOMATICO")).asInteger());
    if (estado_.quarteio_automatico != 1)
        return true;
    c_.produto = automatico.campo(QStringLiteral("CODIGO_PRODUTO")).asString();
    acoes_.selecionarProduto();
    return localizaOPTendal();
}

// Returns true when the label was refused. Nothing is refused without an entry lot or with
// reclassification on; otherwise the two product codes are compared trimmed, so "100 " equals
// "100".
bool LeituraCodigo::recusaProdutoDiferente()
{
    const Registro& le = estado_.loteEntrada;
    const QString produto = le.campo(QStringLiteral("CODIGO_PRODUTO")).asString();
    if (le.vazio() || produto.trimmed() == c_.produto.trimmed() ||
        lista_.parametros.campo(QStringLiteral("RECLAS_PRODUTOS_ENTR_DESOSSA")).asInteger() != 0)
        return false;
    validacao_.recusaEtiqueta(tr("Etiqueta não pertence ao produto selecionado! Etiqueta do produto ") + produto +
                                  tr(" - ") + le.campo(QStringLiteral("DESC_PRODUTO")).asString(),
                              18);
    estado_.Pesando = false;
    return true;
}

// Reads a box or tracked label: opens its lot, settles automatic quartering, refuses lots that may
// not be used, and then routes by stock-control version. The general refusals come before the
// routing, so neither version has to repeat them.
void LeituraCodigo::lerEtiqueta()
{
    const CodigoBarra codigo = reconhecerCodigo(estado_.CodBarra);
    const bool encontrada = validacao_.abrirLoteEntrada(validacao_.numeroCaixa(codigo.codigo).numero);
    if (!quarteioAutomatico()) {
        estado_.v_erro = true;
        return;
    }
    // A missing label is let through in the Balanca form, or when automatic quartering is on; the
    // routing then works without an entry lot.
    if (!encontrada && modoLeitor(estado_.forma) && estado_.quarteio_automatico == 0) {
        validacao_.recusaEtiqueta(tr("Etiqueta não localizada no estoque!"), 27);
        return;
    }
    if (encontrada) {
        const Registro& le = estado_.loteEntrada;
        // Both texts are obtained before the loop starts. If both are filled, only the first, from
        // textoVencida, is shown.
        for (const QString& texto : {validacao_.textoVencida(), validacao_.textoBloqueio()})
            if (!texto.isEmpty()) {
                validacao_.recusaEtiqueta(texto, 20);
                return;
            }
        const db::Value devolucao = dados_.parametrosVendas.campo(QStringLiteral("ALMOXARIFADO_DEVOLUCAO"));
        const qint64 almoxarifado = le.campo(QStringLiteral("CODIGO_ALMOXARIFADO")).asInteger();
        // Applies only when a return warehouse is configured, the label has a warehouse, the two
        // are equal and DEVOLUCAO is 1. The zero tests keep two unset warehouses from counting as
        // a match.
        if (devolucao.asInteger() != 0 && almoxarifado != 0 && devolucao.asInteger() == almoxarifado &&
            dados_.parametrosVendas.campo(QStringLiteral("DEVOLUCAO")).asInteger() == 1) {
            const Registro& pv = dados_.parametrosVendas;
            const QString nome = (pv.contem(QStringLiteral("NOME")) ? pv.campo(QStringLiteral("NOME"))
                                                                     : pv.campo(QStringLiteral("DESCRICAO")))
                                     .asString();
            validacao_.recusaEtiqueta(tr("Operação não Permitida! Etiqueta se Encontra no Almoxarifado Devolução: \"") +
                                          nome + tr("\".") + kLinha +
                                          tr(" É Necessário Finalizar o Controle de Qualidade para Transferir esta "
                                             "Etiqueta para o Almoxarifado de Produção!"),
                                      18);
            return;
        }
    }
    // Any version other than 1 takes the second path. A false result from it leaves at once and so
    // skips the pallet dismantling below; version 1 reports its refusals through v_erro alone.
    if (estado_.versaoControleEstoque == 1)
        rotearVersao1(codigo);
    else if (!rotearVersao2(codigo))
        return;
    // A pallet that dismantles itself on reading is dismantled once its label was taken:
    // a refused reading leaves the database as it was.
    if (!estado_.v_erro && encontrada && estado_.loteEntrada.campo(QStringLiteral("DESMONTAR_AUTOMATICO")).asInteger() == 1) {
        sql::desmontarPallet(estado_.loteEntrada.campo(QStringLiteral("ID_PALLET")));
        // Results remembered from before the dismantling would still describe the label on its
        // pallet.
        validacao_.memoria().esquecer();
    }
}

// Compares the product before any reading takes place, unlike rotearVersao2, which does so
// afterwards.
void LeituraCodigo::rotearVersao1(const CodigoBarra& codigo)
{
    if (recusaProdutoDiferente())
        return;
    if (codigo.tipo != TipoCodigo::Rastreado) {
        validacao_.lerEtiquetaCaixa();
        return;
    }
    // Position 15 is the side: "1"/"2" or "A"/"B" read a tracked label; any other digit is a box.
    if (codigo.banda != 0)
        validacao_.lerEtiquetaRastreabilidade();
    else if (numeroDeDigitos(codigo.bandaLida))
        validacao_.lerEtiquetaCaixa();
    else
        validacao_.recusaPadrao({{Aviso::Janela::Mensagem,
                                  tr("Código de Barras com Banda (") + codigo.bandaLida + tr(") Inválida!"), 23}});
}

// Returns false when the reading is refused before or after the label is read. The product and lot
// id are settled first, from the entry lot and then from the quartering lookup, because the
// readings at the end start from them.
bool LeituraCodigo::rotearVersao2(const CodigoBarra& codigo)
{
    const bool reclassifica = lista_.parametros.campo(QStringLiteral("RECLAS_PRODUTOS_ENTR_DESOSSA")).asInteger() != 0;
    if (!estado_.loteEntrada.vazio()) {
        if (!(reclassifica && !c_.produto.trimmed().isEmpty()))
            c_.produto = estado_.loteEntrada.campo(QStringLiteral("CODIGO_PRODUTO")).asString();
        acoes_.selecionarProduto();
        estado_.id_lote_entrada = estado_.loteEntrada.campo(QStringLiteral("ID_LOTE_ENTRADA")).asFloat();
        if (estado_.v_erro)
            return false;
    }
    // This path needs the full 16 positions and a numeric slaughter record before the lookup; the
    // second test also guards the dereference of idRegistroAbate below.
    if (codigo.tipo == TipoCodigo::Rastreado) {
        if (!codigo.tamanhoRastreado) {
            validacao_.recusaEtiqueta(tr("Etiqueta Inválida!"), 16);
            return false;
        }
        if (!codigo.idRegistroAbate) {
            validacao_.recusaEtiqueta(tr("Registro Abate(") + codigo.registroAbateTexto + tr(") Inválido!"), 20);
            return false;
        }
        const Registro quarteio =
            sql::buscaProdutoQuarteio(*codigo.idRegistroAbate, codigo.banda, codigo.tipoPeca,
                                      validacao_.numeroCaixa(codigo.codigo).numero, dados_.codigoEmpresa);
        // A quartering match overrides the lot id taken from the entry lot above; without a match
        // the earlier values stay.
        if (!quarteio.vazio()) {
            aplicarProduto(quarteio.campo(QStringLiteral("CODIGO_PRODUTO")).asString());
            c_.etiqueta = codigo.codigo;
            estado_.id_lote_entrada = quarteio.campo(QStringLiteral("ID_LOTE_ENTRADA")).asFloat();
        }
    }
    // The Leitor form and operation "R" always read as a box. LeitorBalanca does so too, except
    // for a tracked code whose side is not "0": "R", 13 digits, "0", "1" is a box, while "A" in
    // place of that "0" is tracked. What remains, including the Balanca form, is read as tracked.
    const bool caixa =
        estado_.forma == FormaEntrada::Leitor || lista_.item.campo(QStringLiteral("OPERACAO")).asString() == QLatin1String("R") ||
        (estado_.forma == FormaEntrada::LeitorBalanca && !(codigo.tipo == TipoCodigo::Rastreado && codigo.bandaLida != QLatin1String("0")));
    if (caixa)
        validacao_.lerEtiquetaCaixa();
    else
        validacao_.lerEtiquetaRastreabilidade();
    // Skipped under automatic quartering, where the product may come from configuration and need
    // not match the label's.
    if (estado_.quarteio_automatico == 0 && recusaProdutoDiferente())
        return false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Checks with results

bool LeituraCodigo::verificaProcedencia()
{
    // The line's flag is configuration: read once per station session. Without it the label's
    // procedência is not needed.
    if (!estado_.validacaoProcedenciaAtiva)
        estado_.validacaoProcedenciaAtiva =
            sql::validacaoProcedenciaAtiva(lista_.linha.campo(QStringLiteral("ID_LINHA_PRODUCAO")));
    // The optional is filled by now, so a line without validation costs one query per session.
    // True from this method means refused, and the callers mark v_erro.
    if (!*estado_.validacaoProcedenciaAtiva)
        return false;
    const Registro& le = estado_.loteEntrada;
    const Registro registro = sql::registroAbate(estado_.id_carcaca_pesagem, le.campo(QStringLiteral("ID_LOTE_ENTRADA")),
                                                 QString(), &validacao_.memoria());
    // The slaughter record's origin has priority; the entry lot's own is used only when there is
    // no such record, not when the record's field is empty.
    db::Value procedencia = registro.campo(QStringLiteral("ID_DESTINO_PROCEDENCIA"));
    if (registro.vazio())
        procedencia = le.campo(QStringLiteral("PROCEDENCIA"));
    const db::Value idOrdem = dados_.ordem.campo(QStringLiteral("ID_ORDEM_PRODUCAO"));
    if (sql::procedenciaPermitida(idOrdem, procedencia))
        return false;
    // The permitted list is fetched only after a refusal, since it serves the message alone.
    QString permitidas = sql::procedenciasPermitidas(idOrdem);
    if (permitidas.isEmpty())
        permitidas = tr("Nenhuma Procêdencia permitida para essa Ordem de Produção! Por favor, verifique.");
    Decisao d;
    d.aceita = false;
    d.avisos.push_back({Aviso::Janela::Erro,
                        tr("Não é possível fazer a Entrada dessa MP, a procedência da mesma é \"") +
                            sql::siglaDestinoAbate(procedencia) +
                            tr("\" e não está permitida para esta Ordem de Produção! ") + tr("Procedências permitidas: (") +
                            permitidas + tr(")!"),
                        0, false});
    acoes_.mostrar(d);
    c_.etiquetaHabilitada = true;
    return true;
}

// Stores the id of the Tendal order, or stores 0, sets v_erro and shows the refusal when the
// company has none. Callers need only pass the false on.
bool LeituraCodigo::localizaOPTendal()
{
    const db::Value id = sql::opTendal(dados_.codigoEmpresa);
    if (!id.isNull()) {
        estado_.id_tabela_pcp_tendal = id.asFloat();
        return true;
    }
    estado_.id_tabela_pcp_tendal = 0;
    estado_.v_erro = true;
    acoes_.mostrar(Decisao::recusa(tr("Não é possível iniciar/estornar a pesagem! ") + kLinha +
                                       tr("Não existe Ordem de Produção Tendal ativa  para a empresa ") +
                                       dados_.codigoEmpresa.asString() + tr(" !"),
                                   27));
    return false;
}

// Compares the slaughter date behind the label with the item's date, then looks for an order that
// takes that slaughter lot. There is no return value: the caller must test v_erro afterwards. It
// does nothing unless the item asks for the lot on the label and exigeDataAbate() holds.
void LeituraCodigo::validarDataAbateRastreio(const CodigoBarra& codigo, const db::Value& sequencialProduto)
{
    if (lista_.item.campo(QStringLiteral("LOTE_ABATE_ETIQUETA")).asInteger() == 0 || !validacao_.exigeDataAbate())
        return;
    if (!codigo.idRegistroAbate) {
        validacao_.recusaCampo(tr("Registro Abate(") + codigo.registroAbateTexto + tr(") Inválido!"), 20);
        return;
    }
    const Registro lote = sql::loteAbateDoRegistro(*codigo.idRegistroAbate, &validacao_.memoria());
    const QDate lida = lote.campo(QStringLiteral("DATA_ABATE")).asDate();
    if (lida != lista_.item.campo(QStringLiteral("DATA_ABATE")).asDate()) {
        validacao_.recusaPadrao({{Aviso::Janela::Mensagem,
                                  tr("Data de Abate lido(") + lida.toString(QStringLiteral("dd/MM/yyyy")) +
                                      tr(") diferente da Matéria-Prima Informada na OP!"),
                                  15}});
        return;
    }
    const Registro ordem = sql::ordemDoLoteAbate(
        lote.campo(QStringLiteral("ID_LOTE_ABATE")), sequencialProduto, lista_.item.campo(QStringLiteral("DATA")),
        lista_.NomeTerminal, lista_.parametros.campo(QStringLiteral("CONTROLA_PRODUCAO_TERMINAL")).asInteger() == 1);
    if (!ordem.vazio()) {
        // While a pallet is being validated the current order is kept, but the product is still
        // applied.
        if (!estado_.ValidandoPallet)
            acoes_.selecionarOrdemProducao(ordem.campo(QStringLiteral("ID_ORDEM_PRODUCAO")));
        aplicarProduto(ordem.campo(QStringLiteral("CODIGO_PRODUTO")).asString());
        return;
    }
    // Finding no order is a refusal only in version 2 without erroUSB; otherwise the reading goes
    // on with the order already selected.
    if (estado_.versaoControleEstoque == 2 && !estado_.erroUSB)
        validacao_.recusaCampo(tr("O Lote (") + lote.campo(QStringLiteral("NUMERO_LOTE")).asString() + tr(") Sequência ( ") +
                                   lote.campo(QStringLiteral("SEQUENCIA")).asString() +
                                   tr(" ) deste Produto não está cadastrado na Matéria-Prima da OP ") +
                                   lista_.item.campo(QStringLiteral("ID_TABELA_PCP")).asString() + tr("! Verifique!"),
                               20);
}

// Looks for the active order that uses the label's product on this line and date. It needs
// loteEntrada open, and works only when the parameter is 1.
void LeituraCodigo::localizaMateriaPrima()
{
    if (lista_.parametros.campo(QStringLiteral("LOCALIZA_MATERIA_PRIMA_DESOSSA")).asInteger() != 1)
        return;
    db::Query q = sql::materiasPrimasAtivas(lista_.linha.campo(QStringLiteral("ID_LINHA_PRODUCAO")),
                                            lista_.item.campo(QStringLiteral("DATA")),
                                            estado_.loteEntrada.campo(QStringLiteral("SEQUENCIAL_PRODUTO")));
    // One row settles the order and product without asking; no row changes nothing and is not an
    // error here.
    if (q.rowCount() <= 1) {
        if (q.eof())
            return;
        if (!estado_.ValidandoPallet)
            acoes_.selecionarOrdemProducao(q.field(QStringLiteral("ID_ORDEM_PRODUCAO")));
        aplicarProduto(q.field(QStringLiteral("CODIGO_PRODUTO")).asString());
        return;
    }
    // With several orders none is chosen. Under erroUSB the method also stays silent and v_erro is
    // left as it was.
    if (estado_.erroUSB)
        return;
    QStringList descricoes;
    for (; !q.eof(); q.next())
        descricoes << q.field(QStringLiteral("DESCRICAO")).asString();
    validacao_.recusaCampo(tr("Operação não Permitida! Existem mais de uma OP Ativa para a Matéria-Prima ") +
                               descricoes.join(QStringLiteral(",") + kLinha),
                           20);
}

} // namespace desossa::station
