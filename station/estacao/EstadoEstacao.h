#pragma once

#include "db/Value.h"
#include "devices/U_RotinaBalanca.h"
#include "station/leitura/CodigoBarra.h"
#include "station/confirmacao/ConfirmacaoSql.h"
#include "station/estorno/Estorno.h"
#include "station/estacao/Registro.h"

#include <QDate>
#include <QString>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace desossa::station {

// Entry mode: the item index of the "Forma Entrada" radio group.
enum class FormaEntrada { Balanca = 0, Manual = 1, Leitor = 2, LeitorBalanca = 3 };

// What the station reads from the entry list while it is open: its current row
// (Q_PesagemDesossa), line (Q_Linha), parameters and filter. Copied at opening, so that
// the units can be driven without the list window.
struct ContextoLista {
    Registro item;       // the order item being produced
    Registro linha;      // the production line
    Registro parametros; // the list's Q_Parametros row
    QDate dataDesossa;
    QString NomeTerminal;
    QString AliasTerminal;
    bool UsandoLocalProducao = false;
    int LocalProducao = 0;
    db::Value idProcesso; // the list's selected process
    db::Value v_utiliza_rendimento;
    Registro parametroBalanca; // the list's Q_Parametro_Balanca row (empty without one)
    bool parametro_balanca = false;
    double numero_decimais = 2;
};

// Rows of the station's own queries that the units read, copied whenever the window
// opens or moves them (the queries themselves live in the window).
struct DadosEstacao {
    Registro ordem;                   // current row of Q_OrdemProducao
    Registro parametros;              // Q_Parametros
    Registro parametrosVendas;        // Q_ParametrosVendas
    Registro parametroNumeroEtiqueta; // Q_ParametroNumeroEtiqueta
    Registro destino;                 // Q_VerificaDestino
    Registro funcionario;             // Q_Funcionario
    db::Value codigoEmpresa;          // the list line's CODIGO_EMPRESA
};

// The fields that the station's units share. Plain data: the window and the units set
// and read them; no logic here. Each area appends its own fields in its section.
// The weighing fields of the scale (Pesando, Nova_Pesagem, v_validar_nova_pesagem, the pair
// memory contador/nPeso1/nPeso2 and Peso_Gravar) come from EstadoPesagem, which the scale
// connection works on.
struct EstadoEstacao : devices::EstadoPesagem {
    // Opening, modes and keys.
    FormaEntrada forma = FormaEntrada::Balanca;
    bool PermiteGravar = false;
    bool verifica_forma_entrada = false;
    int indexFormaEntradaAntigo = -1;
    bool v_erro = false;
    bool erroUSB = false;
    bool Cancelou = false;
    QString Mensagem; // weighing-log text, at most 250 characters
    int versaoControleEstoque = 0;
    int utiliza_rendimento = 0;
    int exigeMateriaPrimaOP = 0;
    db::Value utiliza_controle_producao; // 0 when empty or unreadable
    bool habilitadoUE = false;
    bool ProcessoEtiqueta = false;
    QString arquivo_balanca;
    double FpLayout = 0;
    double id_parametro_lote = 0;
    QString Usuario_conectado;
    QString nomeTerminal;
    QString v_tipo_classificacao = QStringLiteral("CSO");
    int v_apuracao_quantidade_expedida = 0;
    bool ValidandoPallet = false;
    bool vLendoPallet = false;
    double vTaraCarretilha = 0;
    double vTaraBalancim = 0;
    double codigoProdutoOld = 0;
    bool AtualizouOrdem = false;
    bool tara_fixa = false;
    double tara_carretilha_produto = 0;
    double tara_gancheira_produto = 0;
    QString vUltimoCodigoBarraConfirmado;
    double id_tabela_pcp_tendal = 0;
    QString PastaTemp;

    // Tares.
    double vtaraVara = 0;            // tare of one rod of the current product
    double vTaraTotalVara = 0;       // rods x vtaraVara
    double vTaraTotalRecipiente = 0; // container weight + rods' tare; 0 without the container panel

    // Product, lot and order selection.
    QString vFormaMovimentacao; // FORMA_MOVIMENTACAO of the current product
    QString vTipoClassificacao; // tipo_classificacao of the current product
    double PesoMedioProduto = 0;  // PESO_BRUTO of the current product
    double PesoMinimo = 0;        // limite_peso_minimo % of PesoMedioProduto
    double PesoMinimoBalanca = 0; // the same; below it the scale display is red

    // Totals and piece numbering.
    int numero_carcaca = 1; // next piece number of the current order item

    // Barcode reading.
    QString CodBarra;                    // the code being read; emptied at the end of each reading
    bool leitor_usb = false;
    bool lendo_gancheira = false;        // a hook rack's labels are being read (one transaction)
    bool erroEtqGancheira = false;
    bool lendo_pallet = false;
    bool vLendoPalletTendal = false;
    bool vLendoPalletAgrupadoPorLote = false;
    db::Value idOrdemProducaoPallet;     // order item selected when a pallet code was read
    double id_lote_entrada = 0;          // data of the accepted label
    double id_registro_abate = 0;
    double id_carcaca_pesagem = 0;
    double id_endereco_almoxarifado = 0;
    int banda = 0;
    double minimoMesesCronologia = 0;
    double maximoMesesCronologia = 0;
    int quarteio_automatico = 0;
    Registro loteEntrada;                // Q_LoteEntrada: the label in stock named by the code

    // Label validation.
    int tipo_peca = 0;
    QString v_tipo_recepcao;
    int sobraProducao = 0;
    bool LeuProdutoCompostoBalanca = false;
    bool LeuEtiquetaRastreabilidade = false;
    QString v_mensagens_motivos;
    // Reading configuration fixed for the station session, read once and kept until the station
    // closes: barcode layouts by code length and factory-code flag, and the line's
    // ATIVAR_VALIDACAO_PROCEDENCIA.
    std::map<std::pair<int, bool>, LayoutCodigoBarras> layoutsCodigoBarras;
    std::optional<bool> validacaoProcedenciaAtiva;

    // Confirmation.
    QString vEtiquetaLoteInformada; // the last grouped-by-reception code read ("RP...")
    // What the first check of a confirmation read, handed to its recording (which takes it).
    std::optional<confirmacao::sql::Consulta> consultaConfirmacao;
    // Refusal log rows met while the shared connection was in a transaction, waiting for its end.
    std::vector<confirmacao::sql::LogPesagem> logsPendentes;
    // Piece numbers whose box labels went to the printer inside a loop's open transaction: void
    // if the loop rolls back (TransacaoLaco).
    std::vector<int> etiquetasImpressasLaco;

    // Pallets.
    // A label of a pallet or grouped-by-lot code fed into the station (one list row);
    // weights in thousandths of a kilogram.
    struct LinhaPallet {
        double ID_ETIQUETA = 0;     // entry lot
        QString CODBAR_ETIQUETA;    // label number
        QString CODIGO_PRODUTO;
        qint64 PESO_LOTE_ENTRADA = 0;
        qint64 PESO_TOTAL = 0;        // of the whole list
        double ID_PALLET = 0;         // pallet, or reception of an "RP" code
        qint64 PESO_TOTAL_PALLET = 0; // of the row's pallet or reception (grouped list)
    };
    std::vector<LinhaPallet> cdsPalletTendal;
    std::vector<LinhaPallet> cdsPalletAgrupadoPorLote;
    QString vTipoEtqAgrupadaPorLote; // "OP" or "RP": type of the grouped code read
    qint64 idChaveAgrupado = 0;      // its production order or reception
    QString codigoProdutoAgrupado;   // its product code
    qint64 idRastreioAgrupado = 0;   // the order item's trace when it was read (0: any)

    // Reversal.
    TEtiqueta Etiqueta; // the reversal record
};

} // namespace desossa::station
