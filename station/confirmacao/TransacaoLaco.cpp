/*
 * Keeps one transaction around a loop that prints and records several labels, so its weighings are
 * committed or rolled back together. falha notes a failure when it happens; terminar then commits
 * or rolls back and, after a failure, tells the operator which labels are affected. The list
 * estado_.etiquetasImpressasLaco is shared with the loop: emptied at the start, read on failure,
 * emptied again at the end.
 */
#include "station/confirmacao/TransacaoLaco.h"

#include "db/DbError.h"
#include "station/confirmacao/ConfirmacaoGravacao.h"
#include "station/pallets/Pallet.h"
#include "station/leitura/ValidacaoEtiqueta.h"

#include <QDate>
#include <QStringList>

namespace desossa::station {

TransacaoLaco::TransacaoLaco(EstadoEstacao& estado, const DadosEstacao& dados, AcoesLeitura& acoes)
    : estado_(estado), dados_(dados), acoes_(acoes)
{
    db::Connection& conexao = *db::registry::get();
    // transacao_ stays empty when a transaction is already open; terminar then has nothing to
    // commit, and its true means only that no failure was reported.
    if (!conexao.inTransaction())
        transacao_.emplace(conexao);
    estado_.etiquetasImpressasLaco.clear();
}

TransacaoLaco::~TransacaoLaco()
{
    transacao_.reset();
    estado_.etiquetasImpressasLaco.clear();
}

void TransacaoLaco::falha(const std::exception& e)
{
    falhou_ = true;
    const auto* erro = dynamic_cast<const db::DbError*>(&e);
    incerto_ = erro && erro->commitOutcomeUnknown();
    // Released before the message, so this object holds no transaction open while the operator
    // reads the error window.
    transacao_.reset();
    acoes_.mostrar(erroProcesso(e));
}

bool TransacaoLaco::terminar(bool falhou)
{
    // A second call repeats the first result without another commit or warning.
    if (terminada_)
        return !falhou_;
    terminada_ = true;
    falhou_ = falhou_ || falhou;
    if (!falhou_ && transacao_) {
        try {
            transacao_->commit();
        } catch (const std::exception& e) {
            // falha sets falhou_, so a failed commit also reaches the label warning below.
            falha(e);
        }
    }
    transacao_.reset();
    if (falhou_)
        avisarEtiquetas();
    estado_.etiquetasImpressasLaco.clear();
    return !falhou_;
}

QString TransacaoLaco::textoEtiquetasSemValor(const std::vector<int>& numeros, bool incerto)
{
    QStringList lista;
    // Padded to four digits: 7 and 12 give "0007, 0012", while 12345 stays whole.
    for (int n : numeros)
        lista << QString::number(n).rightJustified(4, QLatin1Char('0'));
    const QString texto = lista.join(QStringLiteral(", "));
    return incerto ? tr("Não foi possível saber se as pesagens foram gravadas. Confira as pesagens antes de usar "
                        "as etiquetas impressas de número %1!")
                         .arg(texto)
                   : tr("As pesagens não foram gravadas: as etiquetas impressas de número %1 não valem e devem "
                        "ser descartadas!")
                         .arg(texto);
}

// Labels printed inside the rolled-back loop: the operator is told their numbers, and the
// weighing log keeps it once no transaction is open.
void TransacaoLaco::avisarEtiquetas()
{
    if (estado_.etiquetasImpressasLaco.empty())
        return;
    const QString texto = textoEtiquetasSemValor(estado_.etiquetasImpressasLaco, incerto_);
    Decisao d;
    d.aceita = false;
    d.som = Decisao::Som::Erro;
    d.avisos.push_back({Aviso::Janela::ErroProcesso, texto, 0, false});
    acoes_.mostrar(d);
    estado_.logsPendentes.push_back({db::Value(0), QDate::currentDate(), estado_.Usuario_conectado, texto.left(250),
                                     dados_.ordem.campo(QStringLiteral("ID_ORDEM_PRODUCAO"))});
    confirmacao::gravarLogsPendentes(estado_);
}

} // namespace desossa::station
