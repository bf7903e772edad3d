#pragma once

#include "framework/U_Filter5.h"
#include "station/leitura/EtiquetasRastreadas.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTableWidget;

// "Etiquetas Lidas": the tracked labels read for a multi-piece hook, with the counters
// "Gancheira", "Lidas" and "Restantes" and a field to type a code. It closes only through
// "&OK" (all labels read) or "&Cancela"; it never writes to the database.
class TF_PesagemDesossaLeituraEtiqueta : public desossa::TFilter5 {
    Q_OBJECT

public:
    explicit TF_PesagemDesossaLeituraEtiqueta(QWidget* parent = nullptr);
    ~TF_PesagemDesossaLeituraEtiqueta() override;

    // The list qEtq and the expected count qtd_registros.
    desossa::station::EtiquetasRastreadas qEtq;
    // The station's LerCodigoBarraAcumulado: a typed code along the whole reading path.
    std::function<void(const QString&)> LerCodigoBarraAcumulado;
    // The station reads with a keyboard reader in manual label entry (modes Leitor and
    // Leitor e Balança): the manual field is forced on and keeps the focus.
    bool manualForcado = false;
    // Modal result: mrNone while reading, mrOk after a complete OK, mrCancel after Cancel.
    int modalResult = 0;

    QLineEdit* edtCodBarManual;
    QCheckBox* cbCodBarManual;
    QTableWidget* grdEtq;
    QLabel* lblGancheira;
    QLabel* lblLidas;
    QLabel* lblRestantes;

    void AtualizaResumoEtiquetas();
    void edtCodBarManualExit();
    void cbCodBarManualClick();
    void SpeedButton2Click() override; // &OK
    void SpeedButton1Click() override; // &Cancela
    void FormShow();

protected:
    bool FormKeyPress(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Esc: a close request without a result.
    void reject() override;

private:
    void mostrar(const desossa::station::Decisao& decisao);

    bool lendo_ = false; // a typed code is being read (its messages take the focus away)
};

// The window while it exists (the station owns it); null otherwise.
extern TF_PesagemDesossaLeituraEtiqueta* F_PesagemDesossaLeituraEtiqueta;
