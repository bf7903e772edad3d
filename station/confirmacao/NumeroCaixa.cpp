/*
 * Turns a sequence value into the printed box number, using the company's label row and the
 * production line, with the value either supplied by the caller or drawn here.
 */
#include "station/confirmacao/NumeroCaixa.h"

#include "db/Query.h"
#include "labels/U_GeraEtiquetaProducao.h"

namespace desossa::station::caixa {

QString numeroCaixa(qint64 sequencial, const Registro& parametroNumeroEtiqueta, const db::Value& idLinhaProducao)
{
    // The value travels as a double, which is exact for whole numbers up to 2^53.
    return labels::formatarNumeroCaixa(
        double(sequencial), parametroNumeroEtiqueta.campo(QStringLiteral("FORMATO_NUMERO_CAIXA")).asString(),
        parametroNumeroEtiqueta.campo(QStringLiteral("IMPRIME_EMPRESA")).asInteger() == 1,
        double(idLinhaProducao.asInteger()));
}

QString gerarNumeroCaixa(const Registro& parametroNumeroEtiqueta, const db::Value& idLinhaProducao,
                         const QString& databaseName)
{
    // The number is consumed as soon as it is drawn; if the caller then gives up, it stays a gap.
    const qint64 sequencial =
        db::selectValue(QStringLiteral("SELECT nextval('korvo_pcp.sq_numero_caixa')"), {}, databaseName).asInteger();
    return numeroCaixa(sequencial, parametroNumeroEtiqueta, idLinhaProducao);
}

} // namespace desossa::station::caixa
