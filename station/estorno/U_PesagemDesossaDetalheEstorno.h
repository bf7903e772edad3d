#pragma once

#include "devices/Rotinas.h"
#include "framework/U_Filter5.h"
#include "station/estorno/Estorno.h"

#include <optional>

class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace desossa::devices {
class TComDataPacket;
class TComPort;
} // namespace desossa::devices

// "Informe o Número da Etiqueta....": reads or takes a typed box, tracked or hook-rack label of
// the entry list's order item and shows it; OK confirms the reversal of the label (the station
// runs it) or reverses every label of the hook rack at once.
class TF_PesagemDesossaDetalheEstorno : public desossa::TFilter5 {
    Q_OBJECT
  public:
    TF_PesagemDesossaDetalheEstorno(desossa::station::TEtiqueta& etiqueta,
                                    const desossa::station::ContextoLista& lista,
                                    const desossa::station::DadosEstacao& dados,
                                    desossa::station::AcoesEstorno& acoes, QWidget* parent = nullptr);
    ~TF_PesagemDesossaDetalheEstorno() override;

    QToolButton* SpeedButton3; // <F8> Configurar
    QRadioButton* chkLeitor;
    QRadioButton* chkManual;
    QLineEdit* edtEtiqueta;
    QLabel* ledPorta;
    QLabel *lblProduto, *lblLote, *lblDataProducao, *lblQuantidade, *lblNumeroSerie, *lblPesoBruto, *lblTara,
        *lblPesoLiquido, *lblUsuario, *lblEtiqueta;
    desossa::devices::TComPort* ComPort3;
    desossa::devices::TComDataPacket* ComDataPacket1;
    desossa::devices::TParametrizacaoPeriferico parametroPeriferico;

    void FormShow();
    void chkLeitorClick();
    void chkManualClick();
    void edtEtiquetaExit();
    void ComDataPacket1Packet(const QString& texto);
    void SpeedButton2Click() override; // OK
    void SpeedButton1Click() override; // Cancel
    void SpeedButton3Click();          // reader port setup

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool FormKeyPress(QKeyEvent* event) override;

  private:
    bool leitorSerial() const { return parametroPeriferico.TipoLeitor == QLatin1String("S"); }
    void limparDetalhes();
    // Error sound, the messages, OK disabled; the code discarded when the decision says so.
    void recusar(const desossa::station::Decisao& d);
    void mostrarDetalhes(const desossa::station::Registro& r, bool gancheira);
    void fecharPorta();
    void mostrarLed();

    desossa::station::TEtiqueta& etiqueta_;
    const desossa::station::ContextoLista& lista_;
    const desossa::station::DadosEstacao& dados_;
    desossa::station::Estorno estorno_;
    std::optional<qint64> idGancheira_;
    bool descartarNulos_ = false;
    bool mostrado_ = false;
};
