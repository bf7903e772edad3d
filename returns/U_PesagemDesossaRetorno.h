#pragma once

#include "db/Query.h"
#include "devices/Rotinas.h"
#include "devices/U_RotinaBalanca.h"
#include "framework/U_BaseForm5.h"
#include "returns/Retorno.h"

#include <QString>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableView;
class QToolButton;
class TF_PesagemDesossa;

namespace desossa {
class QueryTableModel;
class TNumEdit;
} // namespace desossa

namespace desossa::devices {
class ConexaoBalanca;
class TComDataPacket;
class TComPort;
} // namespace desossa::devices

namespace desossa::returns {

// What the station hands to the return window; a window opened on its own reads the
// workstation's default scale and leaves the tare at zero.
struct EstacaoRetorno {
    double taraCarrinho = 0;                                               // the station's trolley tare
    QString portaImpressora;                                               // the station's printer port
    std::optional<devices::TParametrizacaoPeriferico> parametroPeriferico; // the station's scale
    qint64 idItemBalanca = 0; // its ID_PARAMETRO_BALANCA_ITEM (0: the default item)
    // How the window's input runs, by the station's rule of one operation at a time: a key or
    // click that starts an operation (refused while one runs), a device event or a field's exit
    // (waits for it). A window opened on its own runs each at once.
    std::function<bool(const std::function<void()>&)> iniciar = [](const std::function<void()>& f) {
        f();
        return true;
    };
    std::function<void(std::function<void()>)> aguardar = [](std::function<void()> f) { f(); };
    std::function<bool()> ocupada = [] { return false; };
};

// The list's line and current order item as a return context.
ContextoRetorno contextoDaLista(const TF_PesagemDesossa& lista);

// Opens the return window modally for the station's list and devices. The station closes its
// serial reader and scale connections before and reopens them afterwards.
void abrirRetornoMateriaPrima(TF_PesagemDesossa& lista, const EstacaoRetorno& estacao, QWidget* parent);

} // namespace desossa::returns

// "Pesagem Retorno de Matéria-Prima": weighs raw material that goes back to stock from the
// entry list's current order item; each confirmation records a new box and prints its label.
class TF_PesagemDesossaRetorno : public desossa::TF_BaseForm5 {
    Q_OBJECT
  public:
    TF_PesagemDesossaRetorno(TF_PesagemDesossa& lista, const desossa::returns::EstacaoRetorno& estacao,
                             QWidget* parent = nullptr);
    ~TF_PesagemDesossaRetorno() override;

    // Tool bar, fields and weight panel.
    QToolButton* SpeedButton1;  // F1-&Abrir Pesagem / F1-E&ncerrar Pesagem
    QToolButton* btnEstorno;    // Ctrl+F2-&E&storno
    QToolButton* btnSegundaVia; // F10-2ª Via
    QLineEdit* edtProduto;
    QToolButton* btnPesquisaProduto;
    QLabel* lblDescricaoProduto;
    QCheckBox* chkEtiqueta; // <F6>Etiqueta:
    QLineEdit* edtEtiqueta;
    QToolButton* btnPesquisaEtiqueta;
    QLabel *lblDataProducao, *lblDataValidade, *lblPesoEtiqueta;
    desossa::TNumEdit* edtTara;
    QSpinBox* spnPecas;
    QCheckBox* chkPesagemAutomatica;
    QToolButton* B_Confirma; // <F5> - &Confirma
    QLabel* lblLampada;
    QLabel *lblPesoBruto, *lblTara, *lblLiquido; // values
    QLabel* lblPesagemDesativada;
    QLabel* lblMensagem;
    QLabel* lblAguardandoPesagem;
    QTableView* DBGrid1;
    desossa::QueryTableModel* Q_Retornos;

    // State.
    QString CodBarra;
    desossa::devices::EstadoPesagem estado; // Pesando, Nova_Pesagem
    bool erro = false;
    bool erro_codigo_barras = false;
    bool Estorno = false;
    QString nomeTerminal;
    double PesoMinimoNovaPesagem = 0;
    double liquido = 0; // net weight of the last frame
    std::optional<desossa::returns::EtiquetaLida> dadosEtiqueta;
    desossa::returns::ContextoRetorno contexto;
    desossa::devices::ConexaoBalanca* balanca;
    desossa::devices::TComPort* ComPortLeitor;
    desossa::devices::TComDataPacket* DataPacketLeitor;
    const desossa::devices::TParametrizacaoPeriferico& parametroPeriferico() const;

    // Handlers.
    void FormShow();
    void SpeedButton1Click(); // F1
    void edtProdutoExit();
    void pesquisarProduto(); // F3 in the product field
    void chkEtiquetaClick(); // F6
    void edtEtiquetaExit();
    void pesquisarEtiqueta(); // F3 in the label field
    void LeituraGenerica(double bruto, bool estavel);
    void B_ConfirmaClick(bool remetentePacote = false);
    void btnSegundaViaClick(); // F10
    void btnEstornoClick();    // Ctrl+F2
    void atualizarTela();
    void Atualiza_Grids();
    bool pesagemAberta() const;

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool FormKeyPress(QKeyEvent* event) override;

  private:
    void construirTela();
    // Runs a dialog of the window with the reader and the weighing closed, reopening both after.
    void comPesagemSuspensa(const std::function<void()>& acao);
    void abrirBalanca();
    void estadoPesagemFechada();
    void repousoConfirma();
    void lampada(bool acesa);
    void abrirLeitor();
    void fecharLeitor();
    void leitorPacote(const QString& texto);
    void SomOK();
    // A key's or button's action, run as an operation by the station's rule (EstacaoRetorno).
    void operacao(const std::function<void()>& acao);
    std::function<void()> porOperacao(std::function<void()> acao);

    TF_PesagemDesossa& lista_;
    desossa::returns::EstacaoRetorno estacao_;
    QString somOk_;
    bool mostrado_ = false;
    bool descartarNulos_ = false;
};
