#include "labels/EtiquetaEstacao.h"

#include "db/Connection.h"
#include "frame/DbHelpers.h"
#include "labels/LayoutCampos.h"
#include "labels/MensagensEtiqueta.h"
#include "labels/Transporte.h"

#include <QCoreApplication>

namespace desossa::labels {

namespace {

void recusar(const QString& mensagem, bool leitorUSB, ErroEtiquetaEstacao& erro)
{
    mensagemEstacao(mensagem);
    erro.v_erro = true;
    if (leitorUSB)
        erro.erroUSB = true;
}

// Steps common to both labels: output opened first, then the layout's data statement and
// fields; any failure closes the output (a printer job is dropped) and is raised again.
void imprimir(double idLayout, const QString& porta, const Vinculador& vincular)
{
    std::unique_ptr<Saida> saida;
    try {
        saida = porta == QLatin1String("TSPRN") ? abrirImpressoraTexto() : abrirDispositivo(porta, Codificacao::Latin1);
    } catch (const ErroSaida&) {
        throw ErroEtiqueta(QCoreApplication::translate("desossa::labels::EtiquetaEstacao",
                                                       "Problemas ao abrir conexão com a porta %1 da impressora !")
                               .arg(porta));
    }
    const QString sql = BuscaValor(QStringLiteral("KORVO_VEN.LAYOUT_EXP"), QStringLiteral("SQL"),
                                   QStringLiteral("ID_LAYOUT_EXP"), idLayout)
                            .asString();
    const EtiquetaCampos e = gerarEtiquetaCampos(db::registry::get(), VarianteCampo::Estacao, idLayout, sql, vincular);
    try {
        for (const QString& linha : e.linhas)
            saida->escrever(linha + QStringLiteral("\r\n"));
        saida->fechar();
    } catch (const ErroSaida&) {
        throw ErroEtiqueta(QCoreApplication::translate("desossa::labels::EtiquetaEstacao",
                                                       "Problemas ao abrir conexão com a porta %1 da impressora !")
                               .arg(porta));
    }
}

} // namespace

void imprimirEtiquetaDestino(const EtiquetaDestino& etq, ErroEtiquetaEstacao& erro)
{
    if (etq.layout.isNull()) {
        recusar(
            QCoreApplication::translate("desossa::labels::EtiquetaEstacao",
                                        "É necessário configurar o Layout de Etiqueta no cadastro Destino do Abate!!!"),
            etq.leitorUSB, erro);
        return;
    }
    if (etq.ativo.asInteger() == 0) {
        recusar(QCoreApplication::translate("desossa::labels::EtiquetaEstacao",
                                            "O Layout (%1) encontra-se inativo! Por favor, verifique! ")
                    .arg(etq.layout.asString()),
                etq.leitorUSB, erro);
        return;
    }
    imprimir(etq.layout.asFloat(), etq.porta, [&](db::Query& q) {
        q.bind(QStringLiteral("LOTE"), etq.loteEtiqueta);
        q.bind(QStringLiteral("DATA_PRODUCAO"), etq.dataProducao);
        q.bind(QStringLiteral("DATA_ABATE"), etq.dataAbate);
        q.bind(QStringLiteral("DIA"), etq.dia);
    });
}

void imprimirEtiquetaLinha(const EtiquetaLinha& etq, ErroEtiquetaEstacao& erro)
{
    if (etq.idLayout.isNull()) {
        recusar(QCoreApplication::translate(
                    "desossa::labels::EtiquetaEstacao",
                    "É necessário configurar o Layout de Etiqueta no Cadastro de Linha de Produção!!!"),
                etq.leitorUSB, erro);
        return;
    }
    if (etq.etiquetaAtiva.asInteger() == 0) {
        recusar(QCoreApplication::translate("desossa::labels::EtiquetaEstacao",
                                            "O Layout (%1) encontra-se inativo! Por favor, verifique! ")
                    .arg(etq.descricaoEtiqueta),
                etq.leitorUSB, erro);
        return;
    }
    imprimir(etq.idLayout.asFloat(), etq.porta,
             [&](db::Query& q) { q.bind(QStringLiteral("ID_ORDEM_PRODUCAO"), etq.idOrdemProducao); });
}

} // namespace desossa::labels
