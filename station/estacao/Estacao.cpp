/*
 * Runs the station's readings, confirmations and reversals one at a time and connects the deciding
 * units to the view. Input enters through lerCodigo, iniciar, aguardar or sair, which run it,
 * queue it, refuse it or drop it depending on profundidade_ and fila_. Inside an operation, a unit
 * works on a copy of the view's controls, and Acoes carries that copy to the view and back around
 * steps that may change it. An accepted reading can confirm its weighing within its own operation,
 * so confirmando_ guards against nested confirmations separately from the depth count. What waited
 * in fila_ runs when the outermost operation ends.
 */
#include "station/estacao/Estacao.h"

#include "station/pallets/ConfirmacaoPallet.h"
#include "station/estacao/Milesimos.h"

#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <utility>

namespace desossa::station {

namespace {

bool modoLeitor(FormaEntrada f) {
    return f == FormaEntrada::Leitor || f == FormaEntrada::LeitorBalanca;
}

} // namespace

// The units' side of the view: the reading's controls go to the view before and come back
// after every step of another area, so both sides see the same values; pallet feeding, the
// confirmations and the pallet confirmations are wired here.
class Estacao::Acoes : public AcoesLeitura, public AcoesPallet, public AcoesConfirmacaoPallet {
  public:
    Acoes(Estacao& e, ControlesLeitura& c) : e_(e), v_(e.vista_), c_(c) {}

    void mostrar(const Decisao& d) override {
        executar([&] { v_.mostrar(d); });
    }
    void selecionarProduto() override {
        executar([&] { v_.selecionarProduto(); });
    }
    bool selecionarOrdemProducao(const db::Value& idOrdemProducao) override {
        bool achou = false;
        executar([&] { achou = v_.selecionarOrdemProducao(idOrdemProducao); });
        return achou;
    }
    void limpaDados() override {
        executar([&] { v_.limpaDados(); });
    }
    void atualizaGrids() override {
        executar([&] { v_.atualizaGrids(); });
    }
    // Acceptance confirms the weighing inside the reading's operation.
    void confirmar() override {
        // B_ConfirmaClick takes its own copy of the controls from the view, so the reading's
        // values must be there first; executar sends them and afterwards fetches what the
        // confirmation left.
        executar([&] {
            v_.habilitarConfirma(true);
            e_.B_ConfirmaClick();
        });
    }
    void abrirPesagem(bool legendaAbrir) override {
        executar([&] { v_.abrirPesagem(legendaAbrir); });
    }
    void mostrarPainelLeitura(bool visivel) override { v_.mostrarPainelLeitura(visivel); }
    void liberarPesagem() override {
        executar([&] { v_.liberarPesagem(); });
    }
    void bloquearEstacao() override { v_.bloquearEstacao(); }
    void ajustarFormaEntrada(FormaEntrada forma, bool botaoLeitor, const QString& textoPainel) override {
        executar([&] { v_.ajustarFormaEntrada(forma, botaoLeitor, textoPainel); });
    }
    void pintar() override { v_.pintar(); }
    void descartarNulosLeitor() override { v_.descartarNulosLeitor(); }
    void limparBufferLeitor() override { v_.limparBufferLeitor(); }
    void alimentarPallet() override {
        const ControlesPallet controles = v_.controlesPallet();
        Pallet(e_.estado, e_.lista, e_.dados, c_, *this, *this, controles).alimentarPallet();
    }
    bool alimentarPalletAgrupadoPorLote() override {
        // Feeds with default-constructed pallet controls, unlike alimentarPallet, which reads them
        // from the view.
        const ControlesPallet controles;
        return Pallet(e_.estado, e_.lista, e_.dados, c_, *this, *this, controles).alimentarPalletAgrupadoPorLote();
    }
    void descartarResumoCancelado() override { v_.descartarResumoCancelado(); }
    EtiquetasRastreadas* etiquetasRastreadas(bool criar) override {
        // True only when manual entry is ticked while the entry mode is one of the reader modes
        // and the reader type is L.
        const bool manualForcado =
            c_.entradaManual && modoLeitor(e_.estado.forma) && c_.tipoLeitor == QLatin1Char('L');
        return v_.etiquetasRastreadas(criar, manualForcado);
    }

    // Pallet feeding and the pallet confirmations.
    void progresso(int atual, int total) override { v_.progresso(atual, total); }
    void habilitarConfirma(bool habilitado) override { v_.habilitarConfirma(habilitado); }
    void zerarTaras() override { v_.zerarTaras(); }
    bool rendimentoAceito(qint64 pesoMilesimos, const std::function<double()>& idPesagem) override {
        // The weighing id is requested only inside the callback that builds the log text, so
        // idPesagem does not run unless validarRendimento asks for that text. No value returned
        // means the yield was accepted.
        bool f1 = false;
        const std::optional<Decisao> recusa = confirmacao::validarRendimento(
            e_.estado, e_.lista, v_.entradaGravacao(),
            [&] {
                const double id = idPesagem();
                return confirmacao::textoLogPesagem(id, e_.estado.numero_carcaca, pesoMilesimos);
            },
            f1);
        if (!recusa)
            return true;
        // F1 is pressed before the refusal is shown, so its effect on the view precedes the
        // message.
        if (f1)
            v_.pressionarF1();
        v_.mostrar(*recusa);
        return false;
    }
    void recusarPeso(const QString& texto) override {
        v_.mostrar(Decisao::recusaPesagem(texto, 16, e_.estado.Mensagem));
    }
    void pesoConfirmado() override { v_.pesoConfirmado(); }
    void liberarResumoEtiquetas() override { v_.liberarResumoEtiquetas(); }
    void testaNumeracaoPecas() override { v_.testaNumeracaoPecas(); }

  private:
    // Sends c_ to the view, runs the step, then reads c_ back. Without the first call the step
    // would see old control values; without the last, the unit would go on with values the step
    // had replaced, and comLeitura would write them over the view at the end. Methods that skip
    // this wrapper leave c_ as it was.
    template <typename F> void executar(F acao) {
        v_.aplicarControlesLeitura(c_);
        acao();
        c_ = v_.controlesLeitura();
    }

    Estacao& e_;
    VistaEstacao& v_;
    ControlesLeitura& c_;
};

class Estacao::AcoesEstornoVista : public AcoesEstorno {
  public:
    explicit AcoesEstornoVista(VistaEstacao& v) : v_(v) {}
    bool confirmar(const QString& pergunta) override { return v_.perguntar(pergunta); }
    void selecionarProduto(const QString& codigoProduto) override { v_.aplicarProduto(codigoProduto); }
    // The weighings are reloaded first so that the grids are refreshed from the rows left after
    // the reversal.
    void atualizaGrids() override {
        v_.recarregarPesagens();
        v_.atualizaGrids();
    }

  private:
    VistaEstacao& v_;
};

Estacao::Estacao(VistaEstacao& vista)
    : vista_(vista), acoesEstorno_(std::make_unique<AcoesEstornoVista>(vista)) {}

// Defined here because the unique_ptr member needs the complete AcoesEstornoVista to destroy it.
Estacao::~Estacao() = default;

// ---------------------------------------------------------------------------------------------
// One operation at a time

void Estacao::operacao(const std::function<void()>& corpo) {
    // Only the outermost call drains the queue; a nested one just runs its body and leaves waiting
    // input alone.
    const bool primeira = profundidade_ == 0;
    ++profundidade_;
    {
        // The guard lowers the depth even when corpo throws; otherwise emOperacao would stay true
        // and new input would be refused or left waiting. An exception also skips the normal drain
        // below, hence the posted one, which is dropped if contexto_ is destroyed first.
        const auto fim = qScopeGuard([&] {
            --profundidade_;
            // After an error what waited runs once the error window that reports it was shown.
            if (primeira && std::uncaught_exceptions() > 0 && !fila_.empty())
                QTimer::singleShot(0, &contexto_, [this] { esvaziarFila(); });
        });
        corpo();
    }
    if (primeira)
        esvaziarFila();
}

void Estacao::esvaziarFila() {
    // Each queued entry runs as an operation that tries to drain again when it ends. This flag
    // turns that inner call into a no-op, so the loop below keeps the arrival order without
    // recursion.
    if (esvaziando_)
        return;
    esvaziando_ = true;
    const auto fim = qScopeGuard([this] { esvaziando_ = false; });
    while (!emOperacao() && !fila_.empty()) {
        // Moved out and popped before running: the entry may append to fila_, and one that throws
        // is not run a second time.
        const Pendente p = std::move(fila_.front());
        fila_.pop_front();
        p.executar();
    }
}

void Estacao::recusarEntrada() {
    Decisao d;
    d.aceita = false;
    d.som = Decisao::Som::Erro;
    vista_.mostrar(d);
}

void Estacao::lerCodigo(const QString& codigo) {
    // An idle station with entries still waiting does not read at once, because the new code would
    // overtake them. This can happen between an operation that threw and its posted drain.
    if (!emOperacao() && fila_.empty()) {
        DataPacketLeitorPacket(codigo);
        return;
    }
    // Only codes count towards the limit; device events and the refusal notice share the queue but
    // take none of the 16 places. With 16 codes waiting, the next is refused even if events stand
    // between them.
    const auto codigos = std::count_if(fila_.begin(), fila_.end(), [](const Pendente& p) { return p.codigo; });
    if (codigos < kCodigosEmEspera) {
        fila_.push_back({true, [this, codigo] { DataPacketLeitorPacket(codigo); }});
        if (!emOperacao())
            esvaziarFila();
        return;
    }
    recusarEntrada();
    // One message after the operation names every code refused meanwhile.
    if (recusados_.isEmpty())
        fila_.push_back({false, [this] {
                             const QString codigos = recusados_.join(QStringLiteral(", "));
                             // Emptied before the message opens, so a code refused while it is on
                             // screen starts a new list and queues a new notice.
                             recusados_.clear();
                             operacao([&] {
                                 vista_.mostrar(Decisao::recusa(
                                     tr("Leitura recusada! A estação estava ocupada com outra operação. "
                                        "Leia novamente: ") +
                                         codigos,
                                     20));
                             });
                         }});
    // Added after the emptiness test above, so only the first refused code queues a notice. Later
    // ones join the list, which the notice reads when it runs.
    recusados_ << codigo.trimmed();
}

bool Estacao::iniciar(const std::function<void()>& corpo) {
    if (emOperacao()) {
        recusarEntrada();
        return false;
    }
    operacao(corpo);
    return true;
}

void Estacao::aguardar(std::function<void()> evento) {
    if (!emOperacao() && fila_.empty()) {
        operacao(evento);
        return;
    }
    fila_.push_back({false, [this, evento = std::move(evento)] { operacao(evento); }});
    if (!emOperacao())
        esvaziarFila();
}

void Estacao::sair(const std::function<void()>& saida) {
    // An exit during an operation is dropped rather than queued, since the focus was moved by the
    // operation itself.
    if (!emOperacao())
        operacao(saida);
}

void Estacao::emJanela(const std::function<void()>& janela) {
    // Depth, confirming flag and queue are set aside, so the window starts as if the station were
    // idle and may even confirm. The guard puts them back if the window throws too. If A and B
    // were waiting and the window leaves C, the queue becomes A, B, C.
    const int profundidade = std::exchange(profundidade_, 0);
    const bool confirmando = std::exchange(confirmando_, false);
    std::deque<Pendente> fila = std::exchange(fila_, {});
    const auto fim = qScopeGuard([&] {
        profundidade_ = profundidade;
        confirmando_ = confirmando;
        // What the window left waiting runs after the station's operation.
        for (Pendente& p : fila_)
            fila.push_back(std::move(p));
        fila_ = std::move(fila);
    });
    janela();
}

// ---------------------------------------------------------------------------------------------
// Reading

void Estacao::comLeitura(const std::function<void(ControlesLeitura&, AcoesLeitura&)>& corpo) {
    operacao([&] {
        // acoes refers to this same c, so changes made by a view step reach the unit while it is
        // still running.
        ControlesLeitura c = vista_.controlesLeitura();
        Acoes acoes(*this, c);
        corpo(c, acoes);
        vista_.aplicarControlesLeitura(c);
    });
}

void Estacao::DataPacketLeitorPacket(const QString& recebido) {
    // The focus moves inside the operation: the label field's exit does not read again.
    operacao([&] {
        FocoAposLeitura foco = FocoAposLeitura::Nenhum;
        comLeitura([&](ControlesLeitura& c, AcoesLeitura& acoes) {
            foco = LeituraCodigo(estado, lista, dados, c, acoes).DataPacketLeitorPacket(recebido);
        });
        // Called after comLeitura has written the controls back, yet still inside the outer
        // operation, so queued codes wait until the focus is set.
        vista_.lido(foco);
    });
}

bool Estacao::verificaProcedencia() {
    bool recusou = false;
    comLeitura([&](ControlesLeitura& c, AcoesLeitura& acoes) {
        recusou = LeituraCodigo(estado, lista, dados, c, acoes).verificaProcedencia();
        // Clears the working copy; comLeitura carries the empty label to the view.
        if (recusou)
            c.etiqueta.clear();
    });
    return recusou;
}

void Estacao::ajustarFormaEntrada() {
    comLeitura([&](ControlesLeitura& c, AcoesLeitura& acoes) {
        ValidacaoEtiqueta(estado, lista, dados, c, acoes).ajustarFormaEntrada();
    });
}

// ---------------------------------------------------------------------------------------------
// Confirmation

void Estacao::B_ConfirmaClick(bool remetentePacote) {
    // Tests confirmando_ instead of emOperacao, because a reading legitimately confirms from
    // inside its own operation.
    if (confirmando_) {
        recusarEntrada();
        return;
    }
    operacao([&] {
        confirmando_ = true;
        // Refusal log rows kept while a transaction was open are written once the confirmation
        // is over, whether it returns or throws.
        const auto fim = qScopeGuard([this] {
            confirmando_ = false;
            confirmacao::gravarLogsPendentes(estado);
        });
        const confirmacao::EntradaConfirmacao e = vista_.entradaConfirmacao(remetentePacote);
        ControlesLeitura leitura = vista_.controlesLeitura();
        Acoes acoes(*this, leitura);
        ValidacaoEtiqueta validacao(estado, lista, dados, leitura, acoes);
        // The start's reads serve the first piece's destination rules at write time.
        const sql::MemoriaLeitura::Escopo leituras(validacao.memoria());
        const confirmacao::InicioConfirmacao r = confirmacao::iniciarConfirmacao(estado, lista, dados, validacao, e);
        vista_.inicioConfirmacao(r);
        vista_.mostrar(r.decisao);
        // Checked before the decision: the palletTendal route runs whether or not decisao was
        // accepted. The label is read again from the view, since the steps above ran after the
        // copy in leitura was taken.
        if (r.palletTendal) {
            const QString etiqueta = vista_.controlesLeitura().etiqueta;
            confirmacaoPallet(leitura, acoes, [&](ConfirmacaoPallet& c) {
                c.confirmarPalletTendal(etiqueta, estado.Peso_Gravar);
            });
        } else if (r.decisao.aceita) {
            confirmarPesagem(leitura, acoes, &validacao.memoria());
        }
        // Reached after a refusal as well as after a recording, but not when a step throws.
        vista_.passosFinais();
    });
}

void Estacao::confirmarPesagem(ControlesLeitura& leitura, Acoes& acoes, sql::MemoriaLeitura* leiturasInicio) {
    confirmacao::EntradaGravacao e = vista_.entradaGravacao();
    e.leiturasInicio = leiturasInicio;
    // The hook-rack and pallet loops hold the transaction for all of their labels.
    const confirmacao::DonoTransacao dono = estado.lendo_gancheira || estado.lendo_pallet
                                                ? confirmacao::DonoTransacao::Laco
                                                : confirmacao::DonoTransacao::Confirmacao;
    const confirmacao::ResultadoGravacao r = confirmacao::gravarConfirmacao(estado, lista, dados, leitura, acoes, e, dono);
    using Fim = confirmacao::ResultadoGravacao::Fim;
    if (r.fim == Fim::Agrupado) {
        // With the hook rack ticked each piece is fed apart, the last with the remainder.
        std::vector<double> pesos;
        // A rack with 3 pieces yields three weights, pesoDa(1) to pesoDa(3), converted from
        // thousandths. With one piece, or the rack unticked, the list holds the whole Peso_Gravar.
        if (e.gancheira && r.pecas.quantidade > 1)
            for (int i = 1; i <= r.pecas.quantidade; ++i)
                pesos.push_back(deMilesimos(r.pecas.pesoDa(i)));
        else
            pesos.push_back(estado.Peso_Gravar);
        confirmacaoPallet(leitura, acoes, [&](ConfirmacaoPallet& c) {
            c.confirmarAgrupadoPorLote(vista_.controlesLeitura().etiqueta, pesos);
        });
        if (e.checkBox2 && e.peca.forma == FormaEntrada::LeitorBalanca && e.tipoLeitor == QLatin1String("L"))
            estado.leitor_usb = true;
        // The grouped route ends here, so the closing steps below do not run for it.
        return;
    }
    // Desfeita shares the steps of Gravada: the confirm button is set, the bar code emptied and
    // the view finalized in both cases.
    const bool gravou = r.fim == Fim::Gravada || r.fim == Fim::Desfeita;
    if (gravou)
        vista_.habilitarConfirma(r.confirmaHabilitado);
    if (r.pressionarF1)
        vista_.pressionarF1();
    for (const Decisao& d : r.decisoes)
        vista_.mostrar(d);
    if (r.pesoConfirmado)
        vista_.pesoConfirmado();
    if (gravou) {
        estado.CodBarra.clear();
        vista_.finalizarGravacao();
    }
    if (r.fechar)
        fecharConfirmacao(e, r.somOk);
}

void Estacao::fecharConfirmacao(const confirmacao::EntradaGravacao& e, bool somOk) {
    estado.Peso_Gravar = 0;
    const FormaEntrada forma = e.peca.forma;
    // Other entry modes leave Nova_Pesagem as it was.
    if (forma == FormaEntrada::Manual || forma == FormaEntrada::Leitor)
        estado.Nova_Pesagem = true;
    vista_.fecharConfirmacao(somOk);
    if (e.checkBox2 && modoLeitor(forma) && e.tipoLeitor == QLatin1String("L"))
        estado.leitor_usb = true;
    estado.LeuEtiquetaRastreabilidade = false;
    estado.vUltimoCodigoBarraConfirmado = estado.CodBarra;
}

void Estacao::confirmacaoPallet(ControlesLeitura& leitura, Acoes& acoes,
                                const std::function<void(ConfirmacaoPallet&)>& confirmar) {
    // Reads the entries again instead of reusing those of confirmarPesagem, so the pallet works
    // with the view as it stands now.
    const confirmacao::EntradaGravacao e = vista_.entradaGravacao();
    ControlesConfirmacaoPallet c;
    c.peca = e.peca;
    c.pesagemManual = e.pesagemManual;
    c.gancheira = e.gancheira;
    c.pecas = e.pecasGancheira;
    c.protocoloPrix = e.protocoloPrix;
    c.taraGancheiraHabilitada = e.taraGancheiraHabilitada;
    c.taraCarretilhaHabilitada = e.taraCarretilhaHabilitada;
    // acoes is passed twice because the one object fills both roles, the reading's actions and the
    // pallet confirmation's.
    ConfirmacaoPallet pallet(estado, lista, dados, leitura, acoes, c, acoes);
    confirmar(pallet);
}

// ---------------------------------------------------------------------------------------------
// Reversal

bool Estacao::estornarUltimaPesagem() {
    bool estornou = false;
    // operacao runs its body before returning and refuses nothing, so estornou holds the result
    // even when called inside another operation.
    operacao([&] { estornou = Estorno(estado.Etiqueta, lista, dados, *acoesEstorno_).estornarUltimaPesagem(); });
    return estornou;
}

void Estacao::estornarEtiquetas() {
    operacao([&] { Estorno(estado.Etiqueta, lista, dados, *acoesEstorno_).estornarEtiquetas(); });
}

AcoesEstorno& Estacao::acoesEstorno() {
    return *acoesEstorno_;
}

} // namespace desossa::station
