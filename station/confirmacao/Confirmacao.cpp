/*
 * Runs the start of a weighing confirmation, before anything is recorded: it settles the label
 * text and then goes through a fixed chain of checks, leaving at the first one that fails. One
 * database read feeds several checks and is kept in estado.consultaConfirmacao, from which the
 * recording takes it. Refusals also leave flags in the shared state, such as v_erro and erroUSB,
 * that outlive the returned result.
 */
#include "station/confirmacao/Confirmacao.h"

#include "station/confirmacao/ConfirmacaoSql.h"
#include "station/selecao/Selecao.h"

#include <QCoreApplication>

namespace desossa::station::confirmacao {

namespace {

QString tr(const char* texto) {
    return QCoreApplication::translate("desossa::station::Confirmacao", texto);
}

bool comLeitor(std::optional<FormaEntrada> f) {
    return f == FormaEntrada::Leitor || f == FormaEntrada::LeitorBalanca;
}

// The keyboard-wedge reader must read again after a refusal.
void sinalLeitor(EstadoEstacao& estado, const EntradaConfirmacao& e) {
    if (e.checkBox2 && comLeitor(e.forma) && e.tipoLeitor == QLatin1String("L"))
        estado.erroUSB = true;
}

void sinalGancheira(EstadoEstacao& estado) {
    if (estado.lendo_gancheira)
        estado.erroEtqGancheira = true;
}

// Error sound and a message window of size 27; v_erro set.
Decisao recusa(EstadoEstacao& estado, const EntradaConfirmacao& e, const QString& texto, bool gancheira) {
    sinalLeitor(estado, e);
    // The rack flag is left out for the missing traceability code and the missing product; the
    // other callers ask for it.
    if (gancheira)
        sinalGancheira(estado);
    estado.v_erro = true;
    return Decisao::recusa(texto, 27);
}

} // namespace

bool validarProdutoRecepcao(const sql::Consulta& consulta, const ContextoLista& lista, QString& recusa) {
    if (consulta.recepcoes.isEmpty() || consulta.recebido)
        return true;
    recusa = tr("Produto não permitido!") + QLatin1Char('\r') +
             tr("O lote de matéria prima %1 da Ordem de Produção %2 está relacionado à recepção [%3] e este "
                "produto "
                "não foi recepcionado!")
                 .arg(lista.item.campo(QStringLiteral("ID_ORDEM_PRODUCAO")).asString(),
                      lista.item.campo(QStringLiteral("ID_TABELA_PCP")).asString(), consulta.recepcoes);
    return false;
}

bool validarDataAbateCaixa(EstadoEstacao& estado, const ContextoLista& lista, ValidacaoEtiqueta& validacao,
                           const sql::Consulta& consulta) {
    const QDate entrada = lista.item.campo(QStringLiteral("DATA_ABATE")).asDate();
    const QDate etiqueta = estado.loteEntrada.campo(QStringLiteral("DATA_ABATE")).asDate();
    // Whatever leaves the comparison without a basis lets the label pass. exigeDataAbate stands
    // last, so it is asked only when two valid dates really differ, such as 10/03 against 12/03.
    if (!entrada.isValid() || !etiqueta.isValid() || entrada == etiqueta || !consulta.semQuarteioAbate ||
        !validacao.exigeDataAbate())
        return true;
    ValidacaoEtiqueta::Recusa r;
    r.aviso = {Aviso::Janela::Confirmacao,
               tr("Data de Abate lido(%1) diferente da Matéria-Prima Informada na OP!")
                   .arg(etiqueta.toString(QStringLiteral("dd/MM/yyyy"))),
               15, false};
    validacao.recusaPadrao(r);
    return false;
}

namespace {

InicioConfirmacao iniciar(EstadoEstacao& estado, const ContextoLista& lista, const DadosEstacao& dados,
                          ValidacaoEtiqueta& validacao, const EntradaConfirmacao& e) {
    InicioConfirmacao r;
    // v_erro tells the callers how this confirmation ended, not an earlier one.
    estado.v_erro = false;
    r.edit6 = e.edit6;
    // A label starting with RP is remembered, and a later confirmation with a blank label field
    // takes it from the state, so one reading can serve several weighings.
    if (r.edit6.startsWith(QLatin1String("RP")))
        estado.vEtiquetaLoteInformada = r.edit6;
    if (r.edit6.trimmed().isEmpty() && !estado.vEtiquetaLoteInformada.isEmpty())
        r.edit6 = estado.vEtiquetaLoteInformada;
    r.registrarAtividade = e.pnlPararVisivel;
    // Refused until the end of the chain says otherwise; the early returns without a message rely
    // on this.
    r.decisao.aceita = false;

    // Protocol 1 confirms in two passes. The operator's pass only asks the scale for a weight; the
    // scale's packet then calls again with remetentePacote set and goes through the checks below.
    if (e.protocoloPrix && !e.remetentePacote) {
        if (!e.pesagemAberta) {
            r.decisao = recusa(estado, e, tr("É Necessário abrir a pesagem! "), true);
        } else {
            estado.Nova_Pesagem = true;
            estado.Pesando = false;
            r.solicitarPeso = true;
        }
        return r;
    }
    r.ocultarAguardando = e.protocoloPrix;

    // One read for the checks below and for the recording; when the destination rules will be
    // checked (4.12), their first statements ride in the same round trip.
    db::Query leitura = sql::sqlConsulta(estado, lista, dados, e.edit3, e.forma);
    // A Tendal pallet leaves before the destination checks, so it gets the plain read. On either
    // path the query must have run before lerConsulta takes its rows.
    if (comLeitor(e.forma) && e.confirmaHabilitado && !estado.vLendoPalletTendal)
        validacao.anteciparExigenciasDestino(QString::number(estado.banda), {&leitura});
    else
        leitura.open();
    // The reference points into the state, so the stored reading must not be reset before this
    // function has returned.
    const sql::Consulta& consulta = estado.consultaConfirmacao.emplace(sql::lerConsulta(leitura));
    QString texto;
    if (!validarProdutoRecepcao(consulta, lista, texto)) {
        estado.vUltimoCodigoBarraConfirmado = estado.CodBarra;
        r.decisao.avisos.push_back({Aviso::Janela::Mensagem, texto, 18, false});
        return r;
    }
    estado.PermiteGravar = true;

    // A product of the entry's family passes whatever else the check weighs; only one outside it
    // asks the family check (and the order item's leftover flag) for the verdict and its text.
    if (!consulta.pertenceFamilia) {
        if (Decisao familia =
                selecao::produtoPertenceFamilia(estado, lista, e.edit3, validacao.materiaPrimaSobra());
            !familia.aceita) {
            sinalLeitor(estado, e);
            estado.v_erro = true;
            r.decisao = familia;
            return r;
        }
    }
    if (!lista.item.campo(QStringLiteral("ID_TABELA_PCP")).isNull() &&
        consulta.situacao == QLatin1String("C")) {
        r.decisao = recusa(estado, e, tr("Operação não Permitida! Ordem de Produção já conclúida! "), true);
        return r;
    }
    // The test uses r.edit6, not the raw field, so a remembered RP label satisfies it.
    if ((e.edit6Focavel || !estado.leitor_usb) && r.edit6.trimmed().isEmpty() && e.panelEtiquetaVisivel) {
        r.decisao = recusa(
            estado, e,
            tr("Operação não Permitida! Realize a leitura da etiqueta antes de realizar a pesagem! "), true);
        return r;
    }
    // A Tendal pallet is recorded by the pallet confirmation; nothing below applies to it.
    if (estado.vLendoPalletTendal) {
        r.palletTendal = true;
        return r;
    }
    // One of three readings is enough here: traceability label, composite product or pallet
    // grouped by lot. A non-zero UTILIZA_QUEBRA_FRIO_DESOSSA lifts the demand.
    if (e.forma == FormaEntrada::LeitorBalanca && !estado.LeuEtiquetaRastreabilidade &&
        !estado.LeuProdutoCompostoBalanca && !estado.vLendoPalletAgrupadoPorLote &&
        dados.parametros.campo(QStringLiteral("UTILIZA_QUEBRA_FRIO_DESOSSA")).asInteger() == 0) {
        r.decisao =
            recusa(estado, e,
                   tr("É necessário informar o codigo de barras de rastreabilidade para a forma entrada "
                      "Leitor/Balança!"),
                   false);
        return r;
    }
    if (estado.LeuProdutoCompostoBalanca && e.forma != FormaEntrada::LeitorBalanca) {
        r.decisao = recusa(
            estado, e,
            tr("É necessário informar a forma entrada Leitor/Balança para ler uma etiqueta de terceiro "
               "com produto composto!"),
            true);
        return r;
    }
    if (e.edit3.trimmed().isEmpty()) {
        r.decisao = recusa(estado, e, tr("É necessário informar o produto!"), false);
        return r;
    }
    // A disabled button refuses silently: no message is added and v_erro stays false.
    if (!e.confirmaHabilitado) {
        estado.vUltimoCodigoBarraConfirmado = estado.CodBarra;
        return r;
    }
    // An empty optional equals no mode, so the mode tests above let it through and it must be
    // caught here, before the recording needs a real mode.
    if (!e.forma) {
        estado.v_erro = true;
        r.decisao = Decisao::recusa(tr("Informe a \"Forma de Entrada\" para continuar !"), 20);
        return r;
    }
    // The dates are compared only once the destination rules have passed. Both checks show their
    // own refusal, so decisao stays refused without a text.
    if (comLeitor(e.forma) && (!validacao.validarExigenciasDestino(QString::number(estado.banda)) ||
                               !validarDataAbateCaixa(estado, lista, validacao, consulta))) {
        estado.v_erro = true;
        return r;
    }
    r.decisao = Decisao::ok();
    return r;
}

} // namespace

InicioConfirmacao iniciarConfirmacao(EstadoEstacao& estado, const ContextoLista& lista,
                                     const DadosEstacao& dados, ValidacaoEtiqueta& validacao,
                                     const EntradaConfirmacao& e) {
    InicioConfirmacao r = iniciar(estado, lista, dados, validacao, e);
    // Only a confirmation that goes on to its recording keeps what its checks read.
    if (!r.decisao.aceita || r.palletTendal)
        estado.consultaConfirmacao.reset();
    return r;
}

} // namespace desossa::station::confirmacao
