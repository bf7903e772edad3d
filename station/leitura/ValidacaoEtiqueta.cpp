/*
 * Decides whether a scanned or typed label may be consumed by the production order. The text in
 * estado_.CodBarra is resolved to an entry lot or a slaughter record, and ordered checks run on it
 * until one refuses. A refusal goes to acoes_ as a decision and leaves v_erro set; nothing here
 * resets that flag, so it has to be clear before a reading starts. Accepted data is written to
 * estado_ and to the controls, and then the weighing is confirmed, opened or released. The checks
 * share statement results through memoria_, held for one reading by its Escopo.
 */
#include "station/leitura/ValidacaoEtiqueta.h"

#include "db/Query.h"
#include "frame/DbHelpers.h"
#include "station/leitura/EtiquetasRastreadas.h"
#include "station/leitura/LeituraSql.h"

namespace desossa::station {

namespace {

const QString kLinha = QStringLiteral("\n");

bool modoLeitor(FormaEntrada f)
{
    return f == FormaEntrada::Leitor || f == FormaEntrada::LeitorBalanca;
}

} // namespace

Decisao ValidacaoEtiqueta::produtoNaoInformado()
{
    estado_.v_erro = true;
    Decisao d;
    d.aceita = false;
    d.avisos.push_back({Aviso::Janela::Informacao, tr("É necessário informar o produto!"), 0, false});
    d.focar = Campo::Produto;
    return d;
}

ValidacaoEtiqueta::ValidacaoEtiqueta(EstadoEstacao& estado, const ContextoLista& lista, const DadosEstacao& dados,
                                     ControlesLeitura& controles, AcoesLeitura& acoes)
    : estado_(estado), lista_(lista), dados_(dados), c_(controles), acoes_(acoes)
{
}

// ---------------------------------------------------------------------------------------------
// Refusals

bool ValidacaoEtiqueta::erroUsbDoLeitor() const
{
    return c_.entradaManual && modoLeitor(estado_.forma) && c_.tipoLeitor == QLatin1Char('L');
}

// Common refusal, shaped by the options in Recusa: the sound, whether a hook rack being read is
// marked as failed, whether the reader error ignores the entry form, and the field to clear and
// focus. The controls are changed before acoes_.mostrar, so whatever it does already finds the
// label cleared.
void ValidacaoEtiqueta::recusaPadrao(const Recusa& r)
{
    Decisao d;
    d.aceita = false;
    d.som = r.som ? Decisao::Som::Erro : Decisao::Som::Nenhum;
    d.avisos.push_back(r.aviso);
    if (r.erroUsbEmQualquerModo ? c_.entradaManual && c_.tipoLeitor == QLatin1Char('L') : erroUsbDoLeitor())
        estado_.erroUSB = true;
    // Refusals that pass flagGancheira as false leave the rack unmarked, so one bad label does not
    // fail the whole rack.
    if (r.flagGancheira && estado_.lendo_gancheira)
        estado_.erroEtqGancheira = true;
    // The label and CodBarra are emptied whatever r.campo says; that option just picks the field
    // the decision clears and focuses. Without manual entry all of them stay as they are.
    if (c_.entradaManual) {
        c_.etiqueta.clear();
        c_.etiquetaHabilitada = true;
        estado_.CodBarra.clear();
        d.limpar = r.campo;
        d.focar = r.campo;
    }
    estado_.v_erro = true;
    acoes_.mostrar(d);
}

// Clears the label whether or not it was typed, unlike recusaPadrao, and does not touch erroUSB,
// so callers set that flag before calling.
void ValidacaoEtiqueta::recusaEtiqueta(const QString& texto, int fonte)
{
    c_.etiqueta.clear();
    c_.etiquetaHabilitada = true;
    estado_.CodBarra.clear();
    estado_.v_erro = true;
    acoes_.mostrar(Decisao::recusa(texto, fonte, Campo::Etiqueta));
}

void ValidacaoEtiqueta::recusaCampo(const QString& texto, int fonte)
{
    c_.etiqueta.clear();
    c_.etiquetaHabilitada = true;
    estado_.CodBarra.clear();
    estado_.v_erro = true;
    Decisao d = Decisao::recusa(texto, fonte);
    // Only a read-only product is emptied at this step, together with the decision's field to
    // clear; limpaDados then runs after the message in both cases.
    if (c_.produtoSomenteLeitura) {
        c_.produto.clear();
        d.limpar = Campo::Produto;
    }
    acoes_.mostrar(d);
    acoes_.limpaDados();
}

// ---------------------------------------------------------------------------------------------
// Label number and stock label

NumeroCaixa ValidacaoEtiqueta::numeroCaixa(const QString& codigo) const
{
    const QString t = codigo.trimmed();
    // A tracked quarter label is itself the number of the quarter's entry lot.
    if (reconhecerCodigo(t).tipo == TipoCodigo::Rastreado) {
        // The whole code is the number, with the side as a digit, so no layout is consulted and
        // its full length is reported.
        const QString numero = bandaEmDigito(t);
        return {numero, int(numero.size())};
    }
    // Part of the cache key, since codes of one length may be cut differently depending on whether
    // the company is printed.
    const bool imprimeEmpresa = dados_.parametroNumeroEtiqueta.campo(QStringLiteral("IMPRIME_EMPRESA")).asInteger() == 1;
    // Layouts are configuration: read once per station session.
    const std::pair<int, bool> chave(int(t.size()), imprimeEmpresa);
    // A layout stays cached for as long as estado_ keeps the map, even if the statement found
    // none, so a changed configuration is not seen until the map is emptied.
    auto layout = estado_.layoutsCodigoBarras.find(chave);
    if (layout == estado_.layoutsCodigoBarras.end())
        layout = estado_.layoutsCodigoBarras.emplace(chave, sql::layoutCodigoBarras(chave.first, imprimeEmpresa)).first;
    return cortarNumeroCaixa(t, layout->second);
}

bool ValidacaoEtiqueta::abrirLoteEntrada(const QString& numero)
{
    // Replaces the lot in the state even when nothing is found, so data of the previous label
    // cannot linger; later checks read estado_.loteEntrada and not a returned record.
    estado_.loteEntrada = sql::leituraEtiqueta(&memoria_, chavesLeitura(numero));
    return !estado_.loteEntrada.vazio();
}

// Gathers the keys that one label read may need. The box number comes from the argument but the
// tracked part from estado_.CodBarra, so both have to describe the same label at the time of the
// call.
sql::ChavesLeitura ValidacaoEtiqueta::chavesLeitura(const QString& numero) const
{
    sql::ChavesLeitura chaves;
    chaves.numeroCaixa = numero;
    chaves.codigoEmpresa = dados_.codigoEmpresa;
    chaves.idOrdemProducao = dados_.ordem.campo(QStringLiteral("ID_ORDEM_PRODUCAO"));
    chaves.sequencialProdutoOrdem = dados_.ordem.campo(QStringLiteral("SEQUENCIAL_PRODUTO"));
    // A tracked label's own checks take the code with its side as a digit.
    const CodigoBarra codigo = reconhecerCodigo(bandaEmDigito(estado_.CodBarra.trimmed()));
    if (codigo.tipo == TipoCodigo::Rastreado && codigo.idRegistroAbate) {
        chaves.idRegistroAbate = codigo.idRegistroAbate;
        chaves.letraBanda = letraBanda(codigo.bandaLida);
        chaves.tipoPeca = codigo.tipoPeca;
        chaves.codigo = codigo.codigo;
        chaves.etiqueta = c_.etiqueta.trimmed();
        chaves.habilitadoUE = estado_.habilitadoUE;
    }
    return chaves;
}

void ValidacaoEtiqueta::confirmar()
{
    // Forgotten on both sides of the call: the confirmation must not answer from rows read during
    // the checks, and what follows must not see rows read before the confirmation.
    memoria_.esquecer();
    acoes_.confirmar();
    memoria_.esquecer();
}

void ValidacaoEtiqueta::liberarPesagem()
{
    memoria_.esquecer();
    acoes_.liberarPesagem();
    memoria_.esquecer();
}

// True means refused, as in the recusa methods that return a result. lerOuValidar skips this check
// while a rack is being read, since the labels belonging to that rack would be refused.
bool ValidacaoEtiqueta::etiquetaDaGancheira(const QString& numero)
{
    const db::Value gancheira = sql::gancheiraDaEtiqueta(numero, &memoria_);
    if (gancheira.isNull())
        return false;
    recusaPadrao({{Aviso::Janela::Mensagem,
                   tr("Operação não permitida.") + kLinha + tr(" A Etiqueta lida pertence à Gancheira ") +
                       gancheira.asString() + tr(" !"),
                   24}});
    return true;
}

bool ValidacaoEtiqueta::recusaDevolucao()
{
    const Registro& le = estado_.loteEntrada;
    // Both must hold: a DEV lot that has been released passes, and so does any other kind of
    // movement whatever LIBERADO says.
    if (le.campo(QStringLiteral("ESPECIE_MOVIMENTO")).asString() != QLatin1String("DEV") ||
        le.campo(QStringLiteral("LIBERADO")).asInteger() != 0)
        return false;
    recusaCampo(tr("Operação não permitida! Esta etiqueta é de origem \"Devolução\" e a mesma encontra-se em "
                   "aberto! É necessário concluir a Devolução para efetuar a saida desta etiqueta!"),
                20);
    return true;
}

// An order without a tracking id accepts any label. For an order with 120, a label with 120
// passes, one with 0 is refused as having none, and one with 95 is refused with 95 in the message.
bool ValidacaoEtiqueta::recusaRastreio()
{
    const Registro& le = estado_.loteEntrada;
    const qint64 rastreioOrdem = dados_.ordem.campo(QStringLiteral("ID_RECEPCAO_ITEM_RASTREADO")).asInteger();
    if (le.vazio() || rastreioOrdem == 0)
        return false;
    const qint64 rastreioEtiqueta = le.campo(QStringLiteral("ID_RASTREIO_ORIGEM")).asInteger();
    if (rastreioEtiqueta == rastreioOrdem)
        return false;
    if (rastreioEtiqueta == 0)
        recusaCampo(tr("Operação não permitida! Etiqueta lida não possui o Rastreio informado !"), 20);
    else
        recusaCampo(tr("Operação não permitida! Rastreio da Ordem de Produção esta divergente do rastreio da "
                       "etiqueta Lida ( ") +
                        QString::number(rastreioEtiqueta) + tr(" ) !"),
                    20);
    return true;
}

bool ValidacaoEtiqueta::recusaSif()
{
    const QString sifEtiqueta = estado_.loteEntrada.campo(QStringLiteral("CODIGO_SIF")).asString().trimmed();
    const QString sifOrdem = sql::sifDaOrdem(dados_.ordem.campo(QStringLiteral("ID_ORDEM_PRODUCAO")), &memoria_).trimmed();
    // Compared as trimmed text, so 042 and 42 differ. A blank code on either side counts as
    // nothing to compare and passes.
    if (sifEtiqueta.isEmpty() || sifOrdem.isEmpty() || sifEtiqueta == sifOrdem)
        return false;
    // Set without asking erroUsbDoLeitor, so this refusal counts as a reader error in every entry
    // form.
    estado_.erroUSB = true;
    // Inside a hook rack only this label is refused; the rack goes on.
    estado_.v_erro = true;
    acoes_.mostrar(Decisao::recusa(
        tr("Não é permitido gravar o SIF ") + sifEtiqueta + tr("!") + kLinha + tr("O lote de Matéria-Prima ") +
            lista_.item.campo(QStringLiteral("ID_ORDEM_PRODUCAO")).asString() + tr(", da Ordem de Produção ") +
            lista_.item.campo(QStringLiteral("ID_TABELA_PCP")).asString() + tr(" pertence ao SIF ") + sifOrdem +
            tr("!"),
        25));
    return true;
}

QString ValidacaoEtiqueta::textoVencida() const
{
    const Registro& le = estado_.loteEntrada;
    if (le.vazio() || lista_.linha.campo(QStringLiteral("BLOQUEIA_MATERIA_PRIMA_VENCIDA")).asInteger() != 1)
        return {};
    // A label without validity date counts as expired.
    const QDate validade = le.campo(QStringLiteral("DATA_VALIDADE")).asDate();
    // The validity day itself still passes, by the date of DataServidor: with validity 10/05 the
    // label is accepted on 10/05 and refused on 11/05.
    if (validade.isValid() && DataServidor().date() <= validade)
        return {};
    const QString data = validade.isValid() ? validade.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    return estado_.vLendoPallet ? tr("Operação não permitida! Produto com data validade vencida (") + data +
                                      tr(") dentro deste Pallet! Verifique!")
                                : tr("Operação não permitida! Produto com data validade vencida (") + data +
                                      tr(")! Verifique!");
}

// As with textoVencida, an empty text means no refusal to the caller. The history supplies the
// message, in its pallet or single wording; the fixed text is used when a blocked lot has no
// history row.
QString ValidacaoEtiqueta::textoBloqueio() const
{
    const Registro& le = estado_.loteEntrada;
    if (le.campo(QStringLiteral("BLOQUEADO")).asInteger() != 1)
        return {};
    const Registro historico = sql::historicoBloqueio(le.campo(QStringLiteral("ID_LOTE_ENTRADA")));
    if (historico.vazio())
        return tr("Operação não permitida! Esse produto foi bloqueado pelo processo de Bloqueio Produção dentro "
                  "deste Pallet! Verifique!");
    return historico
        .campo(estado_.vLendoPallet ? QStringLiteral("MENSAGEM_ERRO_PALLET") : QStringLiteral("MENSAGEM_ERRO"))
        .asString();
}

bool ValidacaoEtiqueta::recusaRecepcaoFisica()
{
    const qint64 daOrdem = dados_.ordem.campo(QStringLiteral("ID_RECEPCAO_PRODUTO")).asInteger();
    const qint64 daEtiqueta = estado_.loteEntrada.campo(QStringLiteral("ID_RECEPCAO_PRODUTO")).asInteger();
    // An order with no physical reception demands nothing. For order reception 300, a label from
    // 300 passes, one from 301 is refused with both numbers, and one with 0 is refused as having
    // no reception.
    if (daOrdem == 0 || daOrdem == daEtiqueta)
        return false;
    const QString texto =
        daEtiqueta != 0 ? tr("Esta etiqueta possui entrada de Recepção Física (") + QString::number(daEtiqueta) +
                              tr(") e a matéria-prima Informada está com à ( ") + QString::number(daOrdem) + tr(") ")
                        : tr("Esta etiqueta não possui entrada de Recepção Física e a matéria-prima está com a "
                             "Recepção ( ") +
                              QString::number(daOrdem) + tr(") ");
    recusaPadrao({{Aviso::Janela::Mensagem, texto, 12}});
    return true;
}

// ---------------------------------------------------------------------------------------------
// Box label

void ValidacaoEtiqueta::lerEtiquetaCaixa()
{
    lerOuValidar(Modo::Leitura);
}

void ValidacaoEtiqueta::validarEtiqueta()
{
    // Leaves out the rack, tracking, expiry, blocking and reception checks and does not confirm or
    // open a weighing. It still fills estado_, the product and, outside reader with scale, the
    // weight.
    lerOuValidar(Modo::Validacao);
}

// Common path of reading and validating: the code is cut to a box number, its lot is loaded into
// estado_, and the checks on that lot run until one refuses. A lot that passes goes to
// aceitarDireto or aceitarQuarteio, and the latter may still refuse.
void ValidacaoEtiqueta::lerOuValidar(Modo modo)
{
    const sql::MemoriaLeitura::Escopo escopo(memoria_);
    const bool leitura = modo == Modo::Leitura;
    // Cleared up front because aceitarDireto does not fill it; a direct label would otherwise keep
    // the reception type of the label before.
    estado_.v_tipo_recepcao.clear();
    const CodigoBarra codigo = reconhecerCodigo(estado_.CodBarra);
    const NumeroCaixa numero = numeroCaixa(codigo.codigo);
    // Only codes starting with R read in a reader mode carry a piece; a negative one is stored as
    // 0.
    estado_.tipo_peca = modoLeitor(estado_.forma) && codigo.codigo.startsWith(QLatin1Char('R'))
                            ? std::max(codigo.tipoPeca, 0)
                            : 0;

    // The label's first read of this reading comes before its checks, which keep their order.
    if (memoria_.ativa)
        sql::leituraEtiqueta(&memoria_, chavesLeitura(numero.numero));
    if (leitura && !estado_.lendo_gancheira && etiquetaDaGancheira(numero.numero))
        return;
    if (!codigo.caracteresValidos || !numero.valido()) {
        recusaPadrao({{Aviso::Janela::Mensagem, tr("Código de Barras Inválido!"), 24}});
        return;
    }
    if (!abrirLoteEntrada(numero.numero)) {
        recusaPadrao({{Aviso::Janela::Mensagem, tr("Etiqueta Inexistente!"), 24}});
        return;
    }
    if (recusaDevolucao() || (leitura && recusaRastreio()))
        return;
    const Registro& le = estado_.loteEntrada;
    // All four conditions are needed: the same quarter label passes this check with reader and
    // scale, or under another stock control version.
    if (dados_.parametros.campo(QStringLiteral("UTILIZA_QUEBRA_FRIO_DESOSSA")).asInteger() == 1 &&
        estado_.forma == FormaEntrada::Leitor && !le.campo(QStringLiteral("ID_QUARTEIO")).isNull() &&
        estado_.versaoControleEstoque == 1) {
        recusaPadrao({{Aviso::Janela::Mensagem, tr("Essa etiqueta de quarteio só pode ser lida na opção Leitor/Balança!"),
                       18},
                      true,
                      true,
                      true});
        return;
    }
    if (recusaSif())
        return;
    estado_.v_apuracao_quantidade_expedida = int(le.campo(QStringLiteral("APURACAO_QUANTIDADE_EXPEDIDA")).asInteger());
    estado_.v_tipo_classificacao = le.campo(QStringLiteral("TIPO_CLASSIFICACAO")).asString();
    estado_.LeuProdutoCompostoBalanca = le.campo(QStringLiteral("PRODUTO_COMPOSTO")).asInteger() == 1;
    if (sql::loteConsumido(le.campo(QStringLiteral("ID_LOTE_ENTRADA")), &memoria_)) {
        recusaPadrao({{Aviso::Janela::Mensagem, tr("Etiqueta já lida na Desossa!"), 24}});
        return;
    }
    if (leitura) {
        // Expired and blocked labels are skipped inside a hook rack; the rack goes on.
        for (const QString& texto : {textoVencida(), textoBloqueio()})
            if (!texto.isEmpty()) {
                recusaPadrao({{Aviso::Janela::Mensagem, texto, 20}, true, false});
                return;
            }
        if (recusaRecepcaoFisica())
            return;
    }

    // Boxes taken whole, without quarter data. Both item ids have to be present here, while
    // destinoSemCarcaca is content with one, so a box with a single id goes through
    // aceitarQuarteio.
    const bool direta = lista_.item.campo(QStringLiteral("OPERACAO")).asString() == QLatin1String("R") ||
                        estado_.vFormaMovimentacao == QLatin1String("S") ||
                        (!le.campo(QStringLiteral("ID_ITEM_TABELA_PCP")).isNull() &&
                         !le.campo(QStringLiteral("ID_ITEM_RECEPCAO_PRODUTO")).isNull());
    bool pesagemAberta = false;
    if (direta)
        pesagemAberta = aceitarDireto(modo);
    else
        aceitarQuarteio(modo);
    // Quarter labels reach this point with no weighing open. aceitarDireto has already opened one
    // in this form, and without pesagemAberta it would be opened twice.
    if (leitura && !estado_.v_erro && !pesagemAberta && !c_.pesagemManual &&
        estado_.forma == FormaEntrada::LeitorBalanca) {
        acoes_.selecionarProduto();
        acoes_.abrirPesagem(true);
    }
}

void ValidacaoEtiqueta::preencherProduto()
{
    const bool reclassifica = lista_.parametros.campo(QStringLiteral("RECLAS_PRODUTOS_ENTR_DESOSSA")).asInteger() != 0;
    // When products may be reclassified on entry, a product already in the field wins over the one
    // on the label.
    if (reclassifica && !c_.produto.trimmed().isEmpty())
        return;
    c_.produto = estado_.loteEntrada.campo(QStringLiteral("CODIGO_PRODUTO")).asString();
    c_.descricaoProduto = estado_.loteEntrada.campo(QStringLiteral("DESC_PRODUTO")).asString();
}

// Takes the product, address and piece count straight from the lot, with no carcass lookup. The
// result tells whether a weighing was opened, not whether the label was accepted.
bool ValidacaoEtiqueta::aceitarDireto(Modo modo)
{
    const Registro& le = estado_.loteEntrada;
    estado_.id_lote_entrada = le.campo(QStringLiteral("ID_LOTE_ENTRADA")).asFloat();
    estado_.id_endereco_almoxarifado = le.campo(QStringLiteral("ID_ENDERECO_ALMOXARIFADO")).asFloat();
    preencherProduto();
    // With reader and scale the weight field is left alone, since the weighing supplies it.
    if (estado_.forma != FormaEntrada::LeitorBalanca)
        c_.peso = le.campo(QStringLiteral("PESO")).asFloat();
    if (modo == Modo::Validacao)
        return false;
    c_.pecas = int(le.campo(QStringLiteral("QUANTIDADE")).asInteger());
    // Only switched on here: a label of one piece does not switch off a rack mode already set.
    if (c_.pecas > 1)
        c_.gancheira = true;
    bool aberta = false;
    if (estado_.forma == FormaEntrada::LeitorBalanca) {
        acoes_.selecionarProduto();
        acoes_.abrirPesagem(false);
        aberta = true;
    }
    // Confirmation is left for later with the scale or inside a pallet; otherwise it happens here
    // and empties memoria_.
    if (estado_.forma == FormaEntrada::LeitorBalanca || estado_.vLendoPallet)
        acoes_.mostrarPainelLeitura(true);
    else
        confirmar();
    return aberta;
}

// Accepts a label that comes from a quarter. It fills estado_ step by step while checking, so a
// refusal further down leaves ids of the refused label there, and v_erro is what tells callers not
// to go on with them.
void ValidacaoEtiqueta::aceitarQuarteio(Modo modo)
{
    const Registro& le = estado_.loteEntrada;
    const Registro quarteio = sql::etiquetaQuarteio(le.campo(QStringLiteral("ID_LOTE_ENTRADA")), &memoria_);
    if (quarteio.vazio()) {
        recusaPadrao({{Aviso::Janela::Mensagem, tr("A Etiqueta lida não foi localizada no sistema!"), 24}});
        return;
    }
    estado_.id_lote_entrada = quarteio.campo(QStringLiteral("ID_LOTE_ENTRADA")).asFloat();
    estado_.id_endereco_almoxarifado = le.campo(QStringLiteral("ID_ENDERECO_ALMOXARIFADO")).asFloat();
    estado_.id_carcaca_pesagem = quarteio.campo(QStringLiteral("ID_CARCACA_PESAGEM")).asFloat();
    estado_.banda = int(quarteio.campo(QStringLiteral("BANDA")).asInteger());
    estado_.sobraProducao = int(quarteio.campo(QStringLiteral("SOBRA_PRODUCAO")).asInteger());
    preencherProduto();

    const double peso = le.campo(QStringLiteral("PESO")).asFloat();
    if (peso <= 0) {
        // Inside a hook rack only this label is refused; the rack goes on.
        estado_.v_erro = true;
        acoes_.mostrar(Decisao::recusa(
            tr("Atenção, peso do produto não pode ser menor ou igual a zero! Verifique!"), 20));
        return;
    }
    if (estado_.forma != FormaEntrada::LeitorBalanca)
        c_.peso = peso;

    if (estado_.versaoControleEstoque == 2) {
        const QString tabela = lista_.item.campo(QStringLiteral("ID_TABELA_PCP")).asString();
        // Needs c_.produto already filled by preencherProduto. The two kinds have to agree: an
        // order asking for leftovers refuses a normal label, and an order for normal production
        // refuses a leftover one.
        const bool sobra = materiaPrimaSobra();
        QString texto;
        if (!materiaPrimaEmOPAtiva())
            texto = tr("Este Produto não está cadastrado como Matéria-Prima em nenhuma das OP Ativas! Verifique!");
        else if (sobra && estado_.sobraProducao != 1)
            texto = tr("Operação não permitida! Na OP ") + tabela + tr(" foi indicado que a Materia-Prima ") +
                    c_.produto + c_.descricaoProduto + tr(" precisa ser do tipo sobra de produção!");
        else if (!sobra && estado_.sobraProducao == 1)
            texto = tr("Operação não permitida! A etiqueta lida é de sobra de produção e na OP ") + tabela +
                    tr(" foi indicado que a Materia-Prima ") + c_.produto + c_.descricaoProduto +
                    tr(" deve ser de produção normal!");
        if (!texto.isEmpty()) {
            recusaPadrao({{Aviso::Janela::Mensagem, texto, 20}, true, true, false, Campo::Produto});
            return;
        }
        ajustarFormaEntrada();
    }

    const qint64 quantidade = le.campo(QStringLiteral("QUANTIDADE")).asInteger();
    const db::Value maxima = dados_.parametros.campo(QStringLiteral("PECAS_MAXIMA_GANCHEIRA"));
    // A null limit means no limit, and the limit itself is allowed: with 4, a label of 4 pieces
    // passes and one of 5 is refused.
    if (!maxima.isNull() && quantidade > maxima.asInteger()) {
        recusaPadrao({{Aviso::Janela::Mensagem,
                       tr("Operação não Permitida! A Quantidade de Peças da Etiqueta é maior que a Quantidade Máxima "
                          "Configurada nos Parâmetros da Produção."),
                       20}});
        return;
    }
    if (modo == Modo::Leitura) {
        c_.pecas = int(quantidade);
        if (c_.pecas > 1)
            c_.gancheira = true;
    }
    if (c_.produto.trimmed().isEmpty()) {
        Decisao d = produtoNaoInformado();
        acoes_.mostrar(d);
        return;
    }

    estado_.v_tipo_recepcao = sql::tipoRecepcao(le.campo(QStringLiteral("ID_LOTE_ENTRADA")), &memoria_).asString();
    const bool recepcaoR = estado_.v_tipo_recepcao == QLatin1String("R");
    // A nonzero id is needed to enter the lookup below, so reception R borrows 1 and passes its
    // lot as well, going back to 0 afterwards. Other receptions search by their own weighing id,
    // with a null lot.
    if (recepcaoR)
        estado_.id_carcaca_pesagem = 1;
    if (estado_.id_carcaca_pesagem != 0) {
        const Registro registro =
            sql::registroAbate(estado_.id_carcaca_pesagem,
                               recepcaoR ? le.campo(QStringLiteral("ID_LOTE_ENTRADA")) : db::Value(), QString(), &memoria_);
        if (!registro.vazio()) {
            aplicarRegistroAbate(registro);
            const QDate daOrdem = lista_.item.campo(QStringLiteral("DATA_ABATE")).asDate();
            const QDate doRegistro = registro.campo(QStringLiteral("DATA_ABATE")).asDate();
            // Refuses only when both dates are known. exigeDataAbate stands last because it may
            // read statements, which equal dates make needless.
            if (daOrdem.isValid() && doRegistro.isValid() && daOrdem != doRegistro && exigeDataAbate()) {
                recusaPadrao({{Aviso::Janela::Mensagem,
                               tr("Data de Abate lido(") + doRegistro.toString(QStringLiteral("dd/MM/yyyy")) +
                                   tr(") diferente da Matéria-Prima Informada na OP!"),
                               15}});
                return;
            }
        }
        if (recepcaoR)
            estado_.id_carcaca_pesagem = 0;
    }
    if (modo == Modo::Validacao)
        return;
    // The weighing itself is opened by lerOuValidar after the return, not here.
    if (estado_.forma == FormaEntrada::LeitorBalanca)
        acoes_.selecionarProduto();
    if (estado_.forma == FormaEntrada::LeitorBalanca || estado_.vLendoPallet)
        acoes_.mostrarPainelLeitura(true);
    else
        confirmar();
}

// Copies the carcass classification to the controls and locks it, and leaves in estado_ the record
// id and the age range that regraCronologia compares.
void ValidacaoEtiqueta::aplicarRegistroAbate(const Registro& registro)
{
    c_.especie = registro.campo(QStringLiteral("ID_ESPECIE"));
    c_.tipificacao = registro.campo(QStringLiteral("ID_TIPIFICACAO"));
    c_.qualidade = registro.campo(QStringLiteral("ID_QUALIDADE"));
    c_.carcacaTravada = true;
    estado_.id_registro_abate = registro.campo(QStringLiteral("ID_REGISTRO_ABATE")).asFloat();
    estado_.minimoMesesCronologia = registro.campo(QStringLiteral("IDADE_MINIMA")).asFloat();
    estado_.maximoMesesCronologia = registro.campo(QStringLiteral("IDADE_MAXIMA")).asFloat();
}

// ---------------------------------------------------------------------------------------------
// Tracked quarter label

void ValidacaoEtiqueta::lerEtiquetaRastreabilidade()
{
    // Two routes start here. In a reader form with ProcessoEtiqueta off, the code is exchanged for
    // its quarter's lot number and read as a box. Otherwise the code itself is checked against its
    // slaughter record and the destination rules, then collected for the hook or released for
    // weighing.
    const sql::MemoriaLeitura::Escopo escopo(memoria_);
    // Side "A"/"B" is written as "1"/"2" from here on.
    estado_.CodBarra = bandaEmDigito(estado_.CodBarra);
    estado_.LeuEtiquetaRastreabilidade = true;
    const CodigoBarra codigo = reconhecerCodigo(estado_.CodBarra);
    const bool leitor = modoLeitor(estado_.forma);

    if (leitor) {
        if (!codigo.tamanhoRastreado) {
            if (erroUsbDoLeitor())
                estado_.erroUSB = true;
            acoes_.mostrarPainelLeitura(false);
            recusaEtiqueta(tr("Etiqueta inválida!"), 27);
            return;
        }
        estado_.tipo_peca = std::max(codigo.tipoPeca, 0);
    }
    abrirLoteEntrada(codigo.codigo);
    if (recusaSif())
        return;

    if (!estado_.ProcessoEtiqueta && leitor) {
        // Quarter labels are not printed: the code names the quarter, whose lot is read.
        estado_.id_registro_abate = double(codigo.idRegistroAbate.value_or(0));
        estado_.banda = codigo.banda;
        const db::Value numero =
            sql::loteDoQuarteio(codigo.idRegistroAbate ? db::Value(*codigo.idRegistroAbate) : db::Value(),
                                codigo.tipoPeca, codigo.banda, codigo.codigo, dados_.codigoEmpresa);
        if (numero.isNull()) {
            if (erroUsbDoLeitor())
                estado_.erroUSB = true;
            recusaEtiqueta(tr("Operação não permitida!") + kLinha + tr("Não foi gerado Quarteio para esta Etiqueta!"),
                           20);
            return;
        }
        // From here the lot number takes the code's place, and lerOuValidar works out tipo_peca
        // again from it, replacing the value set above.
        estado_.CodBarra = numero.asString();
        lerEtiquetaCaixa();
        return;
    }
    if (estado_.forma != FormaEntrada::LeitorBalanca) {
        recusaPadrao({{Aviso::Janela::Mensagem,
                       tr("Operação não permitida!") + kLinha +
                           tr("Para ler etiqueta da Rastreabilidade é necessário informar a forma entrada \"Leitor e "
                              "Balança\"!"),
                       20},
                      true,
                      false});
        return;
    }

    if (codigo.tipo != TipoCodigo::Rastreado || !codigo.tamanhoRastreado) {
        recusaPadrao({{Aviso::Janela::Mensagem,
                       tr("Código de Barras Inválido!") + kLinha + tr("CodBar deve ter 16 posições!"), 27},
                      false});
        return;
    }
    if (codigo.tipoPeca < 1 || codigo.tipoPeca > 3) {
        recusaPadrao({{Aviso::Janela::Mensagem,
                       tr("Código de Barras com Origem (") + codigo.pecaLida + tr(") Inválida!"), 23}});
        return;
    }
    if (codigo.banda == 0) {
        recusaPadrao({{Aviso::Janela::Mensagem,
                       tr("Código de Barras com Banda (") + codigo.bandaLida + tr(") Inválida!"), 23}});
        return;
    }
    // The steps below dereference idRegistroAbate, so this test has to stay ahead of them.
    if (!codigo.idRegistroAbate) {
        recusaPadrao({{Aviso::Janela::Mensagem,
                       tr("Registro Abate(") + codigo.registroAbateTexto + tr(") Inválido!"), 20}});
        return;
    }
    // Looks for the piece by record, side and piece type; etiquetaRastreadaJaLida further down
    // looks for the code itself, so the two checks do not replace each other.
    if (sql::pecaJaLida(*codigo.idRegistroAbate, letraBanda(codigo.bandaLida), codigo.tipoPeca, &memoria_)) {
        recusaPadrao({{Aviso::Janela::Mensagem, tr("A Etiqueta já foi lida!"), 23}});
        return;
    }
    estado_.id_registro_abate = double(*codigo.idRegistroAbate);
    estado_.banda = codigo.banda;
    if (etiquetaRastreadaJaLida(codigo))
        return;

    const Registro registro = sql::registroAbatePorId(*codigo.idRegistroAbate, &memoria_);
    if (registro.vazio()) {
        recusaPadrao({{Aviso::Janela::Mensagem,
                       tr("Registro Abate (") + QString::number(*codigo.idRegistroAbate) + tr(") não encontrado!"),
                       20}});
        return;
    }
    QString tipoRecepcao = sql::tipoRecepcao(estado_.loteEntrada.campo(QStringLiteral("ID_LOTE_ENTRADA")), &memoria_).asString();
    // Every string contains the empty one, so an empty type would pass the REC test below; X does
    // not occur in it.
    if (tipoRecepcao.isEmpty())
        tipoRecepcao = QStringLiteral("X");
    estado_.id_carcaca_pesagem = registro.campo(QStringLiteral("ID_CARCACA_PESAGEM")).asFloat();
    // REC is used as a set of letters: R, E or C each match. Such a carcass without weighing gets
    // 1, which takes it past the refusal for a missing weighing below.
    if (estado_.id_carcaca_pesagem == 0 && QStringLiteral("REC").contains(tipoRecepcao))
        estado_.id_carcaca_pesagem = 1;
    estado_.id_endereco_almoxarifado = registro.campo(QStringLiteral("ID_ENDERECO_ALMOXARIFADO")).asFloat();
    estado_.minimoMesesCronologia = registro.campo(QStringLiteral("IDADE_MINIMA")).asFloat();
    estado_.maximoMesesCronologia = registro.campo(QStringLiteral("IDADE_MAXIMA")).asFloat();
    if (estado_.id_carcaca_pesagem == 0) {
        recusaPadrao({{Aviso::Janela::Mensagem,
                       tr("Não foi encontrada a pesagem da carcaça para esta etiqueta lida!"), 20}});
        return;
    }
    const QDate daOrdem = lista_.item.campo(QStringLiteral("DATA_ABATE")).asDate();
    const QDate doRegistro = registro.campo(QStringLiteral("DATA_ABATE")).asDate();
    // Stricter than aceitarQuarteio: exigeDataAbate is not asked, and a record without a valid
    // date is refused when the order has one.
    if (daOrdem.isValid() && daOrdem != doRegistro) {
        recusaPadrao({{Aviso::Janela::Mensagem,
                       tr("Operação não permitida!") + kLinha + tr("Esta etiqueta pertence ao abate de \"") +
                           doRegistro.toString(QStringLiteral("dd/MM/yyyy")) +
                           tr("\", diferente da data de abate informada no lote \"") +
                           daOrdem.toString(QStringLiteral("dd/MM/yyyy")) + tr("\"!"),
                       20}});
        return;
    }
    if (!validarExigenciasDestino(codigo.bandaLida))
        return;
    if (c_.produto.trimmed().isEmpty()) {
        Decisao d = produtoNaoInformado();
        // The label is cleared while the focus goes to the product, so the label has to be read
        // again once a product is chosen.
        if (c_.entradaManual) {
            c_.etiqueta.clear();
            estado_.CodBarra.clear();
            d.limpar = Campo::Etiqueta;
        }
        acoes_.mostrar(d);
        return;
    }
    acumularOuLiberar(registro);
}

// Consumed by an earlier weighing of the order item (also before a restart), or already in
// the list of the hook being read.
bool ValidacaoEtiqueta::etiquetaRastreadaJaLida(const CodigoBarra& codigo)
{
    if (sql::etiquetaRastreadaConsumida(dados_.ordem.campo(QStringLiteral("ID_ORDEM_PRODUCAO")), codigo.codigo,
                                        c_.etiqueta.trimmed(), &memoria_)) {
        recusaPadrao({{Aviso::Janela::Mensagem, tr("Etiqueta já Lida!"), 30}});
        return true;
    }
    // Asked with false, the list may be null, which counts as no label collected yet.
    const EtiquetasRastreadas* lista = acoes_.etiquetasRastreadas(false);
    if (lista && lista->contem(codigo.codigo)) {
        recusaPadrao({{Aviso::Janela::Mensagem, tr("Etiqueta já Lida!"), 30}, false});
        return true;
    }
    return false;
}

void ValidacaoEtiqueta::acumularOuLiberar(const Registro& registro)
{
    // Collects while the hook has more than one piece. With 3 pieces the first two labels return
    // after being added, and the third completes the list and releases the weighing.
    if (c_.gancheira && c_.pecas > 1) {
        EtiquetasRastreadas* lista = acoes_.etiquetasRastreadas(true);
        lista->qtd_registros = c_.pecas;
        // Tested before adding, so that a label beyond the expected count is refused instead of
        // stored.
        if (lista->completa()) {
            if (erroUsbDoLeitor())
                estado_.erroUSB = true;
            estado_.v_erro = true;
            acoes_.mostrar(lista->cheia());
            return;
        }
        EtiquetaRastreada e;
        e.ID_REGISTRO_ABATE = estado_.id_registro_abate;
        e.ID_ESPECIE = registro.campo(QStringLiteral("ID_ESPECIE"));
        e.ID_TIPIFICACAO = registro.campo(QStringLiteral("ID_TIPIFICACAO"));
        e.ID_QUALIDADE = registro.campo(QStringLiteral("ID_QUALIDADE"));
        e.CODBAR_ETIQUETA = estado_.CodBarra;
        e.BANDA = estado_.banda;
        e.TIPO_PECA = estado_.tipo_peca;
        e.ID_ENDERECO_ALMOXARIFADO = registro.campo(QStringLiteral("ID_ENDERECO_ALMOXARIFADO"));
        e.ID_CARCACA_PESAGEM = estado_.id_carcaca_pesagem;
        e.SEQUENCIAL_PRODUTO = dados_.ordem.campo(QStringLiteral("SEQUENCIAL_PRODUTO"));
        e.ID_ORDEM_PRODUCAO = dados_.ordem.campo(QStringLiteral("ID_ORDEM_PRODUCAO"));
        lista->acrescentar(std::move(e));
        if (!lista->completa())
            return;
    } else if (estado_.id_registro_abate != 0) {
        c_.especie = registro.campo(QStringLiteral("ID_ESPECIE"));
        c_.tipificacao = registro.campo(QStringLiteral("ID_TIPIFICACAO"));
        c_.qualidade = registro.campo(QStringLiteral("ID_QUALIDADE"));
        c_.carcacaTravada = true;
    }
    liberarPesagem();
    acoes_.pintar();
}

// ---------------------------------------------------------------------------------------------
// Small checks

bool ValidacaoEtiqueta::exigeDataAbate()
{
    // The answer comes from three levels. Unless this parameter is 1 the date is demanded; for an
    // export order the destination's own flag decides; for the domestic market its setting does,
    // and a null setting demands the date.
    if (dados_.parametros.campo(QStringLiteral("DATA_ABATE_MERCADO_DESTINO")).asInteger() != 1)
        return true;
    const Registro destino = sql::verificaDestino(dados_.ordem.campo(QStringLiteral("ID_ORDEM_PRODUCAO")), &memoria_);
    if (destino.campo(QStringLiteral("ORDEM_EXPORTACAO")).asInteger() != 0)
        return destino.campo(QStringLiteral("DATA_ABATE")).asInteger() == 1;
    const db::Value domestico = sql::dataAbateDestinoDomestico(&memoria_);
    return domestico.isNull() || domestico.asInteger() == 1;
}

QString ValidacaoEtiqueta::desclassificacaoLote(const db::Value& idLoteAbate)
{
    return sql::desclassificacaoLote(idLoteAbate, dados_.ordem.campo(QStringLiteral("ID_ORDEM_PRODUCAO")), &memoria_);
}

bool ValidacaoEtiqueta::materiaPrimaSobra()
{
    return sql::itemDoProduto(lista_.item.campo(QStringLiteral("ID_TABELA_PCP")), c_.produto, &memoria_)
               .campo(QStringLiteral("SOBRA"))
               .asInteger() == 1;
}

bool ValidacaoEtiqueta::materiaPrimaEmOPAtiva()
{
    return sql::materiaPrimaEmOPAtiva(lista_.linha.campo(QStringLiteral("ID_LINHA_PRODUCAO")),
                                      lista_.item.campo(QStringLiteral("DATA")), c_.produto,
                                      estado_.utiliza_controle_producao.asInteger() == 1);
}

void ValidacaoEtiqueta::ajustarFormaEntrada()
{
    const Registro item = sql::itemDoProduto(lista_.item.campo(QStringLiteral("ID_TABELA_PCP")), c_.produto, &memoria_);
    // Two flags choose among three forms. Ignoring the label, or movement S, gives the scale
    // alone; otherwise the label is read, and ignoring the weighing check decides between reader
    // alone and reader with scale. With both flags at 1 the first wins.
    if (item.campo(QStringLiteral("IGNORA_LEITURA_ETIQUETA")).asInteger() != 1 &&
        estado_.vFormaMovimentacao != QLatin1String("S")) {
        if (item.campo(QStringLiteral("IGNORA_PESAGEM_CONFERENCIA")).asInteger() != 1)
            acoes_.ajustarFormaEntrada(FormaEntrada::LeitorBalanca, true, tr("Aguardando Pesagem"));
        else
            acoes_.ajustarFormaEntrada(FormaEntrada::Leitor, true, QString());
    } else {
        acoes_.ajustarFormaEntrada(FormaEntrada::Balanca, false, QString());
    }
}

} // namespace desossa::station
