#pragma once

#include "db/Query.h"
#include "station/leitura/CodigoBarra.h"
#include "station/estacao/Registro.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <utility>
#include <vector>

// The statements of label reading and validation, each run with bound values on "Data_Base".
// Keys are bound as whole numbers so that the indexes of integer columns serve.
namespace desossa::station::sql {

db::Value chave(double id);

// The rows of a statement, each copied out of its query.
using Linhas = std::vector<Registro>;

// What one reading has read: a statement given the same values again in the same reading is
// answered from here, with all its rows. Only while `ativa`; the reading forgets everything
// before and after each write (a confirmation, a pallet dismantled) and between the labels of a
// hook rack or a pallet, so stock and order data never outlive the reading of one label.
class MemoriaLeitura {
public:
    // Active and empty from its construction to its end (one reading), unless a reading is
    // already active.
    class Escopo {
    public:
        explicit Escopo(MemoriaLeitura& memoria) : m_(memoria), dono_(!memoria.ativa)
        {
            if (dono_)
                m_.esquecer(), m_.ativa = true;
        }
        ~Escopo()
        {
            if (dono_)
                m_.ativa = false, m_.esquecer();
        }
        Escopo(const Escopo&) = delete;
        Escopo& operator=(const Escopo&) = delete;

    private:
        MemoriaLeitura& m_;
        bool dono_; // an inner routine of a reading leaves the reading's memory as it is
    };

    bool ativa = false;
    void esquecer() { respostas_.clear(); }
    // The first row of what was read under `chave` (an empty record when it gave none).
    const Registro* lembrar(const QString& chave) const;
    const Linhas* lembrarLinhas(const QString& chave) const;
    void guardar(const QString& chave, const Registro& linha) { respostas_[chave] = Linhas{linha}; }
    void guardarLinhas(const QString& chave, Linhas linhas) { respostas_[chave] = std::move(linhas); }

private:
    std::map<QString, Linhas> respostas_;
};

// A statement of the reading with its values, under the name the memory keeps its answer:
// its first row, the first column of its first row, or all its rows.
struct Sentenca {
    enum class Forma { Linha, Valor, Linhas };
    const char* nome;
    const char* texto;
    std::vector<std::pair<const char*, db::Value>> parametros;
    Forma forma;
};

// Runs in one round trip, together with `junto`, the statements that the active memory does
// not hold yet, and keeps their answers; nothing is sent when there is nothing to read.
// Without an active memory only `junto` runs.
// `depois` runs after the statements read, in the same round trip.
void antecipar(MemoriaLeitura& memoria, const std::vector<Sentenca>& sentencas,
               const std::vector<db::Query*>& junto = {}, const std::vector<db::Query*>& depois = {});

// The values of a label's first read in a reading (leituraEtiqueta).
struct ChavesLeitura {
    QString numeroCaixa;
    db::Value codigoEmpresa;
    db::Value idOrdemProducao;
    db::Value sequencialProdutoOrdem; // the order item's product (automatic quarter)
    // A tracked label: its slaughter record, side letter and piece, the code with the side
    // as a digit and the label field's text.
    std::optional<qint64> idRegistroAbate;
    QString letraBanda;
    int tipoPeca = 0;
    QString codigo;
    QString etiqueta;
    bool habilitadoUE = false; // the station's EU flag (the destination rules' anomalies)
};

// Q_LoteEntrada of a reading, with, in the same round trip, what the reading's checks ask about
// that label and the order item (hook rack of the number, SIF, consumption, quarter, reception
// type, slaughter records, automatic quarter and, for a tracked label, its record, piece flag,
// earlier weighing and what the destination rules ask about its record), all remembered in
// `memoria` under the values the single statements take. Without an active memory it is
// loteEntrada.
Registro leituraEtiqueta(MemoriaLeitura* memoria, const ChavesLeitura& chaves);

// What the destination rules know before they read: the order item, the label's lot, the carcass
// weighing, side letter and slaughter record the reading left (0 when not known), and the
// station's EU flag.
struct ChavesRegras {
    db::Value idOrdemProducao;
    db::Value idLoteEntrada;
    double idCarcacaPesagem = 0;
    QString letraBanda;
    double idRegistroAbate = 0;
    bool registroDoQuarteio = false; // the quarter's record is asked too
    bool habilitadoUE = false;
};

// The destination rules' statements in one round trip together with `junto`: the requirements,
// the quarter's record when asked, the slaughter record and what the rules ask about that record
// (lot desclassification, procedências, pH history, anomalies), each kept in `memoria` under the
// values its single statement takes. With the slaughter record's answer already in the reading's
// memory only what is missing before it is read (the rules read the rest themselves); without an
// active memory only `junto` runs.
void leituraRegrasDestino(MemoriaLeitura& memoria, const ChavesRegras& chaves, const std::vector<db::Query*>& junto = {});

// Barcode layout of a code length: where NUMERO_CAIXA sits, plus the CODIGO_FABRICA digits
// when the company prints the factory code in the number.
LayoutCodigoBarras layoutCodigoBarras(int tamanho, bool imprimeEmpresa);

// Q_LoteEntrada: the newest label in stock (not cancelled, not shipped, not in an order)
// with that number in the company's warehouses; empty when none.
Registro loteEntrada(const QString& numeroCaixa, const db::Value& codigoEmpresa, MemoriaLeitura* memoria = nullptr);
// The hook rack of a label with that number; Null when none.
db::Value gancheiraDaEtiqueta(const QString& numeroCaixa, MemoriaLeitura* memoria = nullptr);
QString sifDaOrdem(const db::Value& idOrdemProducao, MemoriaLeitura* memoria = nullptr);
// The newest block of a label with its two refusal texts.
Registro historicoBloqueio(const db::Value& idLoteEntrada);
// A deboning weighing consumed this entry lot.
bool loteConsumido(const db::Value& idLoteEntrada, MemoriaLeitura* memoria = nullptr);
// A weighing of the order item recorded this tracked label (in either written form).
bool etiquetaRastreadaConsumida(const db::Value& idOrdemProducao, const QString& codigo, const QString& etiqueta,
                                MemoriaLeitura* memoria = nullptr);
// The label with its quarter's carcass weighing and side and its lot's leftover flag.
Registro etiquetaQuarteio(const db::Value& idLoteEntrada, MemoriaLeitura* memoria = nullptr);
// Reception type of the label's physical reception; Null when none.
db::Value tipoRecepcao(const db::Value& idLoteEntrada, MemoriaLeitura* memoria = nullptr);
// Q_RegistroAbate: the slaughter record of the entry lot's quarter, else of the carcass weighing
// (the columns the station reads, with the slaughter lot's, the ages and the procedência).
Registro registroAbate(double idCarcacaPesagem, const db::Value& idLoteEntrada, const QString& letraBanda,
                       MemoriaLeitura* memoria = nullptr);
Registro registroAbatePorId(qint64 idRegistroAbate, MemoriaLeitura* memoria = nullptr);
// Slaughter record and carcass weighing of the entry lot's quarter.
Registro registroDoQuarteio(const db::Value& idLoteEntrada, MemoriaLeitura* memoria = nullptr);
// The slaughter-lot data of a record: DATA_ABATE, ID_LOTE_ABATE, NUMERO_LOTE, SEQUENCIA.
Registro loteAbateDoRegistro(qint64 idRegistroAbate, MemoriaLeitura* memoria = nullptr);
// A per-piece flag (A1..B3) of the record says the piece was read.
bool pecaJaLida(qint64 idRegistroAbate, const QString& letraBanda, int tipoPeca, MemoriaLeitura* memoria = nullptr);
// Label number of the quarter's entry lot (not reversed, lot in stock), or of the lot
// numbered by the code whose quarter has no piece type; Null when none.
db::Value loteDoQuarteio(const db::Value& idRegistroAbate, int tipoPeca, int banda, const QString& codigo,
                         const db::Value& codigoEmpresa);
// Q_BuscaProdutoQuarteio: CODIGO_PRODUTO and ID_LOTE_ENTRADA.
Registro buscaProdutoQuarteio(const db::Value& idRegistroAbate, int banda, int tipoPeca, const QString& codigo,
                              const db::Value& codigoEmpresa);

// Q_VerificaDestino: the order item's destination requirements, one row.
Registro verificaDestino(const db::Value& idOrdemProducao, MemoriaLeitura* memoria = nullptr);
// DATA_ABATE of the first domestic-market destination; Null when none.
db::Value dataAbateDestinoDomestico(MemoriaLeitura* memoria = nullptr);
QString desclassificacaoLote(const db::Value& idLoteAbate, const db::Value& idOrdemProducao,
                             MemoriaLeitura* memoria = nullptr);
// Rows of the procedência's permissions for each destination of the order item.
Linhas procedenciasDestino(const db::Value& idDestinoProcedencia, const db::Value& idOrdemProducao,
                           MemoriaLeitura* memoria = nullptr);
// Q_VerificaPH: the chamber pH history of the record, then the label's tracked reception.
Linhas historicoPh(double idRegistroAbate, const db::Value& idLoteEntrada, MemoriaLeitura* memoria = nullptr);
// Reasons of the record's anomalies (side "AB" or the given side) that a destination of
// the order item desclassifies: MOTIVO, SIGLA.
Linhas motivosDesclassificacao(double idRegistroAbate, const QString& letraBanda, const db::Value& idOrdemProducao,
                               MemoriaLeitura* memoria = nullptr);

// The destination checks' statements with their values, for antecipar; each answers as the
// function of the same name.
namespace sentenca {
Sentenca loteEntrada(const QString& numeroCaixa, const db::Value& codigoEmpresa);
Sentenca verificaDestino(const db::Value& idOrdemProducao);
Sentenca registroDoQuarteio(const db::Value& idLoteEntrada);
Sentenca registroAbate(double idCarcacaPesagem, const db::Value& idLoteEntrada, const QString& letraBanda);
Sentenca desclassificacaoLote(const db::Value& idLoteAbate, const db::Value& idOrdemProducao);
Sentenca procedenciasDestino(const db::Value& idDestinoProcedencia, const db::Value& idOrdemProducao);
Sentenca historicoPh(double idRegistroAbate, const db::Value& idLoteEntrada);
Sentenca motivosDesclassificacao(double idRegistroAbate, const QString& letraBanda, const db::Value& idOrdemProducao);
} // namespace sentenca

// Q_RegistroAbate puts the record of the entry lot's quarter before the carcass weighing's: when
// that record exists (registroDoQuarteio gave a row), the answer read in this reading for the
// carcass weighing `lida` is also the answer for the quarter's own carcass weighing.
void registroAbateDoQuarteio(MemoriaLeitura& memoria, const db::Value& idLoteEntrada, const QString& letraBanda,
                             double lida);

// The order item of the production order with that product code (SOBRA, IGNORA_*).
Registro itemDoProduto(const db::Value& idTabelaPcp, const QString& codigoProduto, MemoriaLeitura* memoria = nullptr);
bool materiaPrimaEmOPAtiva(const db::Value& idLinha, const db::Value& data, const QString& codigoProduto,
                           bool controleProducao);

// Q_VerificaQuarteioAutomatico for a product; empty unless GERAR_ESTOQUE_ABATE is "X".
Registro quarteioAutomatico(const db::Value& sequencialProduto, MemoriaLeitura* memoria = nullptr);
// The company's newest Tendal order with an open period; Null when none.
db::Value opTendal(const db::Value& codigoEmpresa);
Registro gancheira(qint64 idGancheira);
QStringList etiquetasDaGancheira(qint64 idGancheira);
void desmontarPallet(const db::Value& idPallet);

// Started order items of the line and date whose product is the given one: ID_ORDEM_PRODUCAO,
// SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO.
db::Query materiasPrimasAtivas(const db::Value& idLinha, const db::Value& data, const db::Value& sequencialProduto);
// The order item of the date consuming the slaughter lot with that product (at this
// workstation when production is controlled by terminal): ID_ORDEM_PRODUCAO and its
// CODIGO_PRODUTO; empty when none.
Registro ordemDoLoteAbate(const db::Value& idLoteAbate, const db::Value& sequencialProduto, const db::Value& data,
                          const QString& estacao, bool controlaTerminal);

bool validacaoProcedenciaAtiva(const db::Value& idLinha);
bool procedenciaPermitida(const db::Value& idOrdemProducao, const db::Value& idDestinoAbate);
QString siglaDestinoAbate(const db::Value& idDestinoAbate);
QString procedenciasPermitidas(const db::Value& idOrdemProducao);

} // namespace desossa::station::sql
