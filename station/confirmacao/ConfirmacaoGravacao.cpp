/*
 * Records a confirmed weighing: the weight is split into pieces, each piece is written, and the
 * box labels are printed before the commit, so that a broken rule, a database error or a printer
 * failure undoes the pieces together. One Gravacao object serves one confirmation; executar
 * decides whether there is something to record, preparar works out the weight limits and gravar
 * runs the transaction. Refusals met inside the transaction are thrown as RecusaGravacao and
 * become decisions in gravar after the rollback. Log rows go their own way, through a queue in the
 * shared state that is written only outside a transaction.
 */
#include "station/confirmacao/ConfirmacaoGravacao.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "frame/DbHelpers.h"
#include "frame/FormatFloat.h"
#include "labels/EtiquetaEstacao.h"
#include "labels/Transporte.h"
#include "station/confirmacao/ConfirmacaoSql.h"
#include "station/leitura/EtiquetasRastreadas.h"
#include "station/confirmacao/GravacaoPesagem.h"
#include "station/leitura/LeituraSql.h"
#include "station/estacao/Milesimos.h"
#include "station/confirmacao/QuarteioAutomatico.h"
#include "station/selecao/Totais.h"
#include "station/leitura/ValidacaoEtiqueta.h"

#include <QCoreApplication>

#include <optional>
#include <utility>
#include <vector>

namespace desossa::station::confirmacao {

namespace {

QString tr(const char* texto) {
    return QCoreApplication::translate("desossa::station::Confirmacao", texto);
}

const QString kLinha = QStringLiteral("\r");

bool comLeitor(FormaEntrada f) {
    return f == FormaEntrada::Leitor || f == FormaEntrada::LeitorBalanca;
}

// Said when a label left the printer but the weighing was undone.
QString etiquetaSemValor() {
    return tr("A pesagem não foi gravada: a etiqueta impressa não vale e deve ser descartada!");
}

// A weight in plain decimal form ("3.333", "10").
QString numeroSimples(qint64 milesimos) {
    // Zeros go first, then the bare point: 3330 gives "3.330" and ends as "3.33", 10000 gives
    // "10.000" and ends as "10". Once the point is gone the loop stops, which saves the zero of
    // "10".
    QString t = QString::number(deMilesimos(milesimos), 'f', 3);
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
        t.chop(1);
    return t;
}

// A refusal met while recording: this confirmation's writes are undone. A failure also runs
// the closing steps (without their OK sound).
struct RecusaGravacao {
    std::optional<Decisao> decisao; // none when the label unit already gave its own
    bool falha = false;
};

// The transaction of one confirmation: its own, or a savepoint inside a loop's.
class Transacao {
  public:
    // A savepoint needs both a loop as owner and a transaction that is really open. A loop call
    // without one gets its own transaction, so ponto_, not dono, tells which case holds.
    Transacao(db::Connection& conexao, DonoTransacao dono) : conexao_(conexao) {
        if (dono == DonoTransacao::Laco && conexao.inTransaction()) {
            conexao.execute(QStringLiteral("SAVEPOINT confirmacao"));
            ponto_ = true;
        } else {
            propria_.emplace(conexao);
        }
    }
    // Leaving the scope without confirmar undoes the work; after confirmar or desfazer this does
    // nothing, because terminada_ is set.
    ~Transacao() { desfazer(); }
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;

    void confirmar() {
        // Marked before the commit, so a commit that throws is not followed by a second attempt to
        // end the transaction from desfazer.
        terminada_ = true;
        if (ponto_)
            conexao_.execute(QStringLiteral("RELEASE SAVEPOINT confirmacao"));
        else
            propria_->commit();
    }
    void desfazer() {
        if (terminada_)
            return;
        terminada_ = true;
        if (!ponto_) {
            // Destroying the uncommitted db::Transaction is what rolls it back.
            propria_.reset();
            return;
        }
        try {
            conexao_.execute(QStringLiteral("ROLLBACK TO SAVEPOINT confirmacao"));
        } catch (const db::DbError&) {
            // A lost session has already ended the loop's transaction on the server.
        }
    }
    // False means that the writes, and any label printed for them, still depend on the loop's own
    // commit.
    bool daConfirmacao() const { return !ponto_; }

  private:
    db::Connection& conexao_;
    std::optional<db::Transaction> propria_;
    bool ponto_ = false;
    bool terminada_ = false;
};

// Keeps the label unit's messages until the transaction has ended.
class AcoesAdiadas : public AcoesLeitura {
  public:
    // The list is the one inside the recorder's result, so the label unit's messages and the
    // recorder's refusals stay in the order in which they arose.
    AcoesAdiadas(AcoesLeitura& a, std::vector<Decisao>& decisoes) : a_(a), decisoes_(decisoes) {}
    void mostrar(const Decisao& d) override { decisoes_.push_back(d); }
    void selecionarProduto() override { a_.selecionarProduto(); }
    bool selecionarOrdemProducao(const db::Value& id) override { return a_.selecionarOrdemProducao(id); }
    void limpaDados() override { a_.limpaDados(); }
    void atualizaGrids() override { a_.atualizaGrids(); }
    void confirmar() override { a_.confirmar(); }
    void abrirPesagem(bool legendaAbrir) override { a_.abrirPesagem(legendaAbrir); }
    void mostrarPainelLeitura(bool visivel) override { a_.mostrarPainelLeitura(visivel); }
    void liberarPesagem() override { a_.liberarPesagem(); }
    void bloquearEstacao() override { a_.bloquearEstacao(); }
    void ajustarFormaEntrada(FormaEntrada f, bool botao, const QString& texto) override {
        a_.ajustarFormaEntrada(f, botao, texto);
    }
    // The one action that is neither kept nor passed on: nothing is repainted while the recording
    // runs.
    void pintar() override {}
    void descartarNulosLeitor() override { a_.descartarNulosLeitor(); }
    void limparBufferLeitor() override { a_.limparBufferLeitor(); }
    void alimentarPallet() override { a_.alimentarPallet(); }
    bool alimentarPalletAgrupadoPorLote() override { return a_.alimentarPalletAgrupadoPorLote(); }
    void descartarResumoCancelado() override { a_.descartarResumoCancelado(); }
    EtiquetasRastreadas* etiquetasRastreadas(bool criar) override { return a_.etiquetasRastreadas(criar); }

  private:
    AcoesLeitura& a_;
    std::vector<Decisao>& decisoes_;
};

class Gravacao {
  public:
    Gravacao(EstadoEstacao& estado, const ContextoLista& lista, const DadosEstacao& dados,
             ControlesLeitura& leitura, AcoesLeitura& acoes, const EntradaGravacao& e, DonoTransacao dono)
        : estado_(estado), lista_(lista), dados_(dados), adiadas_(acoes, r_.decisoes),
          validacao_(estado, lista, dados, leitura, adiadas_), e_(e), dono_(dono) {}

    ResultadoGravacao executar();

  private:
    FormaEntrada forma() const { return e_.peca.forma; }
    int quantidadePecas() const;
    bool exigeQuantidade() const;
    bool pecasEsgotadas() const;
    bool leitorUSB() const;
    void sinalLeitor();
    void sinalGancheira();
    QString textoLog();
    const db::Value& idPesagem();
    const sql::Consulta& consulta();
    Decisao recusaJanela(const QString& texto, int fonte);
    bool preparar();
    void gravar();
    void gravarPeca(int i, const db::Value& sequencial);
    void aplicarRastreada(gravacao::ValoresPeca& v, const EtiquetaRastreada& linha);
    bool destinoImprime() const;
    bool linhaImprime() const;
    labels::EtiquetaDestino etiquetaDestino();
    labels::EtiquetaLinha etiquetaLinha() const;
    std::vector<labels::EtiquetaGuardada> etiquetasJuntas();
    // True when a label reached the port.
    bool imprimirEtiquetas();
    [[noreturn]] void recusar(Decisao d, bool falha = false);

    EstadoEstacao& estado_;
    const ContextoLista& lista_;
    const DadosEstacao& dados_;
    // The declaration order matters: adiadas_ takes a reference to r_.decisoes and validacao_ is
    // built over adiadas_, so the three must stay in this sequence.
    ResultadoGravacao r_;
    AcoesAdiadas adiadas_;
    ValidacaoEtiqueta validacao_;
    const EntradaGravacao& e_;
    DonoTransacao dono_;
    // The weighing id is drawn where the log text first needs it, else by the recording:
    // sorteado_ once the id counts as drawn (from the preparation on).
    db::Value idPesagem_;
    bool sorteado_ = false;
    // The piece number is refreshed where the log text first needs it, else by the recording.
    bool numeroPendente_ = false;
    bool leiturasInicioUsadas_ = false;
    std::optional<sql::Consulta> consulta_;
    // The order item's destination row as the last piece's rules read it, and the box labels that
    // went with that piece's recording, in print order (none: they print on their own).
    Registro destino_;
    std::vector<labels::EtiquetaGuardada> etiquetas_;
    qint64 pesoMinimo_ = 0;
    qint64 pesoMaximo_ = 0;
    std::vector<int> numeros_; // piece numbers recorded, in order
};

int Gravacao::quantidadePecas() const {
    // A rack's count wins over the typed quantity, which matters only in mode Manual with its
    // field visible. Both are raised to at least 1: a typed 0 records one piece.
    if (e_.gancheira)
        return std::max(1, e_.pecasGancheira);
    if (forma() == FormaEntrada::Manual && e_.qtdManualVisivel)
        return std::max(1, int(e_.qtdManual));
    return 1;
}

// Either setting turns on the piece count, which is then guarded twice: by pecasEsgotadas before
// the recording, and by the LIMITE_PECAS value sent with each piece.
bool Gravacao::exigeQuantidade() const {
    return dados_.parametros.campo(QStringLiteral("EXIGE_PRODUTO_MATERIA_PRIMA_OP")).asInteger() == 1 ||
           estado_.versaoControleEstoque == 2;
}

bool Gravacao::pecasEsgotadas() const {
    if (!exigeQuantidade())
        return false;
    // For origin 'I' any remainder above zero is enough. Otherwise the whole quantity must fit:
    // with 3 left, 3 pieces pass and 4 are refused. This reads r_.pecas, so the weight must have
    // been divided before.
    const bool industrializado = lista_.item.campo(QStringLiteral("ORIGEM")).asString() == QLatin1String("I");
    return industrializado ? e_.restantes.asFloat() <= 0
                           : r_.pecas.quantidade > e_.qtdeRestanteProduto.asFloat();
}

bool Gravacao::leitorUSB() const {
    return e_.checkBox2 && comLeitor(forma()) && e_.tipoLeitor == QLatin1String("L");
}

void Gravacao::sinalLeitor() {
    if (leitorUSB())
        estado_.erroUSB = true;
}

void Gravacao::sinalGancheira() {
    if (estado_.lendo_gancheira)
        estado_.erroEtqGancheira = true;
}

// Draws an id on first use and keeps it, so that the log text and the recording name the same
// weighing. gravarPeca empties it between pieces, which makes the next piece take a new one.
const db::Value& Gravacao::idPesagem() {
    if (idPesagem_.isNull())
        idPesagem_ = sql::novoIdPesagem();
    return idPesagem_;
}

QString Gravacao::textoLog() {
    // The refresh happens at most once per pending piece, and it must come before numero_carcaca
    // is read below. Until sorteado_ is set the id is used as it stands, so an early refusal, such
    // as one for the lot, logs id 0 and draws none.
    if (numeroPendente_) {
        totais::AtualizaNumeroCarcaca(estado_, dados_);
        numeroPendente_ = false;
    }
    return textoLogPesagem(sorteado_ ? idPesagem() : idPesagem_, estado_.numero_carcaca, r_.pecas.peca);
}

// What the first check read, or, for a recording started without it, read now.
const sql::Consulta& Gravacao::consulta() {
    if (!consulta_) {
        // The reading is moved out of the state, so a later confirmation cannot pick it up; the
        // copy kept here then serves all pieces of this one.
        consulta_ = std::exchange(estado_.consultaConfirmacao, std::nullopt);
        if (!consulta_)
            consulta_ = sql::consulta(estado_, lista_, dados_, e_.produto, forma());
    }
    return *consulta_;
}

// The refusal window with the log text of this weighing; v_erro set.
Decisao Gravacao::recusaJanela(const QString& texto, int fonte) {
    estado_.Mensagem = textoLog();
    estado_.v_erro = true;
    sinalLeitor();
    return Decisao::recusaPesagem(texto, fonte, estado_.Mensagem);
}

// Throws instead of returning, which skips the rest of the piece and lets gravar undo the pieces
// already written. With falha set, the closing steps run as well.
void Gravacao::recusar(Decisao d, bool falha) {
    estado_.v_erro = true;
    throw RecusaGravacao{std::move(d), falha};
}

// Returns false only for a refused lot, which ends the confirmation at once. A weight outside the
// limits returns true with PermiteGravar off, so executar still goes through the closing path.
bool Gravacao::preparar() {
    if (lista_.parametro_balanca && estado_.arquivo_balanca.isEmpty())
        estado_.limparPar();
    if (estado_.utiliza_rendimento == 1 &&
        lista_.item.campo(QStringLiteral("ORIGEM")).asString() != QLatin1String("T")) {
        std::optional<QString> recusa;
        int fonte = 20;
        // The empty lot is caught first, which spares the permission query a blank value and gives
        // the operator the more exact message.
        if (e_.lote.trimmed().isEmpty()) {
            recusa = tr("É necessário informar o Lote!!!");
        } else if (!sql::lotePermitido(dados_.codigoEmpresa, e_.peca.especie, estado_.id_parametro_lote,
                                       UsuarioBanco(), lista_.item.campo(QStringLiteral("ID_FAMILIA")))) {
            recusa =
                tr("Lote Inexistente ou não permitido para o usuário ou Espécie de Gado. Checar Cadastro de "
                   "Lote!!!");
            fonte = 12;
        }
        if (recusa) {
            Decisao d = recusaJanela(*recusa, fonte);
            d.focar = Campo::Lote;
            sinalGancheira();
            r_.pressionarF1 = true;
            r_.decisoes.push_back(d);
            return false;
        }
        if (forma() != FormaEntrada::Leitor && !estado_.loteEntrada.vazio())
            validacao_.abrirLoteEntrada(estado_.loteEntrada.campo(QStringLiteral("NUMERO_CAIXA")).asString());
    }

    estado_.PesoMedioProduto = consulta().pesoBruto;
    const double medio = estado_.PesoMedioProduto;
    // The two percentages work differently: the minimum is a share of the average, while the
    // maximum is added on top of it. With an average of 20 kg and settings of 50 and 10, the
    // limits are 10 kg and 22 kg.
    estado_.PesoMinimo = estado_.PesoMinimoBalanca =
        dados_.parametros.campo(QStringLiteral("LIMITE_PESO_MINIMO")).asFloat() * medio / 100;
    const double maximo =
        medio + dados_.parametros.campo(QStringLiteral("LIMITE_PESO_MAXIMO")).asFloat() * medio / 100;
    // The comparison is made in whole thousandths, so floating-point noise cannot decide a weight
    // that sits on a limit. The limits themselves are accepted.
    pesoMinimo_ = emMilesimos(estado_.PesoMinimo);
    pesoMaximo_ = emMilesimos(maximo);
    sorteado_ = true;

    const bool balanca = forma() == FormaEntrada::Balanca || forma() == FormaEntrada::LeitorBalanca;
    const qint64 peca = r_.pecas.peca;
    // Only the scale modes are checked. A rack with several pieces is exempt, since its piece
    // weight is just the total divided by the count and not a weight that the scale showed.
    if (balanca && !(e_.gancheira && e_.pecasGancheira != 1) && (peca < pesoMinimo_ || peca > pesoMaximo_)) {
        const PesoInvalido invalido =
            pesoInvalido(idPesagem(), estado_.numero_carcaca, peca, pesoMinimo_, pesoMaximo_);
        r_.pressionarF1 = true;
        estado_.Mensagem = invalido.log;
        estado_.v_erro = true;
        sinalLeitor();
        r_.decisoes.push_back(Decisao::recusaPesagem(invalido.texto, 16, estado_.Mensagem));
        estado_.PermiteGravar = false;
    } else {
        estado_.PermiteGravar = true;
    }
    return true;
}

ResultadoGravacao Gravacao::executar() {
    estado_.Mensagem.clear();
    // A typed weight replaces Peso_Gravar. Otherwise the value already in the state is used, so it
    // must have been set before this call.
    if (forma() == FormaEntrada::Manual || forma() == FormaEntrada::Leitor || e_.pesagemManual)
        estado_.Peso_Gravar = e_.pesoDigitado;
    r_.pecas = dividirPeso(emMilesimos(estado_.Peso_Gravar), quantidadePecas());

    if (pecasEsgotadas()) {
        Decisao d = Decisao::recusa(tr("Operação não Permitida! Quantidade de peças esgotada! "), 27);
        d.som = Decisao::Som::Nenhum; // the message window sounds by itself
        // During a rack reading the code read is dropped and the label field is emptied and
        // focused, ready for another label.
        if (estado_.lendo_gancheira) {
            estado_.erroEtqGancheira = true;
            estado_.CodBarra.clear();
            d.limpar = d.focar = Campo::Etiqueta;
        }
        estado_.Pesando = false;
        estado_.erroUSB = true;
        estado_.v_erro = true;
        r_.decisoes.push_back(d);
        return r_;
    }
    // Nothing is written for a pallet grouped by lot; fim tells the caller which case it is. This
    // comes after the piece count check, so an exhausted order item refuses the pallet too.
    if (estado_.vLendoPalletAgrupadoPorLote) {
        r_.fim = ResultadoGravacao::Fim::Agrupado;
        return r_;
    }
    // Errors from the reads in preparar are not turned into decisions: they reach the caller,
    // before this confirmation has opened its transaction or savepoint.
    if (!preparar())
        return r_;

    // gravar clears Nova_Pesagem, so confirming again without a new weight finds novo false and
    // records nothing. A manual weighing does not depend on the flag.
    const bool novo = estado_.Nova_Pesagem || e_.pesagemManual;
    // Whole-number division can leave nothing per piece: 2 thousandths over 3 pieces give 0.
    if (novo && estado_.PermiteGravar && r_.pecas.peca <= 0) {
        // A weight that leaves a piece without a gram is refused, not silently dropped.
        estado_.v_erro = true;
        sinalLeitor();
        r_.decisoes.push_back(Decisao::recusa(
            tr("Peso inválido! Cada peça precisa pesar pelo menos 0,001 kg."), 27, Campo::Peso));
        return r_;
    }
    // Two cases meet here: no new weight, or a weight outside the limits. No recording will bring
    // the next piece number, so it is refreshed now. Only the first case ends with the OK sound.
    if (!novo || !estado_.PermiteGravar) {
        totais::AtualizaNumeroCarcaca(estado_, dados_);
        r_.fim = ResultadoGravacao::Fim::NaoGravada;
        r_.fechar = true;
        r_.somOk = estado_.PermiteGravar;
        return r_;
    }
    gravar();
    return r_;
}

void Gravacao::gravar() {
    estado_.Nova_Pesagem = false;
    r_.confirmaHabilitado = e_.pesagemManual || e_.protocoloPrix;
    const db::Value sequencial = consulta().sequencialProduto;
    db::Connection& conexao = *db::registry::get();
    // Declared outside the try so that the handlers and the rack test after them can ask about it.
    // Empty means that opening the transaction itself failed.
    std::optional<Transacao> t;
    bool impressa = false;
    try {
        t.emplace(conexao, dono_);
        for (int i = 1; i <= r_.pecas.quantidade; ++i)
            gravarPeca(i, sequencial);
        // Printing comes before the commit, so a printer failure can still undo the weighing. The
        // price is that a failed commit may leave a printed label behind, which the second handler
        // has to tell the operator.
        const bool saiu = imprimirEtiquetas();
        impressa = true;
        t->confirmar();
        // Inside a loop's transaction the labels are worth something only once the loop commits.
        if (saiu && !t->daConfirmacao())
            estado_.etiquetasImpressasLaco.insert(estado_.etiquetasImpressasLaco.end(), numeros_.begin(),
                                                  numeros_.end());
        r_.fim = ResultadoGravacao::Fim::Gravada;
        r_.fechar = true;
        r_.somOk = true;
        r_.pesoConfirmado = true;
        return;
    } catch (const RecusaGravacao& recusa) {
        if (t)
            t->desfazer();
        if (recusa.decisao)
            r_.decisoes.push_back(*recusa.decisao);
        // A plain refusal leaves the weighing open, so that the operator can correct it; a failure
        // also runs the closing steps.
        r_.fechar = recusa.falha;
    } catch (const std::exception& erro) {
        if (t)
            t->desfazer();
        QString texto = QString::fromUtf8(erro.what());
        if (impressa) {
            // SQLSTATE 08007 means that the outcome of the transaction is unknown. The commit may
            // have gone through, so the operator is told to check the weighings instead of
            // discarding the label.
            const auto* db = dynamic_cast<const db::DbError*>(&erro);
            texto +=
                kLinha + (db && db->sqlState() == QLatin1String("08007")
                              ? tr("Não foi possível saber se a pesagem foi gravada. Confira as pesagens "
                                   "antes de usar a etiqueta impressa!")
                              : etiquetaSemValor());
        }
        Decisao d;
        d.aceita = false;
        d.som = Decisao::Som::Erro;
        d.avisos.push_back({Aviso::Janela::ErroProcesso,
                            texto + kLinha + tr("Problemas ao confirmar processo. Processo cancelado!"), 0,
                            false});
        r_.decisoes.push_back(d);
        r_.fechar = true;
        estado_.v_erro = true;
    }
    // Inside a loop's transaction the whole rack or pallet is refused with this confirmation.
    if (!t || !t->daConfirmacao())
        sinalGancheira();
    r_.fim = ResultadoGravacao::Fim::Desfeita;
    r_.somOk = false;
}

void Gravacao::gravarPeca(int i, const db::Value& sequencial) {
    // linha is set only for a rack of several pieces with tracked labels in mode Leitor e Balança.
    // Where it is set, the piece's own label data take the place of the data shared by the
    // confirmation; i counts from 1.
    const bool rastreada = forma() == FormaEntrada::LeitorBalanca && e_.pecasGancheira > 1 && e_.rastreadas;
    const EtiquetaRastreada* linha = rastreada ? e_.rastreadas->peca(i) : nullptr;
    // The label readings leave their answer for the product of the label read; otherwise it is
    // read once for the product of the confirmation.
    if (!comLeitor(forma()) && i == 1)
        estado_.quarteio_automatico = int(desossa::station::sql::quarteioAutomatico(sequencial)
                                              .campo(QStringLiteral("QUARTEIO_AUTOMATICO"))
                                              .asInteger());
    const bool podeQuartear =
        estado_.quarteio_automatico == 1 && estado_.vFormaMovimentacao != QLatin1String("S");
    // A later tracked piece's box is its own quarter's, never the box of the piece before.
    const bool caixaPropria = linha && i > 1;
    if (caixaPropria)
        estado_.id_lote_entrada = 0;
    // The quarter look-up only matters for a box still to be found or a quarter to be made.
    Registro quarteio;
    if (estado_.id_lote_entrada == 0 || podeQuartear)
        quarteio = linha ? sql::registroQuarteio(linha->ID_REGISTRO_ABATE, estado_.tipo_peca, linha->BANDA,
                                                 linha->CODBAR_ETIQUETA)
                         : sql::registroQuarteio(estado_.id_registro_abate, estado_.tipo_peca, estado_.banda,
                                                 estado_.CodBarra);
    // The box comes from the first source that has one: the id already in the state, the quarter
    // found, then the lot read. The last is closed to later tracked pieces, because it belongs to
    // the first label.
    if (estado_.id_lote_entrada == 0)
        estado_.id_lote_entrada = quarteio.campo(QStringLiteral("ID_LOTE_ENTRADA")).asFloat();
    if (estado_.id_lote_entrada == 0 && !caixaPropria)
        estado_.id_lote_entrada = estado_.loteEntrada.campo(QStringLiteral("ID_LOTE_ENTRADA")).asFloat();

    // A quarter is made only when the look-up found none. A skipped look-up also leaves quarteio
    // empty, but then podeQuartear is false, so the two cannot be confused.
    const bool quarteioAutomatico = podeQuartear && quarteio.vazio();

    // AtualizaNumeroCarcaca: the recording numbers the piece; a refusal before it refreshes
    // the number for its log text.
    numeroPendente_ = true;
    // The tares are the same for all pieces, so a negative one already stops the first. Zero is
    // allowed, and the focus moves to the field only if it is enabled.
    if (e_.peca.taraGancheira < 0) {
        Decisao d = Decisao::dialogo(tr("Valor da tara gancheira não pode ser menor que zero!"), 20);
        if (e_.taraGancheiraHabilitada)
            d.focar = Campo::TaraGancheira;
        recusar(d);
    }
    if (e_.peca.taraCarretilha < 0) {
        Decisao d = Decisao::dialogo(tr("Valor da tara carretilha não pode ser menor que zero!"), 20);
        if (e_.taraCarretilhaHabilitada)
            d.focar = Campo::TaraCarretilha;
        recusar(d);
    }
    // preparar checked the lot against the species of the confirmation only. Each tracked label
    // brings its own species, so the permission is asked again for every such piece.
    if (linha && estado_.utiliza_rendimento == 1 &&
        !sql::lotePermitido(dados_.codigoEmpresa, linha->ID_ESPECIE, estado_.id_parametro_lote,
                            UsuarioBanco(), lista_.item.campo(QStringLiteral("ID_FAMILIA")))) {
        recusar(
            Decisao::recusa(tr("Lote Informado não permitido para o usuário ou Espécie de Gado código %1. "
                               "Checar Cadastro de permissões do Lote e Espécies de Gado!!!")
                                .arg(linha->ID_ESPECIE.asString()),
                            20),
            true);
    }
    // Mode Balança records without a box. The id is cleared after the look-ups above, which may
    // have filled it, and before the piece's values are built from the state.
    if (forma() == FormaEntrada::Balanca)
        estado_.id_lote_entrada = 0;

    Peca p;
    p.pesoMilesimos = r_.pecas.pesoDa(i);
    // The member is passed as it stands, not through idPesagem(): if no log text has needed an id
    // yet, it is null and the recording draws one.
    p.idPesagem = idPesagem_;
    p.sequencialProduto = linha ? linha->SEQUENCIAL_PRODUTO : sequencial;
    gravacao::ValoresPeca v = valoresPeca(estado_, lista_, dados_, e_.peca, p);
    // Must come before the quarter's values, because valoresQuarteio receives v and should find
    // this label's data in it.
    if (linha)
        aplicarRastreada(v, *linha);
    if (quarteioAutomatico) {
        const Decisao d = quarteio::valoresQuarteio(v, estado_, lista_, dados_, p.sequencialProduto,
                                                    r_.pecas.quantidade, e_.tara);
        if (!d.aceita)
            recusar(d);
    }

    if (estado_.utiliza_rendimento == 1) {
        bool f1 = false;
        // The log text is handed over as a function, so the number refresh and the drawing of an
        // id happen only on a refusal. f1 is merged afterwards, so a request made earlier is not
        // lost.
        if (std::optional<Decisao> recusa = validarRendimento(
                estado_, lista_, e_, [this] { return textoLog(); }, f1, &consulta())) {
            r_.pressionarF1 = r_.pressionarF1 || f1;
            recusar(*recusa);
        }
    }
    if (estado_.id_registro_abate != 0 && consulta().quarteioExpedido) {
        Decisao d = Decisao::dialogo(tr("Esta etiqueta ja foi expedida no sistema!!"), 20);
        sinalLeitor();
        sinalGancheira();
        if (e_.checkBox2) {
            estado_.CodBarra.clear();
            d.limpar = d.focar = Campo::Etiqueta;
        }
        recusar(d);
    }

    // The first piece's rules read what the start's checks read moments before; later pieces,
    // after a recording, read again. What they read stays until the last piece has taken the
    // order item's destination row from it.
    station::sql::MemoriaLeitura& memoria = validacao_.memoria();
    if (e_.leiturasInicio && !leiturasInicioUsadas_) {
        memoria = std::move(*e_.leiturasInicio);
        // The object moved from is emptied explicitly, so the caller is not left with a partial
        // reading.
        e_.leiturasInicio->esquecer();
        leiturasInicioUsadas_ = true;
    } else {
        memoria.esquecer();
    }
    memoria.ativa = true;
    // The limit counts this piece and those after it, because the earlier ones are already
    // recorded in the same transaction: for 3 pieces it is 3, 2 and 1.
    if (exigeQuantidade()) {
        // The server checks the remaining pieces again under a lock.
        v.set(QStringLiteral("LIMITE_PECAS"), r_.pecas.quantidade - i + 1);
        v.set(QStringLiteral("ORIGEM"), lista_.item.campo(QStringLiteral("ORIGEM")));
        v.set(QStringLiteral("DATA_PRODUCAO"), lista_.dataDesossa);
    }
    // One round trip: the label read again, the weighing with its number and time, its quarter,
    // Q_PesagemCapote, the box's consumption and the next piece number (AtualizaNumeroCarcaca);
    // after the last piece the box labels' statements, which read that weighing. The rules then
    // judge the label; a refusal undoes the weighing before any label reached the port.
    const bool ultima = i == r_.pecas.quantidade;
    // Only built here. The label unit runs it together with its own statements in
    // validarExigenciasDestinoEtiqueta, so its result can be read only after that call.
    db::Query gravada = gravacao::consultaGravacao(v);
    std::vector<db::Query*> juntas{&gravada};
    // destino_ must be filled first, since etiquetasJuntas decides by it. The list of labels must
    // also be complete before their queries are collected: juntas holds plain pointers, and
    // growing the vector afterwards would leave them dangling.
    if (ultima) {
        destino_ =
            station::sql::verificaDestino(dados_.ordem.campo(QStringLiteral("ID_ORDEM_PRODUCAO")), &memoria);
        etiquetas_ = etiquetasJuntas();
        for (labels::EtiquetaGuardada& etiqueta : etiquetas_)
            juntas.push_back(&etiqueta.consulta());
    }
    const bool destinoAceito = validacao_.validarExigenciasDestinoEtiqueta(
        v.get(QStringLiteral("ETIQUETA_RASTREABILIDADE")).asString(),
        v.get(QStringLiteral("ID_REGISTRO_ABATE")).asFloat(), v.get(QStringLiteral("BANDA")).asString(),
        v.get(QStringLiteral("ID_CARCACA_PESAGEM")).asFloat(), juntas);
    memoria.ativa = false;
    memoria.esquecer();
    // Thrown without a decision, since the label unit has already put its message in the result
    // through adiadas_.
    if (!destinoAceito) {
        estado_.v_erro = true;
        throw RecusaGravacao{};
    }
    const gravacao::ResultadoPeca feita = gravacao::resultado(gravada);
    // The reply brings the next number, so a later log text has no need to refresh it.
    numeroPendente_ = false;
    numeros_.push_back(feita.numero);
    estado_.numero_carcaca = feita.proximoNumero;
    // The next piece takes a new weighing id.
    idPesagem_ = i < r_.pecas.quantidade ? db::Value() : feita.idPesagem;
}

// Replaces what valoresPeca took from the shared reading with the data of this piece's label, so
// that pieces on one rack keep their own order, label and box.
void Gravacao::aplicarRastreada(gravacao::ValoresPeca& v, const EtiquetaRastreada& linha) {
    v.set(QStringLiteral("ID_ORDEM_PRODUCAO"), linha.ID_ORDEM_PRODUCAO);
    if (e_.peca.painelEspecie) {
        v.set(QStringLiteral("ID_QUALIDADE_CARCACA"), linha.ID_QUALIDADE);
        v.set(QStringLiteral("ID_TIPIFICACAO_GADO"), linha.ID_TIPIFICACAO);
        v.set(QStringLiteral("ID_ESPECIE_GADO"), linha.ID_ESPECIE);
    }
    // A label without a slaughter record keeps the value that v already holds.
    if (linha.ID_REGISTRO_ABATE.asFloat() != 0)
        v.set(QStringLiteral("ID_REGISTRO_ABATE"), linha.ID_REGISTRO_ABATE);
    v.set(QStringLiteral("ETIQUETA_RASTREABILIDADE"), linha.CODBAR_ETIQUETA);
    v.set(QStringLiteral("BANDA"), linha.BANDA);
    v.set(QStringLiteral("ID_CARCACA_PESAGEM"), linha.ID_CARCACA_PESAGEM);
    v.set(QStringLiteral("ATUALIZA_TARA_GANCHEIRA"), 1);
    // The rack's tare is shared out by whole-number division: 1000 thousandths over 4 pieces give
    // 250 each.
    v.pesoMilesimos(QStringLiteral("TARA_GANCHEIRA"),
                    emMilesimos(e_.peca.taraGancheira) / r_.pecas.quantidade);
    const Registro quarteio =
        sql::registroQuarteio(linha.ID_REGISTRO_ABATE, estado_.tipo_peca, linha.BANDA, linha.CODBAR_ETIQUETA);
    if (!quarteio.vazio()) {
        // v was built before this look-up, so the box found has to be written to both the state
        // and v.
        estado_.id_lote_entrada = quarteio.campo(QStringLiteral("ID_LOTE_ENTRADA")).asFloat();
        v.set(QStringLiteral("ID_LOTE_ENTRADA"), quarteio.campo(QStringLiteral("ID_LOTE_ENTRADA")));
    }
}

// destino_ is filled while the last piece is being recorded, so the answer counts only from then
// on.
bool Gravacao::destinoImprime() const {
    return destino_.campo(QStringLiteral("IMPRIME_ETIQUETA")).asInteger() == 1;
}

bool Gravacao::linhaImprime() const {
    return lista_.linha.campo(QStringLiteral("LOCALIZA_OP_SAID_PROD_CODBARRA")).asInteger() == 1;
}

labels::EtiquetaDestino Gravacao::etiquetaDestino() {
    const Registro& lote = consulta().loteEtiqueta;
    labels::EtiquetaDestino etq;
    etq.layout = destino_.campo(QStringLiteral("LAYOUT"));
    etq.ativo = destino_.campo(QStringLiteral("ATIVO"));
    etq.loteEtiqueta = lote.campo(QStringLiteral("LOTE_ETIQUETA")).asString();
    etq.dia = lote.campo(QStringLiteral("DIA")).asString();
    etq.dataProducao = lista_.dataDesossa;
    etq.dataAbate = lista_.item.campo(QStringLiteral("DATA_ABATE")).asDate();
    etq.porta = e_.portaImpressora;
    etq.leitorUSB = leitorUSB();
    return etq;
}

labels::EtiquetaLinha Gravacao::etiquetaLinha() const {
    labels::EtiquetaLinha etq;
    etq.idLayout = lista_.linha.campo(QStringLiteral("ID_LAYOUT_ETQ_ENTRADA_DESOSSA"));
    etq.etiquetaAtiva = lista_.linha.campo(QStringLiteral("ETIQUETA_ATIVA"));
    etq.descricaoEtiqueta = lista_.linha.campo(QStringLiteral("DESCRICAO_ETIQUETA")).asString();
    etq.idOrdemProducao = dados_.ordem.campo(QStringLiteral("ID_ORDEM_PRODUCAO")).asFloat();
    etq.porta = e_.portaImpressora;
    etq.leitorUSB = leitorUSB();
    return etq;
}

// The box labels that go with the last piece's recording: every label the destination and the
// line print, when each has a kept, active layout; otherwise none, and they print on their own.
std::vector<labels::EtiquetaGuardada> Gravacao::etiquetasJuntas() {
    std::vector<labels::EtiquetaGuardada> etiquetas;
    const auto juntar = [&](std::optional<labels::EtiquetaGuardada> etiqueta) {
        if (!etiqueta)
            return false;
        etiquetas.push_back(std::move(*etiqueta));
        return true;
    };
    if (destinoImprime() && !juntar(labels::prepararEtiquetaDestino(etiquetaDestino())))
        return {};
    // All or nothing: if the line label cannot be prepared, the destination label already in the
    // list is dropped too. imprimirEtiquetas then finds the list empty and prints both the direct
    // way, in the same order.
    if (linhaImprime() && !juntar(labels::prepararEtiquetaLinha(etiquetaLinha())))
        return {};
    return etiquetas;
}

// Prints one label; when it fails at the port after an earlier label came out, the text also
// says that the printed label is void.
template <class F> void imprimirDepoisDe(bool outraImpressa, F&& imprimir) {
    try {
        imprimir();
    } catch (const labels::ErroEtiqueta& erro) {
        // With no label out there is nothing to declare void, so the original error goes on
        // unchanged.
        if (!outraImpressa)
            throw;
        throw labels::ErroEtiqueta(erro.texto() + kLinha + etiquetaSemValor());
    }
}

bool Gravacao::imprimirEtiquetas() {
    // Prepared labels had their statements run with the last piece, so here they only have to be
    // sent to the port. An empty list means the direct way below, which also covers the case of no
    // label at all.
    if (!etiquetas_.empty()) {
        bool impressa = false;
        for (const labels::EtiquetaGuardada& etiqueta : etiquetas_) {
            // impressa turns true after the first label, so only a failure at a later one adds the
            // text about the void label.
            imprimirDepoisDe(impressa, [&] { labels::enviarEtiqueta(etiqueta, e_.portaImpressora); });
            impressa = true;
        }
        return impressa;
    }
    labels::ErroEtiquetaEstacao erro;
    bool destinoImpresso = false;
    if (destinoImprime()) {
        labels::imprimirEtiquetaDestino(etiquetaDestino(), erro);
        destinoImpresso = !erro.v_erro;
    }
    // The line label is tried only when the destination label did not fail, so one failure never
    // leads to a second label for a weighing that will be undone.
    if (!erro.v_erro && linhaImprime())
        imprimirDepoisDe(destinoImpresso, [&] { labels::imprimirEtiquetaLinha(etiquetaLinha(), erro); });
    // A box the label asked for cannot leave without it: the weighing is undone.
    if (erro.v_erro) {
        // The flag is only ever raised here; one that was set earlier stays set.
        if (erro.erroUSB)
            estado_.erroUSB = true;
        estado_.v_erro = true;
        // The line label failed after the destination label came out.
        std::optional<Decisao> aviso;
        // When no label came out, aviso stays empty and the refusal carries no decision of its
        // own; falha still makes the closing steps run.
        if (destinoImpresso) {
            aviso.emplace();
            aviso->aceita = false;
            aviso->som = Decisao::Som::Erro;
            aviso->avisos.push_back({Aviso::Janela::ErroProcesso, etiquetaSemValor(), 0, false});
        }
        throw RecusaGravacao{aviso, true};
    }
    // Getting here means that every label switched on was printed. With none switched on the
    // answer is false, and gravar adds no numbers to the loop's list of printed labels.
    return destinoImprime() || linhaImprime();
}

} // namespace

namespace {

// Writes the waiting log rows in order, each leaving the list once written.
void escreverLogs(EstadoEstacao& estado) {
    // Rows written inside a transaction would vanish with its rollback, and the refusals that
    // cause a rollback are among what the log has to keep. They wait in the list for a call made
    // outside one.
    if (db::registry::get()->inTransaction())
        return;
    while (!estado.logsPendentes.empty()) {
        sql::gravarLog(estado.logsPendentes.front());
        estado.logsPendentes.erase(estado.logsPendentes.begin());
    }
}

} // namespace

void gravarLogPesagem(EstadoEstacao& estado, sql::LogPesagem log) {
    // Queued before any writing, so the row survives a failure, and rows still waiting from
    // earlier go out ahead of it.
    estado.logsPendentes.push_back(std::move(log));
    // An error goes to the error window; the rows not written keep waiting.
    escreverLogs(estado);
}

// Unlike gravarLogPesagem, this one swallows database errors, so it can be called where an
// exception must not escape.
void gravarLogsPendentes(EstadoEstacao& estado) noexcept {
    try {
        escreverLogs(estado);
    } catch (const std::exception&) {
        // The session is lost or the server refuses: the rows wait for the next call.
    }
}

// Id 812, number 15 and 3333 thousandths give " ID_PESAGEM: 812 NÚMERO: 15 PESO: 3.333 "; a null
// id is written as 0. The text is cut to 250 characters.
QString textoLogPesagem(const db::Value& idPesagem, int numero, qint64 pesoMilesimos) {
    return (QStringLiteral(" ID_PESAGEM: ") +
            (idPesagem.isNull() ? QStringLiteral("0") : QString::number(qint64(idPesagem.asFloat()))) +
            QStringLiteral(" NÚMERO: ") + QString::number(numero) + QStringLiteral(" PESO: ") +
            numeroSimples(pesoMilesimos) + QLatin1Char(' '))
        .left(250);
}

PesoInvalido pesoInvalido(const db::Value& idPesagem, int numero, qint64 peca, qint64 minimo, qint64 maximo) {
    const QString figura = QStringLiteral("##,##0.00");
    // Expects a piece already known to be outside the limits: whatever is not below the minimum is
    // reported as above the maximum.
    const QString limite = peca < minimo
                               ? tr(" abaixo do peso mínimo ") + FormatFloat(figura, deMilesimos(minimo))
                               : tr(" acima do peso máximo ") + FormatFloat(figura, deMilesimos(maximo));
    // The operator's text shows two decimals, while the log text keeps up to three. mid(1) drops
    // the leading blank of the log text, because the prefix already ends with one.
    return {tr("Peso Inválido !!! ") + FormatFloat(figura, deMilesimos(peca)) + limite,
            (QStringLiteral("PESO INVÁLIDO - ") + textoLogPesagem(idPesagem, numero, peca).mid(1)).left(250)};
}

Pecas dividirPeso(qint64 total, int quantidade) {
    Pecas p;
    p.quantidade = std::max(1, quantidade);
    p.total = total;
    // Rounds down: 10000 over 3 gives 3333. The total is kept beside it, because three such pieces
    // make only 9999.
    p.peca = total / p.quantidade;
    return p;
}

std::optional<Decisao> validarRendimento(EstadoEstacao& estado, const ContextoLista& lista,
                                         const EntradaGravacao& e, const std::function<QString()>& textoLog,
                                         bool& pressionarF1, const sql::Consulta* consulta) {
    const auto log = [&](const QString& texto, int fonte) {
        estado.v_erro = true;
        estado.Mensagem = textoLog();
        if (e.checkBox2 && comLeitor(e.peca.forma) && e.tipoLeitor == QLatin1String("L"))
            estado.erroUSB = true;
        return Decisao::recusaPesagem(texto, fonte, estado.Mensagem);
    };
    // With a piece type known in this mode, the product is judged by the yield parameter of that
    // type alone; the family test further down is not reached.
    if (e.peca.forma == FormaEntrada::LeitorBalanca && estado.tipo_peca != 0) {
        if (sql::parametroRendimento(estado.tipo_peca, e.produto))
            return std::nullopt;
        const QString produto = tr("O produto %1 - %2").arg(e.produto, e.descricaoProduto);
        QString texto;
        switch (estado.tipo_peca) {
        case 1:
            texto = produto +
                    tr(" não pertence a família do Traseiro!. Verifique nos Parâmetros de Rendimento!!");
            break;
        case 2:
            texto = produto + tr(" não pertence a família da PA!. Verifique nos Parâmetros de Rendimento!!");
            break;
        case 3:
            texto = produto +
                    tr(" não pertence a família do Dianteiro!. Verifique nos Parâmetros de Rendimento!!");
            break;
        default:
            break;
        }
        Decisao d = log(texto, 14);
        d.focar = Campo::Etiqueta;
        return d;
    }
    const db::Value familia = lista.item.campo(QStringLiteral("ID_FAMILIA"));
    // Any one of these lets the product pass. The family test stands last, so without a reading at
    // hand its query is made only when none of the other exemptions applies.
    if (familia.isNull() || lista.item.campo(QStringLiteral("OPERACAO")).asString() == QLatin1String("R") ||
        estado.vFormaMovimentacao == QLatin1String("S") ||
        !estado.loteEntrada.campo(QStringLiteral("ID_ITEM_TABELA_PCP")).isNull() ||
        (consulta ? consulta->pertenceFamilia : sql::familiaPermite(familia, e.produto)))
        return std::nullopt;
    // Requested for the family refusal only; the refusal by piece type above leaves F1 alone and
    // sends the focus to the label field instead of the lot.
    pressionarF1 = true;
    if (estado.lendo_gancheira)
        estado.erroEtqGancheira = true;
    Decisao d = log(tr("Produto não permitido porque não pertence à Família %1!")
                        .arg(lista.item.campo(QStringLiteral("DESC_FAMILIA")).asString()),
                    12);
    d.focar = Campo::Lote;
    return d;
}

ResultadoGravacao gravarConfirmacao(EstadoEstacao& estado, const ContextoLista& lista,
                                    const DadosEstacao& dados, ControlesLeitura& leitura, AcoesLeitura& acoes,
                                    const EntradaGravacao& e, DonoTransacao dono) {
    // The recorder is a temporary that ends with this statement, so the references it holds to the
    // caller's objects need to last no longer than that.
    ResultadoGravacao r = Gravacao(estado, lista, dados, leitura, acoes, e, dono).executar();
    // What the checks read belongs to this confirmation only.
    estado.consultaConfirmacao.reset();
    return r;
}

} // namespace desossa::station::confirmacao
