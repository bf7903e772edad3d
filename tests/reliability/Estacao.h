#pragma once

#include "bench/station/EstacaoSemJanelas.h"
#include "station/EstadoEstacao.h"
#include "station/ValidacaoEtiqueta.h"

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

// One station without windows: the real reading unit (LeituraCodigo) on order item 5001 of the
// demo rows in mode "Leitor", whose reading of a box in stock asks for the confirmation; the
// real start and checks (iniciarConfirmacao) and the real recording (gravarConfirmacao) with
// the box label sent to `porta`, as B_ConfirmaClick runs them, on the shared connection
// "Data_Base". What the units decide to show is kept instead of shown.
class Estacao : public bancada::SemAcoesLeitura {
  public:
    Estacao();
    // Reads `codigo` as the reader delivers it and confirms the weighing of `pesoMilesimos`.
    Pesagem pesar(const QString& codigo, qint64 pesoMilesimos, const QString& porta);

    void mostrar(const desossa::station::Decisao& d) override;
    void confirmar() override { pediuConfirmacao_ = true; }

  private:
    desossa::station::EstadoEstacao estado_;
    desossa::station::ContextoLista contexto_;
    desossa::station::DadosEstacao dados_;
    QStringList mostrados_;
    bool pediuConfirmacao_ = false;
};

// Test rows on top of the demo rows: `caixas` boxes in stock for order item 5001, labels
// "7" + 7 digits (70000001, ...), 10 to 15 kg each; product 1001 quartered automatically.
void criarCaixas(db::Connection& admin, int caixas);
QString codigoCaixa(int n);

// Resident memory (kB) and open descriptors of this process.
qint64 memoriaResidenteKb();
int descritoresAbertos();

} // namespace confiabilidade
