#pragma once

#include "db/Query.h"
#include "station/Abertura.h"
#include "station/C_PesagemDesossaDetalhe.h"
#include "station/ConfirmacaoGravacao.h"
#include "station/Decisao.h"
#include "station/EstadoEstacao.h"
#include "station/Taras.h"
#include "station/Teclas.h"
#include "station/ValidacaoEtiqueta.h"

#include <QString>

#include <functional>
#include <memory>

class QuadroTotais;
class TF_PesagemDesossa;

namespace desossa {
class TF_PesquisaGlobal5;
}

namespace desossa::devices {
class ConexaoBalanca;
class TComDataPacket;
class TComPort;
} // namespace desossa::devices

namespace desossa::labels {
class TF_PesagemQuarteioImpressora;
}

namespace desossa::station {
class ConfirmacaoPallet;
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
    db::Query Q_RecipienteIndustrial;
    QuadroTotais* quadroTotais; // the totals panels and their Q_Total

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
    // A code typed in the tracked-label window, read along the whole reading path.
    void LerCodigoBarraAcumulado(const QString& codigo);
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
    // Writes the weighing-log row of the refusal in estado.Mensagem.
    void GravaLog();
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
    // Tares, product/lot/order selection and totals (U_PesagemDesossaDetalheSelecao.cpp).
    void ligarSelecao();
    void iniciarTaras(); // tares at opening
    void paineisTara();  // habilitaPaineisTara, sugerirRecipiente, setTaraRecipiente for Edit3
    // F8 and F9; peloOperador: the button or its key, not the window's own call.
    void SpeedButton4Click(bool peloOperador = false);
    void SpeedButton2Click(bool peloOperador = false);
    void cbGancheiraClick();
    void chkBalancimClick();
    void NumEdit1Exit();
    void edtTaraGancheiraExit();
    void cmbRecipienteIndustrialCloseUp(int linha);
    void edtVarasExit();
    desossa::station::ControlesTara controlesTara() const;
    // Writes the tare controls back, their signals blocked.
    void aplicarTaras(const desossa::station::ControlesTara& controles);
    void exibirTara(const desossa::station::TelaTara& tela);
    double pesoBruto() const; // Label8
    void Edit3Exit();         // product chosen
    // The entry mode of the order item of the product in Edit3 (label validation's rule).
    void ajustarFormaEntrada();
    void SpeedButton1Click(); // product search
    void Edit4Exit();
    void SpeedButton12Click(); // lot search
    void btnOpClick();
    void cmbOrdemProducaoClick(int linha);
    // The search dialog of the library, or one of the window's own when the library holds none.
    desossa::TF_PesquisaGlobal5& pesquisa(std::unique_ptr<desossa::TF_PesquisaGlobal5>& propria);
    // Moves the entry list to an order item and reads it again; false when it is not listed.
    bool moverLista(const db::Value& idOrdemProducao);
    void AtualizaGrids();        // totals and weighings grid
    int AtualizaNumeroCarcaca(); // next piece number
    void TestaNumeracaoPecas();  // after a recorded weighing
    // Code reading, label validation and the tracked labels (U_PesagemDesossaDetalheLeitura.cpp).
    class AcoesLeituraJanela;
    void ligarLeitura();
    void DataPacketLeitorPacket(const QString& texto); // every code read
    void Edit6Exit();
    void CheckBox2Click(); // "F12 - Manual "
    void SpinGancheiraChange(int pecas);
    desossa::station::ControlesLeitura controlesLeitura() const;
    void aplicarControlesLeitura(const desossa::station::ControlesLeitura& c);
    // Label reversal (U_PesagemDesossaDetalheAreas.cpp).
    class AcoesEstornoJanela;
    void SpeedButton11Click();           // F10, reverse the last weighing
    void btnEstornarEtiquetasClick();    // Alt+F10, reverse a label read in the reversal window
    void btnRetornarMateriaPrimaClick(); // raw-material return window

    // The confirmation after its first checks (U_PesagemDesossaDetalheConfirma.cpp).
    desossa::station::confirmacao::EntradaGravacao entradaGravacao() const;
    // leiturasInicio: what the start's checks read for the label (taken over by the recording), or null.
    void confirmarPesagem(desossa::station::ControlesLeitura& leitura, desossa::station::AcoesLeitura& acoes,
                          desossa::station::sql::MemoriaLeitura* leiturasInicio);
    class AcoesPalletJanela;
    // Runs a pallet or grouped-lot confirmation with the window's controls and actions.
    void confirmacaoPallet(desossa::station::ControlesLeitura& leitura, desossa::station::AcoesLeitura& acoes,
                           const std::function<void(desossa::station::ConfirmacaoPallet&)>& confirmar);
    void pesoConfirmado();         // "Peso Confirmado!" for 3 seconds, pnlMensagem hidden
    void liberarResumoEtiquetas(); // the tracked-label summary window released
    void finalizarGravacao();            // the finishing steps of a recording
    void fecharConfirmacao(bool somOk);  // the closing steps
    void passosFinais();                 // the end steps of every confirmation
    void mostrarRecusaPesagem(const desossa::station::Aviso& aviso, const QString& log);
    // The reading's actions on this window, for units that validate labels.
    std::unique_ptr<desossa::station::AcoesLeitura> acoesLeitura(desossa::station::ControlesLeitura& c);

    TF_PesagemDesossa& lista_;
    bool aberta_ = false;
    bool bloqueada_ = false;
    bool descartarNulos_ = false;
    bool reenviando_ = false; // a function key handed on to the focused control
};
