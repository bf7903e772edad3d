#pragma once

#include "db/Query.h"
#include "framework/U_Single_Form5.h"

#include <QDate>
#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

// Statement condition shared by the list and the station: the order item OP is one this
// workstation (:TERMINAL) may work on when the line assigns orders to workstations
// (:CONTROLA_PRODUCAO_TERMINAL = 1). A literal, so statements join it at compile time.
#define DESOSSA_SQL_ORDEM_DO_TERMINAL \
    "   AND CASE CAST(:CONTROLA_PRODUCAO_TERMINAL AS integer)\n" \
    "            WHEN 0 THEN true\n" \
    "            WHEN 1 THEN EXISTS (SELECT 1 FROM KORVO_PCP.ORDEM_PRODUCAO_TERMINAL OPT\n" \
    "                                  JOIN KORVO_PCP.PARAMETRO_BALANCA PB ON PB.ID_PARAMETRO_BALANCA = OPT.ID_PARAMETRO_BALANCA\n" \
    "                                 WHERE OPT.ID_ORDEM_PRODUCAO = OP.ID_ORDEM_PRODUCAO\n" \
    "                                   AND PB.ESTACAO = :TERMINAL)\n" \
    "            ELSE false END\n"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QWidget;
class TF_ControleParadaProducao;

namespace desossa::entries {
class GroupedGrid;
}

// The production-entry list: the order items of a line and date that this workstation
// may work on, with programmed and realised quantities. While it is open the station
// reads its current item (Q_PesagemDesossa), line (Q_Linha) and parameters.
class TF_PesagemDesossa : public desossa::TF_Consult_Form5 {
    Q_OBJECT

public:
    explicit TF_PesagemDesossa(QWidget* parent = nullptr);
    ~TF_PesagemDesossa() override;

    // Creates the weighing station for the current item, owned by the given widget; the
    // station's creation step runs inside. Installed by the station's library.
    using StationFactory = std::function<std::unique_ptr<QDialog>(QWidget* owner)>;
    static void setStationFactory(StationFactory factory);

    // Handlers.
    void FormShow();
    // Reload ("&Localizar", closing a combo, changing the date, a situation box).
    void B_LocalizaClick() override;
    void AdrockDateTimeEdit1Exit();
    void btnIniciarClick();
    void btnPararClick();
    void b_imprimeClick();
    void B_EncerraClick();
    void B_EncerrarOPClick();
    // Moves the line list to another row (closing the line combo).
    void selecionaLinha(int row);

    // Values the station and its dialogs read while the list is open.
    db::Query Q_Linha;            // current row: the production line
    db::Query Q_LinhaPadrao;
    db::Query Q_Parametros;
    db::Query Q_Processo;
    db::Query Q_Parametro_Balanca;
    db::Query Q_PesagemDesossa;   // current row: the order item being produced
    QDate dataDesossa() const;
    bool hasCurrentItem() const { return Q_PesagemDesossa.isOpen() && !Q_PesagemDesossa.eof(); }

    QString NomeTerminal;
    QString AliasTerminal;
    bool UsandoLocalProducao = false;
    int LocalProducao = 0;
    bool parametro_balanca = false;
    double numero_decimais = 2;
    db::Value v_utiliza_rendimento;

    // Tool bar, left to right: start, stop, then the base's "&Sair", "&Localizar", "&Imprime".
    QFrame* pnlIniciar = nullptr;
    QToolButton* btnIniciar = nullptr;
    QFrame* pnlParar = nullptr;
    QToolButton* btnParar = nullptr;
    QToolButton* B_Encerra = nullptr;
    QToolButton* B_EncerrarOP = nullptr;

    // Filter panel.
    QComboBox* DBLookupComboBox2 = nullptr;
    QDateEdit* AdrockDateTimeEdit1 = nullptr;
    QLabel* lblProcesso = nullptr;
    QComboBox* cmbProcessos = nullptr;
    QLabel* lblTerminal = nullptr;
    QLineEdit* txtTerminal = nullptr;
    QFrame* pnlFiltraSituacao = nullptr;
    QCheckBox* chkProgramada = nullptr;
    QCheckBox* chkIniciado = nullptr;
    QCheckBox* chkEncerrada = nullptr;

    desossa::entries::GroupedGrid* cxGrid = nullptr;
    QPlainTextEdit* DBMemo1 = nullptr;
    TF_ControleParadaProducao* F_ControleParadaProducao = nullptr;

    // Grid columns.
    enum Coluna {
        colDescricaoOP, colProcedencia, colProduto, colDescricao, colProgramada, colRealizada, colUnidade,
        colPlaca, colSituacaoTabela, colSituacaoOP, colDataAbate, colOP
    };

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolBar();
    void buildFilterPanel();
    void buildGrid();
    void ajustaTelaLinha();
    bool verificaDataDesossa();
    bool verificaProducaoPorLocal();
    int buscaLocalProducaoUsuario();
    QString mensagemSemLocalProducao() const;
    void ajustaColunasTipoLinha();
    void atualizaLinhaAtual();
    QString verificaSituacaoOP(const db::Value& idTabelaPcp);
    void finalizaEntradaProducao(const db::Value& idTabelaPcp);
    QColor corLinha(const db::Query& row) const;

    bool shown_ = false;
};

// The open entry list, read by the station and its dialogs while it is open.
extern TF_PesagemDesossa* F_PesagemDesossa;
