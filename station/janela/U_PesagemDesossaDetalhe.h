#pragma once

#include "db/Query.h"
#include "station/abertura/Abertura.h"
#include "station/janela/C_PesagemDesossaDetalhe.h"
#include "station/confirmacao/ConfirmacaoGravacao.h"
#include "station/estacao/Decisao.h"
#include "station/estacao/Estacao.h"
#include "station/estacao/EstadoEstacao.h"
#include "station/selecao/Taras.h"
#include "station/abertura/Teclas.h"
#include "station/leitura/ValidacaoEtiqueta.h"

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

// "Detalhes Entrada Produção": the weighing station for the entry list's current order item.
// The window owns the controls, keys, timers, ports and queries and is the view of the station
// object `estacao`, which owns the state and runs the units one operation at a time.
class TF_PesagemDesossaDetalhe : public TCF_PesagemDesossaDetalhe, private desossa::station::VistaEstacao {
    Q_OBJECT
public:
    // The creation steps; the list stays open (and is read) while the station is.
    explicit TF_PesagemDesossaDetalhe(TF_PesagemDesossa& lista, QWidget* parent = nullptr);
    ~TF_PesagemDesossaDetalhe() override;

    desossa::station::Estacao estacao;
    desossa::station::EstadoEstacao& estado = estacao.estado;
    desossa::station::ContextoLista& lista = estacao.lista;
    desossa::station::DadosEstacao& dados = estacao.dados;
    desossa::station::abertura::PermissoesOperador permissoes;

    db::Query Q_OrdemProducao;
    db::Query Q_Funcionario;
    db::Query Q_Parametros;
    db::Query Q_ParametrosVendas;
    db::Query Q_ParametroNumeroEtiqueta;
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
    // F5 (the station's confirmation); remetentePacote: a frame of the scale's packet under
    // capture protocol 1.
    void B_ConfirmaClick(bool remetentePacote = false) { estacao.B_ConfirmaClick(remetentePacote); }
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
    void liberarPesagem() override;
    void SetpLayout(double layout) { estado.FpLayout = layout; }
    void ajustarSeletorBalanca();
    void abrirLeitorSerial();
    void descartarNulosLeitor() override;
    void limparBufferLeitor() override;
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
    void ligarLeitura();
    void Edit6Exit();
    void CheckBox2Click(); // "F12 - Manual "
    void SpinGancheiraChange(int pecas);
    desossa::station::ControlesLeitura controlesLeitura() const override;
    void aplicarControlesLeitura(const desossa::station::ControlesLeitura& c) override;
    // Label reversal (U_PesagemDesossaDetalheAreas.cpp).
    void SpeedButton11Click();           // F10, reverse the last weighing
    void btnEstornarEtiquetasClick();    // Alt+F10, reverse a label read in the reversal window
    void btnRetornarMateriaPrimaClick(); // raw-material return window

    // The confirmation's steps on the window (U_PesagemDesossaDetalheConfirma.cpp).
    desossa::station::confirmacao::EntradaConfirmacao entradaConfirmacao(bool remetentePacote) const override;
    desossa::station::confirmacao::EntradaGravacao entradaGravacao() const override;
    void inicioConfirmacao(const desossa::station::confirmacao::InicioConfirmacao& inicio) override;
    void pesoConfirmado() override;         // "Peso Confirmado!" for 3 seconds, pnlMensagem hidden
    void liberarResumoEtiquetas() override; // the tracked-label summary window released
    void finalizarGravacao() override;      // the finishing steps of a recording
    void fecharConfirmacao(bool somOk) override; // the closing steps
    void passosFinais() override;                // the end steps of every confirmation
    void retomarProtocolo1(bool pesando);         // F5 (and weighing) back after protocol 1's pause
    void mostrarRecusaPesagem(const desossa::station::Aviso& aviso, const QString& log);

    // The rest of the station's view (U_PesagemDesossaDetalheVista.cpp).
    // A button or key that starts an operation of the station: refused while one runs.
    std::function<void()> pelaEstacao(std::function<void()> acao);
    void mostrar(const desossa::station::Decisao& decisao) override { exibirDecisao(decisao); }
    void pintar() override;
    void selecionarProduto() override { Edit3Exit(); }
    bool selecionarOrdemProducao(const db::Value& idOrdemProducao) override;
    void limpaDados() override { LimpaDados(); }
    void atualizaGrids() override { AtualizaGrids(); }
    void abrirPesagem(bool legendaAbrir) override;
    void mostrarPainelLeitura(bool visivel) override;
    void bloquearEstacao() override { bloquear(); }
    void ajustarFormaEntrada(desossa::station::FormaEntrada forma, bool botaoLeitor,
                             const QString& textoPainel) override;
    void descartarResumoCancelado() override;
    desossa::station::EtiquetasRastreadas* etiquetasRastreadas(bool criar, bool manualForcado) override;
    void lido(desossa::station::FocoAposLeitura foco) override;
    desossa::station::ControlesPallet controlesPallet() const override;
    void progresso(int atual, int total) override;
    void habilitarConfirma(bool habilitado) override;
    void zerarTaras() override;
    void pressionarF1() override { SpeedButton10Click(); }
    void testaNumeracaoPecas() override { TestaNumeracaoPecas(); }
    bool perguntar(const QString& pergunta) override;
    void aplicarProduto(const QString& codigoProduto) override;
    void recarregarPesagens() override;

    TF_PesagemDesossa& lista_;
    bool aberta_ = false;
    bool bloqueada_ = false;
    bool descartarNulos_ = false;
    bool reenviando_ = false; // a function key handed on to the focused control
};
