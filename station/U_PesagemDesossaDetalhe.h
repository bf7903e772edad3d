#pragma once

#include "db/Query.h"
#include "station/Abertura.h"
#include "station/C_PesagemDesossaDetalhe.h"
#include "station/Decisao.h"
#include "station/EstadoEstacao.h"
#include "station/Teclas.h"

#include <QString>

class TF_PesagemDesossa;

namespace desossa::devices {
class ConexaoBalanca;
class TComDataPacket;
class TComPort;
} // namespace desossa::devices

namespace desossa::labels {
class TF_PesagemQuarteioImpressora;
}

// "Detalhes Entrada Produção": the weighing station for the entry list's current order item.
// The window owns the controls, keys, timers, ports and queries; the state lives in `estado`
// and the decisions in the station's units.
class TF_PesagemDesossaDetalhe : public TCF_PesagemDesossaDetalhe {
    Q_OBJECT
  public:
    // The creation steps; the list stays open (and is read) while the station is.
    explicit TF_PesagemDesossaDetalhe(TF_PesagemDesossa& lista, QWidget* parent = nullptr);
    ~TF_PesagemDesossaDetalhe() override;

    desossa::station::EstadoEstacao estado;
    desossa::station::ContextoLista lista;
    desossa::station::DadosEstacao dados;
    desossa::station::abertura::PermissoesOperador permissoes;

    db::Query Q_OrdemProducao;
    db::Query Q_Funcionario;
    db::Query Q_Parametros;
    db::Query Q_ParametrosVendas;
    db::Query Q_ParametroNumeroEtiqueta;
    db::Query Q_VerificaDestino;
    db::Query Q_Especie;
    db::Query Q_SiglaTipificacao;
    db::Query Q_QualidadeCarcaca;
    db::Query Q_Enderecamento;
    db::Query qryBalanca;

    desossa::devices::ConexaoBalanca* balanca; // FListaDeBalanca, ComPortBalanca, ssClientBalanca, objBalanca
    desossa::devices::TComPort* ComPortLeitor;
    desossa::devices::TComDataPacket* DataPacketLeitor;
    desossa::labels::TF_PesagemQuarteioImpressora* F_PesagemQuarteioImpressora;
    // The selected scale's configuration (kept by the scale connection).
    const desossa::devices::TParametrizacaoPeriferico& parametroPeriferico() const;

    // Handlers.
    void cxRadioGroup1Click(); // the entry-mode switch
    void SpeedButton10Click(); // F1
    // F5; remetentePacote: a frame of the scale's packet under capture protocol 1.
    void B_ConfirmaClick(bool remetentePacote = false);
    void cmbBalancaClick();
    void B_ConfLeitorClick();
    void B_ImpressoraClick();
    void btnCarregarGRFClick();
    void b_pararClick();
    void ChkPesagemManualClick();
    void Edit2Exit();
    void nEdtQtdManualExit();
    void Timer1Timer();
    // The scale switch; the events run whenever the station changes its state.
    void ligarBalanca(bool ligada);
    void b_LigaOn();
    void b_LigaOff();

    // Routines the station's other areas call.
    void LimpaDados();
    void TocarSom(int tipo);
    void liberarPesagem();
    void SetpLayout(double layout) { estado.FpLayout = layout; }
    void ajustarSeletorBalanca();
    void abrirLeitorSerial();
    void descartarNulosLeitor();
    void limparBufferLeitor();
    void exibirEnderecamento();
    void configurarObjBalanca();
    // Shows what a unit decided: sound, messages, the field cleared and focused.
    void exibirDecisao(const desossa::station::Decisao& decisao);
    // Copies the entry list's current row, line and parameters into `lista`.
    void lerLista();
    // Reopens the weighings of the current order item (Q_Principal).
    void abrirPrincipal();
    // The entry mode selected in cxRadioGroup1.
    desossa::station::FormaEntrada formaEntrada() const;
    // F1 shows "F1-&Abrir".
    bool legendaAbrir() const;

  protected:
    void FormShow() override;
    bool FormKeyPress(QKeyEvent* event) override;
    void done(int result) override;

  private:
    void ligarSinais();
    // Connects the scale selected in cmbBalanca (the first one when primeira is set).
    void conectarBalanca(bool primeira);
    void executar(desossa::station::AcaoTecla acao);
    void aplicarFormaEntrada(const desossa::station::abertura::PlanoFormaEntrada& plano);
    void selecionarFormaEntrada(desossa::station::FormaEntrada forma);
    void legendaF1(bool abrir);
    void selecionar(QWidget* campo);
    void entradaCodigoBarras();
    void abrirLookUp(db::Query& query, QComboBox* combo, const QString& texto);
    void capturar(double pesoGravar);
    void exibirPeso(double bruto, double liquido, int cor);
    desossa::devices::ContextoPesagem contextoPesagem() const;
    void bloquear();
    void fecharPortas();

    // Taking the tare, product, totals and reading units' work (each is filled when that
    // unit is wired into the window).
    void iniciarTaras();         // tares at opening (Taras)
    void paineisTara();          // habilitaPaineisTara, sugerirRecipiente, setTaraRecipiente (Taras)
    void SpeedButton4Click();    // F8, the hook button (Taras)
    void SpeedButton2Click();    // F9 (Taras)
    void cbGancheiraClick();     // the hook box (Taras)
    void Edit3Exit();            // product chosen (Selecao)
    void AtualizaGrids();        // totals and weighings grid (Totais)
    int AtualizaNumeroCarcaca(); // next piece number (Totais)
    void DataPacketLeitorPacket(const QString& texto); // every code read (LeituraCodigo)
    void CheckBox2Click();                             // "F12 - Manual " (LeituraCodigo)
    void SpeedButton11Click();                         // F10, reverse the last weighing (Estorno)
    void btnEstornarEtiquetasClick();                  // Alt+F10 (Estorno)
    void btnRetornarMateriaPrimaClick();               // raw-material return window

    TF_PesagemDesossa& lista_;
    bool aberta_ = false;
    bool bloqueada_ = false;
    bool descartarNulos_ = false;
    bool reenviando_ = false; // a function key handed on to the focused control
};
