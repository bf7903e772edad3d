#pragma once

#include "db/Value.h"
#include "station/estacao/Decisao.h"
#include "station/estacao/EstadoEstacao.h"

#include <QString>

#include <optional>

namespace desossa::station {

// What the station's tare controls hold. The window copies its widgets into it before a
// tare routine runs and writes it back afterwards (with the widgets' signals blocked, so a
// value written back never runs a handler again).
struct ControlesTara {
    bool painelRecipiente = false;    // pnlRecipienteIndustrial shown instead of pnlTaraGancheira
    double carretilha = 0;            // NumEdit1 "Tara Carretilha"
    bool carretilhaHabilitada = true; // NumEdit1 and its caption
    double gancheira = 0;             // edtTaraGancheira
    bool gancheiraHabilitada = true;
    bool gancheiraMarcada = false; // cbGancheira
    bool gancheiraVisivel = false; // lblTaraGancho and edtTaraGancheira
    int pecasGancheira = 1;        // SpinGancheira
    bool pecasHabilitadas = false;
    bool balancimMarcado = false; // chkBalancim
    double balancim = 0;          // edtTaraBalancim
    bool balancimVisivel = false;
    int varas = 0; // edtVaras
    // The current row of Q_RecipienteIndustrial: open, its key and its PESO. The window
    // moves its list to `recipiente` after a routine changed it.
    bool recipientesAbertos = false;
    db::Value recipiente;
    double pesoRecipiente = 0;
};

// Where the focus goes after a tare routine that did not refuse.
enum class FocoTara { Nenhum, Produto, Carretilha, PecasGancheira, Recipiente };

// What the window shows after a tare routine: messages, the displays that changed
// (Label19 "Tara", Label22 "Líquido", the container summary) and the weight field Edit2.
struct TelaTara {
    Decisao decisao;
    std::optional<QString> tara;            // Label19
    std::optional<QString> liquido;         // Label22
    std::optional<double> peso;             // Edit2
    std::optional<QString> pesoRecipiente;  // lblTaraCarrinho
    std::optional<QString> taraVaras;       // lblTaraVara
    std::optional<QString> totalRecipiente; // lblTaraTotalRecipiente
    FocoTara foco = FocoTara::Nenhum;

    // Takes the later routine's displays and messages over this one's.
    void juntar(const TelaTara& depois);
};

namespace taras {

// The container list (Q_RecipienteIndustrial), ordered by CODIGO.
extern const char* const sqlRecipienteIndustrial;

// Total tare in thousandths: trolley + hook rack + container + balance beam.
qint64 taraTotal(const EstadoEstacao& estado, const ControlesTara& controles);
// "-" and the total tare, "0.000".
QString textoTara(const EstadoEstacao& estado, const ControlesTara& controles);
// Gross minus the total tare, in the given picture.
QString textoLiquido(const EstadoEstacao& estado, const ControlesTara& controles, double bruto,
                     const QString& formato = QStringLiteral("0.000"));

// Opening: trolley tare 3.3 (container panel hidden) and hook-rack tare 0, the fixed tares,
// and both displays showing the negative total tare.
TelaTara iniciarTaras(EstadoEstacao& estado, const DadosEstacao& dados, ControlesTara& controles);
void carregarTarasFixas(EstadoEstacao& estado, const DadosEstacao& dados, ControlesTara& controles);
// A tare column of the company's KORVO_PCP.PARAMETROS row; 0 without a row, for an unknown
// column or when the query fails.
double buscarParametroPCP(const DadosEstacao& dados, const QString& coluna);

// Tare panel of a product: the container panel for products that use industrial
// containers (never in mode "Leitor"), else the hook-rack/trolley panel.
void habilitaPaineisTara(EstadoEstacao& estado, ControlesTara& controles, const QString& codigoProduto);
// Container and rods of the latest weighing of the product on the line today.
void sugerirRecipiente(const ContextoLista& contexto, ControlesTara& controles, const QString& codigoProduto);
TelaTara setTaraRecipiente(EstadoEstacao& estado, ControlesTara& controles);
// The three above, in order: the tare panels of a product.
TelaTara paineisTara(EstadoEstacao& estado, const ContextoLista& contexto, ControlesTara& controles,
                     const QString& codigoProduto);
// The tares of the chosen product (a row of the product list: TARA_CARRETILHA,
// TARA_GANCHEIRA, TARA_BALANCIM), after its panels were chosen.
TelaTara tarasDoProduto(EstadoEstacao& estado, const DadosEstacao& dados, ControlesTara& controles,
                        const Registro& produto, const QString& codigoProduto, double bruto);

// Handlers. bruto is the gross weight shown in Label8.
TelaTara NumEdit1Exit(EstadoEstacao& estado, const ControlesTara& controles, double bruto,
                      bool especieHabilitada);
TelaTara edtTaraGancheiraExit(EstadoEstacao& estado, const ControlesTara& controles, double bruto);
// controles.gancheiraMarcada holds the box's new state; leituraRastreada: the tracked-label
// summary window exists.
TelaTara cbGancheiraClick(EstadoEstacao& estado, ControlesTara& controles, bool leituraRastreada);
TelaTara chkBalancimClick(EstadoEstacao& estado, ControlesTara& controles, const QString& codigoProduto);

struct PecasGancheira {
    Decisao decisao;
    int pecas = 1;         // SpinGancheira after the change
    int esperadas = 0;     // the summary window's expected count
    bool completa = false; // every label of the hook rack was read
};
// SpinGancheira changed while the tracked-label summary window holds `lidas` labels.
PecasGancheira SpinGancheiraChange(EstadoEstacao& estado, int novo, int lidas, int esperadas, bool checkBox2,
                                   const QString& tipoLeitor);

// "F8-&Gancheira"; peloOperador: started by the button or its key, not by the window itself.
TelaTara SpeedButton4Click(EstadoEstacao& estado, const DadosEstacao& dados, ControlesTara& controles,
                           const QString& codigoProduto, double bruto, bool leituraRastreada,
                           bool peloOperador);
// "F9-&Tara".
TelaTara SpeedButton2Click(const EstadoEstacao& estado, const ControlesTara& controles, bool peloOperador);

} // namespace taras
} // namespace desossa::station
