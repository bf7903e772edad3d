#pragma once

#include "db/Connection.h"
#include "station/estacao/Decisao.h"
#include "station/estacao/EstadoEstacao.h"

#include <QCoreApplication>
#include <QString>

#include <exception>
#include <optional>

namespace desossa::station {

class AcoesLeitura;

// The outer transaction of a hook-rack or pallet loop, owned for all of its labels. Its commit
// runs inside the loop's error handling; whatever ends it, a label printed inside it belongs to
// a committed weighing or the operator is told that it is void (its number) and the weighing log
// keeps that. Joins a transaction already open without owning it.
class TransacaoLaco {
    Q_DECLARE_TR_FUNCTIONS(TransacaoLaco)

public:
    TransacaoLaco(EstadoEstacao& estado, const DadosEstacao& dados, AcoesLeitura& acoes);
    ~TransacaoLaco();
    TransacaoLaco(const TransacaoLaco&) = delete;
    TransacaoLaco& operator=(const TransacaoLaco&) = delete;

    // A database or print failure inside the loop: rolled back, the error box shown.
    void falha(const std::exception& e);
    // The loop's end: committed when nothing failed (a failed commit counts as a failure),
    // rolled back otherwise. True when the loop's writes are committed.
    bool terminar(bool falhou);

    // The text telling which printed labels are void, or that the outcome is unknown.
    static QString textoEtiquetasSemValor(const std::vector<int>& numeros, bool incerto);

private:
    void avisarEtiquetas();

    EstadoEstacao& estado_;
    const DadosEstacao& dados_;
    AcoesLeitura& acoes_;
    std::optional<db::Transaction> transacao_;
    bool falhou_ = false;
    bool incerto_ = false; // the commit's answer was lost and could not be checked
    bool terminada_ = false;
};

} // namespace desossa::station
