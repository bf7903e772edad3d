#pragma once

#include "db/Query.h"
#include "framework/U_Filter5.h"

class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class TF_PesagemDesossaRetorno;

namespace desossa::devices {
class TComDataPacket;
class TComPort;
} // namespace desossa::devices

// "Estorno Pesagem": reverses one raw-material return of the return window's order item
// (its record and the box it created) unless that box was shipped or cancelled. Closes after
// one attempt.
class TF_PesagemDesossaRetornoEstorno : public desossa::TFilter5 {
    Q_OBJECT
  public:
    explicit TF_PesagemDesossaRetornoEstorno(TF_PesagemDesossaRetorno& retorno);
    ~TF_PesagemDesossaRetornoEstorno() override;

    QToolButton* btnConfigurar; // <F8> Con&figurar (no action)
    QRadioButton* rbLeitor;
    QRadioButton* rbManual;
    QRadioButton* rbUltimaPesagem; // <F2> Última Pesagem
    QRadioButton* rbEtiqueta;      // <F3> Etiqueta
    QLineEdit* edtEtiqueta;
    QToolButton* btnPesquisa;
    QLabel *lblProduto, *lblDataProducao, *lblDataValidade, *lblPecas, *lblPeso;
    desossa::devices::TComPort* ComPortLeitor;
    desossa::devices::TComDataPacket* DataPacketLeitor;
    db::Query Q_Retornos;
    QString CodBarra;

    void FormShow();
    void rbLeitorClick();
    void rbManualClick();
    void rbUltimaPesagemClick();
    void rbEtiquetaClick();
    void edtEtiquetaExit();
    // Positions the returns on the label (the newest one without a label) and enables OK;
    // the label number found, empty when none.
    QString localizarRetorno(const QString& etiqueta);
    void SpeedButton2Click() override; // OK
    void SpeedButton1Click() override; // Cancel

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool FormKeyPress(QKeyEvent* event) override;

  private:
    void mensagem(const QString& texto);
    void mostrarDetalhes();
    void leitorPacote(const QString& texto);

    TF_PesagemDesossaRetorno& retorno_;
    bool mostrado_ = false;
};
