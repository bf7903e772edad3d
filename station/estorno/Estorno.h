#pragma once

#include "db/Value.h"
#include "station/estacao/Decisao.h"
#include "station/estacao/Registro.h"

#include <QCoreApplication>
#include <QDate>
#include <QString>

#include <optional>

namespace desossa::station {

struct ContextoLista;
struct DadosEstacao;

// Origin of a reversal.
enum class TEstorno { ETIQUETA, ULTIMA_PESAGEM };
struct TTipoEstorno {
    TEstorno Estono = TEstorno::ETIQUETA;
};

// The station's reversal record: filled by F10 or by the reversal window, consumed by
// estornarEtiquetas and emptied right after.
struct TEtiqueta {
    TTipoEstorno tipoEstorno;
    QString CodigoBarras; // the weighing's ETIQUETA_RASTREABILIDADE
    int flagProdutoComposto = 0;
    double idLoteEntrada = 0;
    QString especieMovimento;
    QString numeroCaixa;
    QString tipoMovimento;
    double peso = 0;
    double idParametroLote = 0;
    double quantidade = 0;
    double idLinhaProducao = 0;
    double codigoAlmoxarifado = 0;
    double sequencialProduto = 0;
    int flagDesossa = 0;
    double idQuarteio = 0;
    double idPesagemDesossa = 0;
    QString codigoProduto;
    QString descricaoProduto;
    QString numeroLote;
    QDate dataProducao;
    double pesoBruto = 0;
    double taraTotal = 0;
    bool ConfimadoEstorno = false;
};

// Every field except tipoEstorno and dataProducao emptied; ConfimadoEstorno false.
void LimparEtiqueta(TEtiqueta& etiqueta);

// What a reversal asks of the station window.
class AcoesEstorno {
  public:
    virtual ~AcoesEstorno() = default;
    // A Yes/No question through the modal seam; true for Yes.
    virtual bool confirmar(const QString& pergunta) = 0;
    // Edit3 := the product code, and its exit event runs.
    virtual void selecionarProduto(const QString& codigoProduto) = 0;
    virtual void atualizaGrids() = 0;
};

// A code read in the reversal window.
struct LeituraEstorno {
    Decisao decisao;         // refusal (error sound, message size 27) or ok
    bool processado = false; // false: ignored (no layout for its length, number of the wrong length)
    Registro detalhes;       // Q_Etiqueta or Q_EtiquetaGancheira row shown in the details
    std::optional<qint64> idGancheira; // a hook-rack label was found
};

// Label reversal: the station's F10 and Alt+F10 and the reversal window's readings. The
// writes are one server function per reversed label, in one transaction that commits.
class Estorno {
    Q_DECLARE_TR_FUNCTIONS(Estorno)

  public:
    Estorno(TEtiqueta& etiqueta, const ContextoLista& lista, const DadosEstacao& dados, AcoesEstorno& acoes);

    // Performs the reversal when ConfimadoEstorno is set, refreshes the grids and empties
    // the record in every case. A database error leaves nothing of that reversal behind and
    // is raised again after the record is emptied.
    void estornarEtiquetas();

    // F10 after the weighing was closed: the question, the last weighing of the order item
    // (all labels of its hook rack when confirmed). False when nothing was reversed.
    bool estornarUltimaPesagem();

    // The reversal window's processing of a trimmed code; fills the record when a box or
    // tracked label is found.
    LeituraEstorno lerCodigo(const QString& codigo);

    // OK with a hook rack: every label of the rack must be a weighing of the order item; each
    // is reversed at once. Stops at the first one not found (refusal).
    Decisao estornarGancheira(qint64 idGancheira);

    // Q_Etiqueta: tipo "R" matches the weighing's tracked label, any other the lot's number.
    static Registro consultarEtiqueta(const QString& tipo, const QString& etiqueta,
                                      const db::Value& idOrdemProducao);
    // Q_EtiquetaGancheira; empty when the rack does not exist.
    static Registro consultarGancheira(qint64 idGancheira);
    // Fills the record from a Q_Etiqueta row.
    static void preencher(TEtiqueta& etiqueta, const Registro& linha);

    static QString textoNaoEncontrada();

  private:
    db::Value idOrdemProducao() const;
    bool estornarDaGancheira(qint64 idGancheira);

    TEtiqueta& etiqueta_;
    const ContextoLista& lista_;
    const DadosEstacao& dados_;
    AcoesEstorno& acoes_;
};

} // namespace desossa::station
