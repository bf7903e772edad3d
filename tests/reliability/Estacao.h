#pragma once

#include "bench/station/EstacaoDemo.h"

#include <QString>
#include <QStringList>

namespace confiabilidade {

// What the operator was shown at the end of one weighing.
enum class Mostrado {
    Confirmado, // "Peso Confirmado!": recorded, label printed, committed
    Recusado,   // a refusal of the reading or the checks: nothing was recorded
    Cancelado,  // the error box "Problemas ao confirmar processo. Processo cancelado!" or the error window
    Incerto,    // the error box says the server could not be asked whether the weighing landed
};

struct Pesagem {
    QString codigo;
    qint64 pesoMilesimos = 0;
    Mostrado mostrado = Mostrado::Recusado;
    QString texto; // every message shown, one per line
};

// The station object without windows on order item 5001 of the demo rows in mode "Leitor": a code
// read as the reader delivers it runs the real reading, and a box in stock asks for the real
// confirmation, whose box label goes to `porta`, on the shared connection "Data_Base". What the
// station decides to show is kept instead of shown.
class Estacao {
  public:
    Estacao();
    // Reads `codigo` as the reader delivers it and confirms the weighing of `pesoMilesimos`.
    Pesagem pesar(const QString& codigo, qint64 pesoMilesimos, const QString& porta);

  private:
    bancada::EstacaoDemo<> demo_;
};

// Test rows on top of the demo rows: `caixas` boxes in stock for order item 5001, labels
// "7" + 7 digits (70000001, ...), 10 to 15 kg each; product 1001 quartered automatically.
void criarCaixas(db::Connection& admin, int caixas);
QString codigoCaixa(int n);

// Resident memory (kB) and open descriptors of this process.
qint64 memoriaResidenteKb();
int descritoresAbertos();

} // namespace confiabilidade
