#pragma once

#include "db/Connection.h"

#include <QString>

#include <memory>

namespace confiabilidade {

// What the operator was shown at the end of one confirmation.
enum class Mostrado {
    Confirmado, // "Peso Confirmado!"
    Cancelado,  // the error box: nothing of the weighing is recorded
    Incerto,    // the connection fell during the commit and the server could not be asked
};

struct Pesagem {
    qint64 id = 0;      // weighing id, drawn before the transaction (the key to look for)
    qint64 idCaixa = 0; // the new box's entry lot
    qint64 idCrua = 0;  // the raw-material box consumed
    qint64 idQuarteio = 0;
    QString numeroCaixa;
    qint64 pesoMilesimos = 0;
    bool impressa = false;
    Mostrado mostrado = Mostrado::Cancelado;
    QString texto;
};

// The confirmation's shape on the shared connection "Data_Base": the keys drawn first, then in
// one transaction the station's recording call for one piece (the raw box consumed under lock, a
// box consumed meanwhile is a refusal; the weighing; the automatic quarter's new box with its
// number); the label printed to `porta` inside the transaction; the commit. A deadlock or
// serialization failure before the label went out runs the transaction again.
Pesagem confirmar(qint64 idCrua, qint64 pesoMilesimos, qint64 idOrdem, const QString& porta);

// How much of a weighing the database holds: its row, the raw box consumed for it, its new box.
struct Estado {
    int pesagem = 0;
    int consumida = 0;
    int caixa = 0;
    bool inteira() const { return pesagem == 1 && consumida == 1 && caixa == 1; }
    bool nada() const { return pesagem == 0 && consumida == 0 && caixa == 0; }
};
Estado estado(db::Connection& admin, const Pesagem& p);
// The refusal of a raw box that another weighing consumed.
bool jaConsumida(const QString& texto);

// Test rows: one order item and `caixas` raw boxes (entry lots 1..caixas, not consumed).
void criarDados(db::Connection& admin, qint64 idOrdem, int caixas);

// Resident memory (kB) and open descriptors of this process.
qint64 memoriaResidenteKb();
int descritoresAbertos();

} // namespace confiabilidade
