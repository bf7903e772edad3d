#include "labels/EtiquetaEstacao.h"

#include "db/Connection.h"
#include "labels/LayoutsEstacao.h"
#include "labels/MensagensEtiqueta.h"
#include "labels/Transporte.h"

#include <QCoreApplication>

#include <memory>

namespace desossa::labels {

namespace {

void recusar(const QString& mensagem, bool leitorUSB, ErroEtiquetaEstacao& erro)
{
    mensagemEstacao(mensagem);
    erro.v_erro = true;
    if (leitorUSB)
        erro.erroUSB = true;
}

// The label's output; a port that cannot be opened raises the operator's text.
std::unique_ptr<Saida> abrirSaida(const QString& porta)
{
    try {
        return porta == QLatin1String("TSPRN") ? abrirImpressoraTexto() : abrirDispositivo(porta, Codificacao::Latin1);
    } catch (const ErroSaida&) {
        throw ErroEtiqueta(QCoreApplication::translate("desossa::labels::EtiquetaEstacao",
                                                       "Problemas ao abrir conexão com a porta %1 da impressora !")
                               .arg(porta));
    }
}

// The station prints inside the weighing's transaction and undoes it on any error, so a label
// whose bytes may have reached the printer says that it is void. A label with nothing printable
// is such an error: the box would leave without a label.
void escrever(Saida& saida, const EtiquetaCampos& e, const QString& porta)
{
    try {
        if (semConteudo(e.linhas.join(QString())))
            throw ErroSaida(ErroSaida::Etapa::Escrita, QStringLiteral("blank label"));
        for (const QString& linha : e.linhas)
            saida.escrever(linha + QStringLiteral("\r\n"));
        saida.fechar();
    } catch (const ErroSaida&) {
        throw ErroEtiqueta(QCoreApplication::translate("desossa::labels::EtiquetaEstacao",
                                                       "Problemas ao enviar a etiqueta para a porta %1 da "
                                                       "impressora! A pesagem não foi gravada: se alguma etiqueta "
                                                       "saiu da impressora, ela não vale e deve ser descartada!")
                               .arg(porta));
    }
}

// Steps common to both labels: output opened first, then the layout's label; any failure closes
// the output (a printer job is dropped) and is raised again.
void imprimir(double idLayout, const QString& porta, const ValoresEtiqueta& valores)
{
    const std::unique_ptr<Saida> saida = abrirSaida(porta);
    escrever(*saida, etiquetaEstacao(db::registry::get(), idLayout, valores), porta);
}

// Why the destination's layout cannot print; none when it can.
std::optional<QString> semLayoutDestino(const EtiquetaDestino& etq)
{
    if (etq.layout.isNull())
        return QCoreApplication::translate("desossa::labels::EtiquetaEstacao",
                                           "É necessário configurar o Layout de Etiqueta no cadastro Destino do Abate!!!");
    if (etq.ativo.asInteger() == 0)
        return QCoreApplication::translate("desossa::labels::EtiquetaEstacao",
                                           "O Layout (%1) encontra-se inativo! Por favor, verifique! ")
            .arg(etq.layout.asString());
    return std::nullopt;
}

ValoresEtiqueta valoresDestino(const EtiquetaDestino& etq)
{
    return {{QStringLiteral("LOTE"), etq.loteEtiqueta},
            {QStringLiteral("DATA_PRODUCAO"), etq.dataProducao},
            {QStringLiteral("DATA_ABATE"), etq.dataAbate},
            {QStringLiteral("DIA"), etq.dia}};
}

// Why the line's layout cannot print; none when it can.
std::optional<QString> semLayoutLinha(const EtiquetaLinha& etq)
{
    if (etq.idLayout.isNull())
        return QCoreApplication::translate(
            "desossa::labels::EtiquetaEstacao",
            "É necessário configurar o Layout de Etiqueta no Cadastro de Linha de Produção!!!");
    if (etq.etiquetaAtiva.asInteger() == 0)
        return QCoreApplication::translate("desossa::labels::EtiquetaEstacao",
                                           "O Layout (%1) encontra-se inativo! Por favor, verifique! ")
            .arg(etq.descricaoEtiqueta);
    return std::nullopt;
}

ValoresEtiqueta valoresLinha(const EtiquetaLinha& etq)
{
    return {{QStringLiteral("ID_ORDEM_PRODUCAO"), etq.idOrdemProducao}};
}

} // namespace

void imprimirEtiquetaDestino(const EtiquetaDestino& etq, ErroEtiquetaEstacao& erro)
{
    if (const std::optional<QString> recusa = semLayoutDestino(etq)) {
        recusar(*recusa, etq.leitorUSB, erro);
        return;
    }
    imprimir(etq.layout.asFloat(), etq.porta, valoresDestino(etq));
}

void imprimirEtiquetaLinha(const EtiquetaLinha& etq, ErroEtiquetaEstacao& erro)
{
    if (const std::optional<QString> recusa = semLayoutLinha(etq)) {
        recusar(*recusa, etq.leitorUSB, erro);
        return;
    }
    imprimir(etq.idLayout.asFloat(), etq.porta, valoresLinha(etq));
}

std::optional<EtiquetaGuardada> prepararEtiquetaDestino(const EtiquetaDestino& etq)
{
    if (semLayoutDestino(etq))
        return std::nullopt;
    return etiquetaGuardada(db::registry::get(), etq.layout.asFloat(), valoresDestino(etq));
}

std::optional<EtiquetaGuardada> prepararEtiquetaLinha(const EtiquetaLinha& etq)
{
    if (semLayoutLinha(etq))
        return std::nullopt;
    return etiquetaGuardada(db::registry::get(), etq.idLayout.asFloat(), valoresLinha(etq));
}

void enviarEtiqueta(const EtiquetaGuardada& etq, const QString& porta)
{
    const EtiquetaCampos e = etq.etiqueta();
    const std::unique_ptr<Saida> saida = abrirSaida(porta);
    escrever(*saida, e, porta);
}

} // namespace desossa::labels
