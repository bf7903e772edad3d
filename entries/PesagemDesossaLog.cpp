/*
 * Supplies the insert statement for the weighing log and the routine that binds its values and
 * runs it.
 */
#include "entries/PesagemDesossaLog.h"

namespace desossa::entries {

QString sqlGravaLog()
{
    return QStringLiteral(
        "INSERT INTO KORVO_PEC.PESAGEM_DESOSSA_LOG\n"
        "  (ID_PESAGEM_DESOSSA_LOG, ID_PESAGEM_DESOSSA, DATA, USERNAME, DESCRICAO, LIBERACAO, ID_ORDEM_PRODUCAO)\n"
        "VALUES (nextval('korvo_pec.sq_pesagem_desossa_log'), :ID_PESAGEM_DESOSSA, :DATA, :USERNAME, :DESCRICAO,\n"
        "        :LIBERACAO, :ID_ORDEM_PRODUCAO)");
}

// Sets no SQL itself, so q must already hold the statement from sqlGravaLog. The bound names must
// match its placeholders; the log's own key comes from the sequence.
void gravaLogPesagem(db::Query& q, const db::Value& idPesagemDesossa, const db::Value& data, const QString& username,
                     const QString& descricao, int liberacao, const db::Value& idOrdemProducao)
{
    q.close();
    q.bind(QStringLiteral("ID_PESAGEM_DESOSSA"), idPesagemDesossa);
    q.bind(QStringLiteral("DATA"), data);
    q.bind(QStringLiteral("USERNAME"), username);
    q.bind(QStringLiteral("DESCRICAO"), descricao);
    q.bind(QStringLiteral("LIBERACAO"), liberacao);
    q.bind(QStringLiteral("ID_ORDEM_PRODUCAO"), idOrdemProducao);
    q.exec();
}

} // namespace desossa::entries
