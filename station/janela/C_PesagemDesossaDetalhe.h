#pragma once

#include "framework/U_DetailGrid5.h"
#include "station/janela/GradePesagens.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTableView;
class QTimer;
class QToolButton;

namespace desossa {
class TNumEdit;
}

// The weighing station's controls, laid out for a 1024x768 line-side touch screen and read
// from a metre away. No behaviour: the station window wires them.
class TCF_PesagemDesossaDetalhe : public desossa::TF_DetailGrid5 {
    Q_OBJECT
public:
    explicit TCF_PesagemDesossaDetalhe(QWidget* parent = nullptr);

    // Top tool bar (after the base's buttons, which the station hides).
    QToolButton* B_ConfLeitor;
    QToolButton* B_Impressora;
    QToolButton* btnRetornarMateriaPrima;
    QToolButton* btnCarregarGRF;

    // Order item, terminal, entry mode and scale.
    QComboBox* cmbOrdemProducao;
    QLineEdit* txtOrdemProducao;
    QLabel* lblTerminal;
    QLineEdit* txtTerminal;
    QLabel* lblFormaEntrada;
    QGroupBox* cxRadioGroup1; // "Forma Entrada"
    QButtonGroup* grupoFormaEntrada;
    QRadioButton* rbFormaEntrada[4];
    QLabel* lblBalanca;
    QComboBox* cmbBalanca;
    QToolButton* b_Liga; // scale switch: set by the station only

    // Product, lot, look-ups and the entry fields.
    QLineEdit* Edit3; // product code
    QToolButton* SpeedButton1;
    QLabel* Label13;
    QLineEdit* Edit4; // lot number
    QToolButton* SpeedButton12;
    QLabel* Label16;
    QFrame* pnlDadosEspecie;
    QComboBox* DBLookupComboBox1; // species
    QComboBox* DBLookupComboBox2; // typing
    QComboBox* DBLookupComboBox3; // quality
    QFrame* Panel_Enderecamento;
    QComboBox* DBLookupComboBox4; // storage address
    QLineEdit* Edit1;             // piece number
    desossa::TNumEdit* Edit2;     // weight
    QFrame* pnlQtdManual;
    desossa::TNumEdit* nEdtQtdManual;
    QCheckBox* CheckBox1;        // "&Pesagem Automática"
    QCheckBox* ChkPesagemManual; // "Pesagem Manual"
    QFrame* Panel_Etiqueta;
    QLineEdit* Edit6;     // label code
    QCheckBox* CheckBox2; // "F12 - Manual "
    QToolButton* btnOp;

    // Tares.
    QFrame* Panel3;
    QFrame* pnlTaraGancheira;
    QLabel* lblTaraCarretilha;
    desossa::TNumEdit* NumEdit1; // trolley tare
    QCheckBox* cbGancheira;
    QSpinBox* SpinGancheira;
    QLabel* lblTaraGancho;
    desossa::TNumEdit* edtTaraGancheira;
    QCheckBox* chkBalancim;
    desossa::TNumEdit* edtTaraBalancim;
    QFrame* pnlRecipienteIndustrial;
    QComboBox* cmbRecipienteIndustrial;
    desossa::TNumEdit* edtVaras;
    QLabel* lblTaraCarrinho;
    QLabel* lblTaraVara;
    QLabel* lblTaraTotalRecipiente;

    // Scale display and notices.
    QFrame* Panel9;
    QLabel* Label8;  // gross
    QLabel* Label19; // tare, negative
    QLabel* Label22; // net, coloured
    QLabel* lblAguardandoPesagem;
    QLabel* Label28; // "Peso Confirmado!"
    QFrame* pnlMensagem;
    QLabel* lblMensagem;
    QHBoxLayout* pnlTotais; // the totals panels go here

    // Weighings of the order item.
    QTableView* DBGrid1;
    desossa::station::GradePesagens* DS_Principal;

    // Bottom tool bar.
    QFrame* ToolBar2;
    QToolButton* SpeedButton10; // F1
    QToolButton* SpeedButton9;  // F2
    QToolButton* SpeedButton8;  // F3
    QToolButton* SpeedButton7;  // F4
    QToolButton* B_Confirma;    // F5
    QToolButton* SpeedButton6;  // F6
    QToolButton* SpeedButton5;  // F7
    QToolButton* SpeedButton4;  // F8
    QToolButton* SpeedButton2;  // F9
    QToolButton* SpeedButton11; // F10
    QToolButton* btnEstornarEtiquetas;
    QToolButton* SpeedButton13; // F11
    QFrame* pnlParar;
    QToolButton* b_parar;

    QTimer* Timer1;

    // The grid column titled "Etiqueta Rastreabilidade" or "Etiqueta Reprocesso".
    static constexpr int colunaEtiqueta = 8;

private:
    QWidget* criarCabecalho();
    QWidget* criarEntrada();
    QWidget* criarTaras();
    QWidget* criarBalanca();
    void criarGrade();
    void criarBarraInferior();
};
