/*
 * Builds the column values for recording one weighed piece, merging station state, the chosen list
 * row, order and parameter data, the weighing's controls and the piece's own numbers. Nothing is
 * written here and the inputs are only read, so the caller must have them final before the call.
 * Small helpers turn zero ids into empty values and kilogram weights into thousandths. Some
 * columns are set only when their mode or panel applies; others are always set, possibly with an
 * empty value.
 */
#include "station/confirmacao/ConfirmacaoPeca.h"

#include "station/estacao/Milesimos.h"

namespace desossa::station::confirmacao {

namespace {

bool comLeitor(FormaEntrada f) {
    return f == FormaEntrada::Leitor || f == FormaEntrada::LeitorBalanca;
}

// The station state holds ids as plain numbers with 0 for none; a default Value keeps that 0 from
// being passed on as an id.
db::Value seNaoZero(double v) {
    return v != 0 ? db::Value(v) : db::Value();
}

void peso(gravacao::ValoresPeca& v, const char* nome, double kg) {
    v.pesoMilesimos(QString::fromLatin1(nome), emMilesimos(kg));
}

} // namespace

gravacao::ValoresPeca valoresPeca(const EstadoEstacao& estado, const ContextoLista& lista,
                                  const DadosEstacao& dados, const ControlesPeca& c, const Peca& p) {
    gravacao::ValoresPeca v;
    const bool leitor = comLeitor(c.forma);
    v.set(QStringLiteral("NUMERAR_ORDEM"), dados.ordem.campo(QStringLiteral("ID_ORDEM_PRODUCAO")));
    // Already in thousandths, so it bypasses the peso helper, which would convert it again.
    v.pesoMilesimos(QStringLiteral("PESO"), p.pesoMilesimos);
    v.set(QStringLiteral("ID_PESAGEM_DESOSSA"), p.idPesagem);
    v.set(QStringLiteral("ID_ORDEM_PRODUCAO"), dados.ordem.campo(QStringLiteral("ID_ORDEM_PRODUCAO")));
    if (c.painelEspecie) {
        v.set(QStringLiteral("ID_QUALIDADE_CARCACA"), c.qualidade);
        v.set(QStringLiteral("ID_TIPIFICACAO_GADO"), c.tipificacao);
        v.set(QStringLiteral("ID_ESPECIE_GADO"), c.especie);
    }
    v.set(QStringLiteral("USUARIO"), estado.Usuario_conectado);
    v.set(QStringLiteral("SEQUENCIAL_PRODUTO"), p.sequencialProduto);
    if (estado.utiliza_rendimento == 1)
        v.set(QStringLiteral("ID_PARAMETRO_LOTE"), estado.id_parametro_lote);
    if (estado.utiliza_rendimento == 1)
        v.set(QStringLiteral("HORA_INICIO_DIA"), dados.parametros.campo(QStringLiteral("HORA_INICIO_DIA")));
    if (lista.UsandoLocalProducao)
        v.set(QStringLiteral("ID_LOCAL_PRODUCAO"), lista.LocalProducao);
    // Indexed by the numeric value of FormaEntrada, so the letters must follow the enum's order,
    // and a new enumerator needs its own entry or the read runs past the array.
    static const char* const kFormas[] = {"B", "M", "L", "A"};
    v.set(QStringLiteral("FORMA_ENTRADA"), QString::fromLatin1(kFormas[int(c.forma)]));
    v.set(QStringLiteral("ID_LOTE_ENTRADA"), seNaoZero(estado.id_lote_entrada));

    // Later sources win: with a reader, station address 7 beats control address 9, but automatic
    // quartering replaces either with the list row's address, even an empty one.
    db::Value endereco;
    if (leitor && estado.id_endereco_almoxarifado != 0)
        endereco = estado.id_endereco_almoxarifado;
    else if (!c.endereco.isNull())
        endereco = c.endereco;
    if (estado.quarteio_automatico == 1)
        endereco = lista.linha.campo(QStringLiteral("ID_ENDERECO_ALMOXARIFADO"));
    v.set(QStringLiteral("ID_ENDERECO_ALMOXARIFADO"), endereco);

    if (leitor) {
        v.set(QStringLiteral("ID_REGISTRO_ABATE"), seNaoZero(estado.id_registro_abate));
        v.set(QStringLiteral("ETIQUETA_RASTREABILIDADE"), c.etiqueta);
    }
    // Any other value leaves BANDA unset.
    if (estado.banda == 1 || estado.banda == 2)
        v.set(QStringLiteral("BANDA"), estado.banda);
    v.set(QStringLiteral("ID_CARCACA_PESAGEM"), seNaoZero(estado.id_carcaca_pesagem));
    peso(v, "TARA_GANCHEIRA", c.taraGancheira);
    peso(v, "TARA_CARRETILHA", c.taraCarretilha);
    peso(v, "TARA_BALANCIM", c.taraBalancim);
    peso(v, "TARA_CARRETILHA_PRODUTO", estado.tara_carretilha_produto);
    peso(v, "TARA_GANCHEIRA_PRODUTO", estado.tara_gancheira_produto);
    v.set(QStringLiteral("NOME_TERMINAL"), estado.nomeTerminal);
    if (!c.idRecipiente.isNull()) {
        v.set(QStringLiteral("ID_RECIPIENTE_INDUSTRIAL"), c.idRecipiente);
        v.pesoMilesimos(QStringLiteral("PESO_RECIPIENTE"), emMilesimos(c.pesoRecipiente.asFloat()));
    }
    v.set(QStringLiteral("QTDE_VARA"), c.varas);
    peso(v, "TARA_TOTAL_VARA", estado.vTaraTotalVara);
    v.set(QStringLiteral("id_tabela_pcp_tendal"), seNaoZero(estado.id_tabela_pcp_tendal));
    return v;
}

} // namespace desossa::station::confirmacao
