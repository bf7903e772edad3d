#pragma once

#include "devices/Rotinas.h"
#include "devices/U_RotinaBalanca.h"
#include "station/estacao/EstadoEstacao.h"

#include <QString>

namespace desossa::station::abertura {

// The operator's weighing rights (Q_Funcionario; 0 without a row).
struct PermissoesOperador {
    qint64 permiteManual = 0;     // PERMITE_PESAGEM_DESOSSA_MANUAL
    qint64 permiteAutomatica = 0; // PERMITIR_PESAGEM_DESOSSA_AUT
    qint64 pesagemManual = 0;     // PESAGEM_DESOSSA_MANUAL
    qint64 pesagemLeitor = 0;     // PESAGEM_DESOSSA_LEITOR

    static PermissoesOperador de(const Registro& funcionario);
};

// The opening mode from the line's FORMA_ENTRADA_PADRAO and whether the list row has a
// slaughter date (an item with a slaughter date never opens in "Balança" or "Manual").
FormaEntrada formaInicial(const QString& formaEntradaPadrao, bool temDataAbate);

struct ModosAbertura {
    FormaEntrada forma = FormaEntrada::Balanca;
    bool manualHabilitado = false;  // the "Manual" item of the mode selector
    bool pesagemAutomatica = false; // "&Pesagem Automática" shown and ticked (else hidden, unticked)
};
// The mode, the "Manual" item and the automatic weighing at opening.
ModosAbertura modosAbertura(const QString& formaEntradaPadrao, bool temDataAbate, const PermissoesOperador& p,
                            bool protocoloPrix);

// Reads the plant and company settings of the opening into the state: versaoControleEstoque,
// utiliza_rendimento, exigeMateriaPrimaOP, utiliza_controle_producao (0 when it cannot be
// read), ProcessoEtiqueta, arquivo_balanca, habilitadoUE.
void lerConfiguracao(EstadoEstacao& estado, const db::Value& codigoEmpresa);

// The workstation's row for the fixed frame routines (the list's scale parameters).
devices::TParametrosRotinaFixa rotinaFixa(const ContextoLista& lista);

// The product and lot fields at opening.
enum class CampoProduto { Manter, Editavel, SomenteLeitura };
struct RegrasProduto {
    bool seletorForma = true;        // the mode selector and its caption
    bool loteSomenteLeitura = false; // lot field read-only, its search disabled
    CampoProduto produto = CampoProduto::Manter;
};
RegrasProduto regrasCampoProduto(int versaoControleEstoque, const ContextoLista& lista);

// The first device check of a mode that fails, as its error text; empty when all pass.
QString verificarDispositivos(FormaEntrada forma, const devices::TParametrizacaoPeriferico& p,
                              const QString& nomeTerminal);

// "Pesagem Manual" (ChkPesagemManual) on a mode change.
enum class PesagemManual { Manter, Mostrar, OcultarDesmarcar };
PesagemManual pesagemManual(FormaEntrada forma, const PermissoesOperador& p, int versaoControleEstoque);

// What a mode change does to the window, once the device checks passed.
struct EntradaFormaEntrada {
    FormaEntrada forma = FormaEntrada::Balanca;
    PermissoesOperador permissoes;
    QString tipoLeitor;          // TipoLeitor of the selected scale's configuration
    bool arquivoBalanca = false; // arquivo_balanca is set
    bool tara_fixa = false;
    bool produtoPorLote = false; // the current order item's FORMA_MOVIMENTACAO is 'L'
    bool pesagemManual = false;  // ChkPesagemManual ticked (after its own step)
    bool protocoloPrix = false;  // protocoloBalancaPrix = 1
};
enum class AcionarF1 { Nao, Abrir, Encerrar }; // F1 gets that caption and runs
struct PlanoFormaEntrada {
    bool verifica_forma_entrada = false;
    bool qtdManual = false;     // pnlQtdManual
    bool painelTara = false;    // Panel3 shown, cbGancheira enabled (unticked when disabled)
    bool enderecamento = false; // Panel_Enderecamento (exibirEnderecamento)
    bool fecharLeitor = false;  // descartarNulosLeitor and close an open serial reader
    bool abrirLeitor = false;   // abrirLeitorSerial and limparBufferLeitor
    bool usaBalanca = false;    // modes "Balança" and "Leitor e Balança"
    bool chaveBalanca = false;  // b_Liga shown (a scale file); otherwise the first scale is connected
    bool etiqueta = false;      // Panel_Etiqueta
    bool ocultarBtnOp = false;
    bool produtoDaOrdem = false; // the item's product into Edit3, its exit step, btnOp shown
    bool f1Habilitado = false;
    bool painelPeso = false; // Panel9 (scale display)
    AcionarF1 f1 = AcionarF1::Nao;
    bool desmarcarGancheira = false;
    bool pesoSomenteLeitura = false; // Edit2
    bool ajustarTaras = false;       // modes other than "Leitor" set the tares' enabling:
    bool tarasHabilitadas = false;   // trolley tare with its caption, hook-rack tare
    bool desligarBalanca =
        false;                  // "Leitor": automatic weighing and b_Liga disabled, switch off, Pesando false
    bool leitorTeclado = false; // "F12 - Manual " ticked and hidden, Panel_Etiqueta shown
    bool confirmaHabilitado = false;
};
PlanoFormaEntrada planejarFormaEntrada(const EntradaFormaEntrada& e);

// F1, open or close the weighing.
enum class AcaoF1 { Nada, Bloquear, Abrir, Fechar };
// legendaAbrir: F1 shows "F1-&Abrir". Bloquear: the list row is closed ('A') and the mode checks
// it without production control.
AcaoF1 decidirF1(bool habilitado, bool verifica_forma_entrada, const db::Value& utiliza_controle_producao,
                 const QString& situacaoLinha, bool legendaAbrir, FormaEntrada forma);
struct FechamentoF1 {
    bool gancheiraHabilitada = false; // the hook-rack box and the piece counter
    bool entradaManual = false;       // weight typed: Edit2 editable, F5 on, F1 off, focus Edit2
};
FechamentoF1 fechamentoF1(FormaEntrada forma, const PermissoesOperador& p, bool pesagemManualMarcada);

} // namespace desossa::station::abertura
