// The traceability rules of the destination markets of the order item (ValidacaoEtiqueta).
#include "station/leitura/LeituraSql.h"
#include "station/leitura/ValidacaoEtiqueta.h"

#include "db/Query.h"
#include "frame/FormatFloat.h"

#include <cmath>

namespace desossa::station {

namespace {

const QString kLinha = QStringLiteral("\n");

QString data(const db::Value& v)
{
    return v.asDate().toString(QStringLiteral("dd/MM/yyyy"));
}

QString numero(const db::Value& v)
{
    return FormatFloat(QString(), v.asFloat());
}

// The order item's destinations require the rule of that column.
bool exige(const Registro& destino, const char* coluna)
{
    // Just the value 1 turns a rule on; 0 and any other number leave it off.
    return destino.campo(QString::fromLatin1(coluna)).asInteger() == 1;
}

// pH values compared in hundredths, so that a value at a bound is inside it.
qint64 centesimos(const db::Value& v)
{
    // Rounds instead of truncating, so binary fractions cannot push a value across a bound: 5.804
    // becomes 580 and equals a bound of 5.80, while 5.806 becomes 581 and lies above it.
    return qint64(std::llround(v.asFloat() * 100));
}

} // namespace

Registro verificaDestino(const db::Value& idOrdemProducao)
{
    return sql::verificaDestino(idOrdemProducao);
}

// Refusal shared by the destination rules. It marks the state and shows the message, but unlike
// recusaPadrao it leaves the typed label, CodBarra and the field focus as they are, so a caller
// that wants the label cleared has to do it.
void ValidacaoEtiqueta::recusaDestino(const QString& texto, int fonte, bool som)
{
    if (erroUsbDoLeitor())
        estado_.erroUSB = true;
    estado_.v_erro = true;
    Decisao d;
    d.aceita = false;
    d.som = som ? Decisao::Som::Erro : Decisao::Som::Nenhum;
    d.avisos.push_back({Aviso::Janela::Mensagem, texto, fonte, false});
    acoes_.mostrar(d);
}

// Loads the entry lot into estado_ and sets both ids there, because validarExigenciasDestino and
// its rules take them from the state and not as arguments. An id of 0 counts as unknown there and
// can be filled from the quarter.
bool ValidacaoEtiqueta::validarExigenciasDestinoEtiqueta(const QString& codigo, double idRegistroAbate,
                                                         const QString& banda, double idCarcacaPesagem,
                                                         const std::vector<db::Query*>& depois)
{
    // The label alone: the rules read what they need about it themselves.
    const QString numero = numeroCaixa(codigo).numero;
    sql::antecipar(memoria_, {sql::sentenca::loteEntrada(numero, dados_.codigoEmpresa)}, {}, depois);
    estado_.loteEntrada = sql::loteEntrada(numero, dados_.codigoEmpresa, &memoria_);
    estado_.id_registro_abate = idRegistroAbate;
    estado_.id_carcaca_pesagem = idCarcacaPesagem;
    return validarExigenciasDestino(banda);
}

// Tells whether the carcass rules are to be skipped, judging by estado_.loteEntrada, so that lot
// has to be loaded first. With either item id filled, a box numbered 123 and without ID_QUARTEIO
// is skipped; the same box numbered R123, or one with a quarter id, still goes through the rules.
bool ValidacaoEtiqueta::destinoSemCarcaca() const
{
    const Registro& le = estado_.loteEntrada;
    if (lista_.item.campo(QStringLiteral("OPERACAO")).asString() == QLatin1String("R") ||
        estado_.vFormaMovimentacao == QLatin1String("S"))
        return true;
    // Produced or received boxes carry no carcass data.
    return (!le.campo(QStringLiteral("ID_ITEM_TABELA_PCP")).isNull() ||
            !le.campo(QStringLiteral("ID_ITEM_RECEPCAO_PRODUTO")).isNull()) &&
           !le.campo(QStringLiteral("NUMERO_CAIXA")).asString().startsWith(QLatin1Char('R')) &&
           le.campo(QStringLiteral("ID_QUARTEIO")).isNull();
}

// Reads ahead, into memoria_, what the destination rules will ask for, and decides nothing itself.
// It has to branch on destinoSemCarcaca just as validarExigenciasDestino does, or the carcass
// statements would be read for boxes that never use them.
void ValidacaoEtiqueta::anteciparExigenciasDestino(const QString& banda, const std::vector<db::Query*>& junto)
{
    const db::Value idOrdem = dados_.ordem.campo(QStringLiteral("ID_ORDEM_PRODUCAO"));
    if (destinoSemCarcaca()) {
        sql::antecipar(memoria_, {sql::sentenca::verificaDestino(idOrdem)}, junto);
        return;
    }
    sql::ChavesRegras chaves;
    chaves.idOrdemProducao = idOrdem;
    chaves.idLoteEntrada = estado_.loteEntrada.campo(QStringLiteral("ID_LOTE_ENTRADA"));
    chaves.idCarcacaPesagem = estado_.id_carcaca_pesagem;
    chaves.letraBanda = letraBanda(banda);
    chaves.idRegistroAbate = estado_.id_registro_abate;
    // The destination's flags are not known yet, so a missing id alone asks for the quarter record
    // here; validarExigenciasDestino later uses it just when PH, maturation time or chronology is
    // required.
    chaves.registroDoQuarteio = estado_.id_registro_abate == 0 || estado_.id_carcaca_pesagem == 0;
    chaves.habilitadoUE = estado_.habilitadoUE;
    sql::leituraRegrasDestino(memoria_, chaves, junto);
    sql::registroAbateDoQuarteio(memoria_, chaves.idLoteEntrada, chaves.letraBanda, estado_.id_carcaca_pesagem);
}

// Second round of reading ahead, for statements whose keys or need depend on the destination and
// slaughter record found in the first. The last three conditions mirror those that guard the
// matching rules in validarExigenciasDestino, so a changed guard has to be changed in both places.
void ValidacaoEtiqueta::anteciparRegras(const Registro& destino, const Registro& registro, const QString& letra)
{
    const db::Value idOrdem = dados_.ordem.campo(QStringLiteral("ID_ORDEM_PRODUCAO"));
    // validarExigenciasDestino fills a missing id from the record only after this call, so the
    // same fallback is worked out here: with 0 in the state and 4512 in the record, the statements
    // are keyed by 4512, as the rules will be.
    const double idRegistro = estado_.id_registro_abate != 0
                                  ? estado_.id_registro_abate
                                  : registro.campo(QStringLiteral("ID_REGISTRO_ABATE")).asFloat();
    std::vector<sql::Sentenca> sentencas;
    const db::Value loteAbate = registro.campo(QStringLiteral("ID_LOTE_ABATE"));
    if (!loteAbate.isNull())
        sentencas.push_back(sql::sentenca::desclassificacaoLote(loteAbate, idOrdem));
    if (!registro.vazio())
        sentencas.push_back(
            sql::sentenca::procedenciasDestino(registro.campo(QStringLiteral("ID_DESTINO_PROCEDENCIA")), idOrdem));
    if (exige(destino, "PH") || exige(destino, "TEMPO_MATURACAO"))
        sentencas.push_back(
            sql::sentenca::historicoPh(idRegistro, estado_.loteEntrada.campo(QStringLiteral("ID_LOTE_ENTRADA"))));
    if (exige(destino, "CLASSIFICADO_ABATE") || estado_.habilitadoUE)
        sentencas.push_back(sql::sentenca::motivosDesclassificacao(idRegistro, letra, idOrdem));
    sql::antecipar(memoria_, sentencas);
}

// Runs the rules in a fixed order and stops at the first that fails, having shown one refusal;
// true means nothing was shown. Besides judging, it completes id_registro_abate and
// id_carcaca_pesagem in estado_ when they are 0, and the later rules depend on that.
bool ValidacaoEtiqueta::validarExigenciasDestino(const QString& banda)
{
    // Outside a reading the checks keep what they read for themselves.
    const sql::MemoriaLeitura::Escopo escopo(memoria_);
    anteciparExigenciasDestino(banda);
    const QString letra = letraBanda(banda);
    const db::Value idOrdem = dados_.ordem.campo(QStringLiteral("ID_ORDEM_PRODUCAO"));
    const Registro destino = sql::verificaDestino(idOrdem, &memoria_);
    const Registro& le = estado_.loteEntrada;

    if (destinoSemCarcaca())
        return true;

    // Ids still at 0 are taken from the quarter, so those set by the caller win. The lookup is
    // limited to destinations with a rule listed here; for the others an unknown id is no reason
    // to refuse.
    if ((exige(destino, "PH") || exige(destino, "TEMPO_MATURACAO") || exige(destino, "EXIGENCIA_CRONOLOGIA")) &&
        (estado_.id_registro_abate == 0 || estado_.id_carcaca_pesagem == 0)) {
        const Registro quarteio = sql::registroDoQuarteio(le.campo(QStringLiteral("ID_LOTE_ENTRADA")), &memoria_);
        if (estado_.id_registro_abate == 0)
            estado_.id_registro_abate = quarteio.campo(QStringLiteral("ID_REGISTRO_ABATE")).asFloat();
        if (estado_.id_carcaca_pesagem == 0)
            estado_.id_carcaca_pesagem = quarteio.campo(QStringLiteral("ID_CARCACA_PESAGEM")).asFloat();
        // Only a missing slaughter record refuses. A weighing id still at 0 goes on, as the next
        // lookup also has the lot and the side letter to work with.
        if (estado_.id_registro_abate == 0) {
            recusaPadrao({{Aviso::Janela::Mensagem,
                           tr("A etiqueta lida não foi gerada pela pesagem de Quarteio!") + kLinha +
                               tr("Não é possível obter dados necessários para validação de exigências do destino "
                                  "informado nos Itens da Ordem de Venda desta O.P. !") +
                               kLinha + tr("Esta etiqueta não pode ser lida nesta O.P.!"),
                           16},
                          true,
                          false});
            return false;
        }
    }

    const Registro registro =
        sql::registroAbate(estado_.id_carcaca_pesagem, le.campo(QStringLiteral("ID_LOTE_ENTRADA")), letra, &memoria_);
    anteciparRegras(destino, registro, letra);
    const QString desclassificado = desclassificacaoLote(registro.campo(QStringLiteral("ID_LOTE_ABATE")));
    if (!desclassificado.isEmpty()) {
        recusaDestino(tr("Operação não permitida!") + kLinha +
                          tr("Esta carcaça pertence a um lote desclassificado para o Mercado de Destino ") +
                          desclassificado + tr("!"),
                      18, false);
        return false;
    }
    // Last chance to learn the id before regrasPh and regrasDesclassificacao use it as their key.
    if (estado_.id_registro_abate == 0)
        estado_.id_registro_abate = registro.campo(QStringLiteral("ID_REGISTRO_ABATE")).asFloat();
    // Without a slaughter record there is no origin to compare, so this rule is skipped, while the
    // date rule below still works from the entry lot.
    if (!registro.vazio() && !regrasProcedencia(registro, letra))
        return false;
    if (exige(destino, "DATA_ABATE") && !regrasDataAbate(destino, registro))
        return false;
    if ((exige(destino, "PH") || exige(destino, "TEMPO_MATURACAO")) && !regrasPh(destino, registro))
        return false;
    if ((exige(destino, "CLASSIFICADO_ABATE") || estado_.habilitadoUE) && !regrasDesclassificacao(letra))
        return false;
    return regraCronologia(destino);
}

bool ValidacaoEtiqueta::regrasProcedencia(const Registro& registro, const QString& letra)
{
    const sql::Linhas linhas = sql::procedenciasDestino(registro.campo(QStringLiteral("ID_DESTINO_PROCEDENCIA")),
                                                        dados_.ordem.campo(QStringLiteral("ID_ORDEM_PRODUCAO")), &memoria_);
    // No configured origin blocks only under habilitadoUE; otherwise the loop has nothing to test
    // and the carcass passes.
    if (linhas.empty() && estado_.habilitadoUE) {
        recusaPadrao({{Aviso::Janela::Mensagem,
                       tr("Não está parametrizado as procedências do Mercado Destino Informado nos Itens desta Ordem "
                          "de Produção.") +
                           kLinha + tr("Acesse o cadastro de \"Destino Abate\" e informe as procedências permitidas!!!"),
                       18},
                      false});
        return false;
    }
    for (const Registro& q : linhas) {
        const QString siglaDestino = q.campo(QStringLiteral("SIGLA_DESTINO")).asString().trimmed();
        const QString descricaoDestino = q.campo(QStringLiteral("DESCRICAO_DESTINO")).asString();
        // A forbidden origin also counts only under habilitadoUE, but the Chile classification
        // below is tested either way.
        if (q.campo(QStringLiteral("PERMITIR")).asInteger() == 0 && estado_.habilitadoUE) {
            recusaDestino(tr("O Mercado Destino \"") + siglaDestino + tr("\" - ") + descricaoDestino +
                              tr(" da O.V. não permite carcaças habilitada para \"") +
                              q.campo(QStringLiteral("SIGLA_PROCEDENCIA")).asString().trimmed() + tr("\" - ") +
                              q.campo(QStringLiteral("DESCRICAO_PROCEDENCIA")).asString(),
                          18, false);
            return false;
        }
        if (q.campo(QStringLiteral("EXIGE_CLASSIFICACAO_CHILE")).asInteger() == 1) {
            // Any side letter other than B reads the A column, an empty letter included.
            const QString classificacao =
                registro
                    .campo(letra == QLatin1String("B") ? QStringLiteral("CLASSIFICACAO_CHILE_B")
                                                       : QStringLiteral("CLASSIFICACAO_CHILE_A"))
                    .asString()
                    .trimmed();
            const QStringList permitidas =
                q.campo(QStringLiteral("CLASSIFICACOES_PERMITIDAS")).asString().split(QLatin1Char(';'));
            bool permitida = false;
            // Splitting an empty list, or one ending in a semicolon, gives an empty entry, and a
            // carcass without classification would match it if isEmpty were not tested. With "A;
            // B" permitted, B matches after trimming.
            for (const QString& p : permitidas)
                permitida = permitida || (!classificacao.isEmpty() && p.trimmed() == classificacao);
            if (!permitida) {
                recusaDestino(tr("O Mercado Destino \"") + descricaoDestino +
                                  tr("\" da O.V. não permite a Classificação Chile \"") + classificacao + tr("\""),
                              18, false);
                return false;
            }
        }
    }
    return true;
}

bool ValidacaoEtiqueta::regrasDataAbate(const Registro& destino, const Registro& registro)
{
    const QDate daOrdem = lista_.item.campo(QStringLiteral("DATA_ABATE")).asDate();
    // Tested first because two invalid dates compare equal: with no date on either side the rule
    // would otherwise pass.
    if (!daOrdem.isValid()) {
        recusaDestino(tr("Operação não Pemitida! É necessário informar a Data de Abate para a Ordem de Produção na "
                         "Aba \"Lote Matéria-Prima\"."),
                      20);
        return false;
    }
    const bool comRegistro = !registro.vazio();
    // The record has precedence; the lot's date serves only when there is no record at all, not
    // when the record's date is missing.
    const db::Value outra = comRegistro ? registro.campo(QStringLiteral("DATA_ABATE"))
                                        : estado_.loteEntrada.campo(QStringLiteral("DATA_ABATE"));
    if (outra.asDate() == daOrdem)
        return true;
    const bool exportacao = destino.campo(QStringLiteral("ORDEM_EXPORTACAO")).asInteger() == 1;
    recusaDestino(tr("A data de abate da ordem de produção (") + daOrdem.toString(QStringLiteral("dd/MM/yyyy")) +
                      tr(") ") +
                      (comRegistro ? tr("não é a mesma do abate da carcaça (")
                                   : tr("não é a mesma da Etiqueta Consumida (")) +
                      data(outra) + tr("). ") + kLinha +
                      (exportacao ? tr("E o destino informado na Ordem de Venda exige que essas datas sejam iguais!")
                                  : tr("E o destino M.I. exige que essas datas sejam iguais!")),
                  20);
    return false;
}

// Needs id_registro_abate already settled, as it keys the PH history. The first row decides for
// the whole carcass on maturation, and so on the pair of bounds, and on classification, chamber
// and hours; only the PH values are tested row by row.
bool ValidacaoEtiqueta::regrasPh(const Registro& destino, const Registro& registro)
{
    const sql::Linhas linhas =
        sql::historicoPh(estado_.id_registro_abate, estado_.loteEntrada.campo(QStringLiteral("ID_LOTE_ENTRADA")), &memoria_);
    if (linhas.empty()) {
        recusaDestino(tr("PH não informado para esta Carcaça!") + kLinha + tr("Data Abate: ") +
                          data(registro.campo(QStringLiteral("DATA_ABATE"))) + kLinha + tr("Sequência: ") +
                          registro.campo(QStringLiteral("SEQUENCIA_ABATE")).asString(),
                      22);
        return false;
    }
    const Registro& primeira = linhas.front();
    const QString exigePh = tr("E o destino informado na Ordem de Venda exige que o PH seja verificado.!!");
    if (exige(destino, "PH") && estado_.habilitadoUE) {
        const bool maturado = primeira.campo(QStringLiteral("MATURACAO")).asInteger() == 1;
        const db::Value minimo = destino.campo(maturado ? QStringLiteral("MINIMO_PH_MATURADO") : QStringLiteral("MINIMO_PH"));
        const db::Value maximo = destino.campo(maturado ? QStringLiteral("MAXIMO_PH_MATURADO") : QStringLiteral("MAXIMO_PH"));
        for (const Registro& q : linhas) {
            const db::Value ph = q.campo(QStringLiteral("VALOR_PH"));
            // Both bounds are inclusive and a null PH fails. With bounds 5.40 and 5.80, a PH of
            // 5.804 rounds to 580 and passes, while 5.81 gives 581 and is refused.
            if (!ph.isNull() && centesimos(ph) >= centesimos(minimo) && centesimos(ph) <= centesimos(maximo))
                continue;
            recusaDestino(tr("Esta carcaça não está classificada por PH!") + kLinha + tr("PH Carcaça = ") +
                              numero(ph) + kLinha + tr("PH Mercado Destino = ") + numero(minimo) + tr(" a ") +
                              numero(maximo),
                          22);
            return false;
        }
    } else if (exige(destino, "PH")) {
        const QString resultado = primeira.campo(QStringLiteral("RESULTADO_CLASSIFICACAO")).asString().trimmed();
        const qint64 modelo = destino.campo(QStringLiteral("MODELO_RASTREABILIDADE")).asInteger();
        // Without habilitadoUE the recorded result is judged in place of the measured values.
        // Model 2 and above accept EX alone. Model 1 refuses NE alone, so NR and a blank result
        // pass there, and a model of 0 refuses nothing.
        if (modelo >= 2 && resultado != QLatin1String("EX")) {
            recusaDestino(tr("Esta carcaça não está classificada como \"EX\" - Exportável na Digitação de PH. ") +
                              kLinha + exigePh,
                          20);
            return false;
        }
        if (modelo == 1 && resultado == QLatin1String("NE")) {
            recusaDestino(tr("Esta carcaça não está classificada como \"EX\" ou \"NR\" - Exportável ou Não "
                             "Exportável na Digitação de PH. ") +
                              kLinha + exigePh,
                          20);
            return false;
        }
    }
    if (exige(destino, "TEMPO_MATURACAO")) {
        if (primeira.campo(QStringLiteral("MATURACAO")).asInteger() == 0) {
            recusaDestino(tr("A Carcaça pertence a uma Câmara que NÃO está marcada como Maturada na Digitação de PH!!"),
                          22);
            return false;
        }
        const qint64 exigidas = destino.campo(QStringLiteral("QTDE_TEMPO_MATURACAO")).asInteger();
        const qint64 horas = primeira.campo(QStringLiteral("HORAS")).asInteger();
        // Equal is enough: 24 hours required and 24 recorded pass, 23 are refused.
        if (horas < exigidas) {
            recusaDestino(tr("A quantidade de tempo de maturação - ") + QString::number(exigidas) +
                              tr(" hora(s) -  é maior que o intervalo entre o fechamento e a abertura da câmara (") +
                              primeira.campo(QStringLiteral("CAMARA")).asString() + tr(") - ") +
                              QString::number(horas) + tr(" hora(s) -. ") + kLinha +
                              tr("E o destino informado na Ordem de Venda exige que seja maior ou igual.!!"),
                          20);
            return false;
        }
    }
    return true;
}

bool ValidacaoEtiqueta::regrasDesclassificacao(const QString& letra)
{
    const sql::Linhas linhas = sql::motivosDesclassificacao(
        estado_.id_registro_abate, letra, dados_.ordem.campo(QStringLiteral("ID_ORDEM_PRODUCAO")), &memoria_);
    // The rows are themselves the reasons to refuse, so an empty result passes.
    if (linhas.empty())
        return true;
    QStringList motivos;
    QStringList siglas;
    // Reasons and markets are gathered separately, each once in order of appearance: two rows with
    // the same reason for markets X and Y give one reason and the list X, Y.
    for (const Registro& q : linhas) {
        const QString motivo = q.campo(QStringLiteral("MOTIVO")).asString();
        const QString sigla = q.campo(QStringLiteral("SIGLA")).asString().trimmed();
        if (!motivos.contains(motivo))
            motivos << motivo;
        if (!siglas.contains(sigla))
            siglas << sigla;
    }
    estado_.v_mensagens_motivos = motivos.join(QStringLiteral(" , "));
    recusaDestino(tr("Operação não Permitida! Carcaça foi Desclassificada para o Mercado de Destino ") +
                      siglas.join(QStringLiteral(", ")) + kLinha + tr("Motivo(s) :") + estado_.v_mensagens_motivos,
                  18, false);
    return false;
}

// The carcass's age range has to lie wholly inside the destination's, bounds included. For a
// destination of 0 to 30 months, 24 to 30 passes and 24 to 36 is refused, because 30 is below 36.
// The carcass ages come from estado_, where aplicarRegistroAbate and lerEtiquetaRastreabilidade
// put them, and not from the record read in validarExigenciasDestino.
bool ValidacaoEtiqueta::regraCronologia(const Registro& destino)
{
    if (destino.campo(QStringLiteral("EXIGENCIA_CRONOLOGIA")).asInteger() != 1)
        return true;
    const double minimo = destino.campo(QStringLiteral("MES_MININO_CRONOLOGIA")).asFloat();
    const double maximo = destino.campo(QStringLiteral("MES_MAXIMO_CRONOLOGIA")).asFloat();
    if (minimo <= estado_.minimoMesesCronologia && maximo >= estado_.maximoMesesCronologia)
        return true;
    recusaDestino(tr("Esta carcaça possui uma cronologia(") + FormatFloat(QString(), estado_.minimoMesesCronologia) +
                      tr(" - ") + FormatFloat(QString(), estado_.maximoMesesCronologia) +
                      tr(") não válida para o Destino da Ordem de Venda que prevê Cronologia de \"") +
                      FormatFloat(QString(), minimo) + tr(" à ") + FormatFloat(QString(), maximo) + tr("\". ") +
                      kLinha + tr("O destino informado na Ordem de Venda exige que a Cronologia seja válida!!"),
                  18);
    return false;
}

} // namespace desossa::station
