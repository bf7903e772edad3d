#pragma once

#include "db/Query.h"
#include "db/Value.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <map>

namespace desossa::station::gravacao {

// The values of one recorded piece, under the recording statement's parameter names
// (NUMERO, PESO, ID_PESAGEM_DESOSSA, ID_ORDEM_PRODUCAO, ..., INSERE_QUARTEIO, id_quarteio,
// numero_caixa, tara, ...). Names are matched without regard to case. A name never set is
// null, except the flags PRODUTO_COMPOSTO, INSERE_QUARTEIO and ATUALIZA_TARA_GANCHEIRA,
// which are 0. Weights go in as exact thousandths (pesoMilesimos), never as binary floats.
class ValoresPeca {
  public:
    void set(const QString& nome, const db::Value& valor);
    void pesoMilesimos(const QString& nome, qint64 milesimos); // 16005 -> numeric 16.005
    db::Value get(const QString& nome) const;
    bool definido(const QString& nome) const;
    const std::map<QString, db::Value>& valores() const { return valores_; }

  private:
    std::map<QString, db::Value> valores_; // keys in upper case
};

// Names the recording takes besides those of the recording statement:
//  - ID_LOTE_ENTRADA_QUARTEIO: the new box of an automatic quarter (next value of
//    korvo_pcp.sq_lote_entrada). Without it the quarter's box takes ID_LOTE_ENTRADA, as the
//    statement did; with it a box label read in the reader modes stays the consumed one and the
//    new box gets a key of its own.
//  - LIMITE_PECAS: the pieces this confirmation still records, this one included. Wherever the
//    piece count is enforced (EXIGE_PRODUTO_MATERIA_PRIMA_OP = 1 of the line's company or stock
//    control version 2) the server locks the production order and computes the remaining pieces
//    again as Q_Total does, refusing with "Operação não Permitida! Quantidade de peças esgotada! ";
//    without LIMITE_PECAS it checks this piece alone. ORIGEM (the entry's ORIGEM) and
//    DATA_PRODUCAO (the list's production date) go with it.
// The server takes nothing from the caller that identifies or dates a weighing: the piece number
// is the order item's highest plus one, drawn under its lock (NUMERO and NUMERAR_ORDEM are
// ignored); the user is the session's (USUARIO ignored); the movement time is the server's, the day
// before when it is earlier than the start of the production day of the line's company with yield
// control (DATA_MOVIMENTO and HORA_INICIO_DIA ignored). ID_PESAGEM_DESOSSA, ID_QUARTEIO and
// ID_LOTE_ENTRADA_QUARTEIO must be values their sequences already gave (drawn here when absent), and
// the quarter's NUMERO_CAIXA a number no box carries; the quarter's new box is consumed by the
// same weighing.
// The piece is also completed by inserir_registro_capote (Q_PesagemCapote): callers do not send
// that statement apart.
const QStringList& nomes();

// What the recording gave the piece, and the next piece number of the numbered order item
// (NUMERAR_ORDEM, else ID_ORDEM_PRODUCAO) after it.
struct ResultadoPeca {
    db::Value idPesagem;
    int numero = 0;
    int proximoNumero = 0;
    QDateTime dataMovimento;
};

// Records one piece on the shared connection, in the caller's transaction, in one round trip:
// the composite product's input, the automatic quarter and its stock label, the deboning
// weighing and the consumption of its entry lot. The entry lot is locked first; a lot that
// another station consumed meanwhile, or a piece-count limit that is already reached, raises
// db::DbError with a message meant for the operator and writes nothing. A name that the
// recording does not know throws std::invalid_argument before anything is sent. Runs on the
// registered connection of that name (the shared one by default).
ResultadoPeca executar(const ValoresPeca& v, const QString& databaseName = QStringLiteral("Data_Base"));

// The same recording split around its round trip: the statement bound to the piece's values (the
// same checks of names), to open together with other statements (db::openAll), and what the opened
// statement gave.
db::Query consultaGravacao(const ValoresPeca& v, const QString& databaseName = QStringLiteral("Data_Base"));
ResultadoPeca resultado(const db::Query& gravacao);

} // namespace desossa::station::gravacao
