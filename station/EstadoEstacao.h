#pragma once

#include "db/Value.h"
#include "station/Registro.h"

#include <QDate>
#include <QString>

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
struct EstadoEstacao {
    // Opening, modes and keys.
    FormaEntrada forma = FormaEntrada::Balanca;
    bool Pesando = false;
    bool Nova_Pesagem = false;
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

    // Label validation.

    // Confirmation.

    // Pallets.

    // Reversal.
};

} // namespace desossa::station
