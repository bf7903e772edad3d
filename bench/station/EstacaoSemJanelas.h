#pragma once

// The station's units without windows, on the demo rows: what the benches and the reliability
// runs share.

#include "db/Query.h"
#include "frame/ModalSeam.h"
#include "station/Confirmacao.h"
#include "station/ConfirmacaoGravacao.h"
#include "station/EstadoEstacao.h"
#include "station/Pallet.h"
#include "station/ValidacaoEtiqueta.h"
#include "tests/support/PgCluster.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QString>

#include <optional>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace bancada {
// The window's side of a reading: nothing to show, nothing to do.
class SemAcoesLeitura : public desossa::station::AcoesLeitura {
  public:
    int recusas = 0;
    void mostrar(const desossa::station::Decisao&) override { ++recusas; }
    void selecionarProduto() override {}
    bool selecionarOrdemProducao(const db::Value&) override { return true; }
    void limpaDados() override {}
    void atualizaGrids() override {}
    void confirmar() override {}
    void abrirPesagem() override {}
    void mostrarPainelLeitura(bool) override {}
    void liberarPesagem() override {}
    void bloquearEstacao() override {}
    void ajustarFormaEntrada(desossa::station::FormaEntrada, bool, const QString&) override {}
    void processarMensagens() override {}
    void descartarNulosLeitor() override {}
    void limparBufferLeitor() override {}
    void alimentarPallet() override {}
    bool alimentarPalletAgrupadoPorLote() override { return false; }
    void descartarResumoCancelado() override {}
    desossa::station::EtiquetasRastreadas* etiquetasRastreadas(bool) override { return nullptr; }
};

// A row of a statement, as the station copies it.
inline desossa::station::Registro linha(const QString& select) {
    db::Query q(select);
    q.open();
    return desossa::station::Registro::daLinhaAtual(q);
}

// The list's context and the station's rows for an order item of order 500 on line 10, as
// the window leaves them when it opens.
inline void carregarItem(int idOrdemProducao, desossa::station::ContextoLista& contexto,
                         desossa::station::DadosEstacao& dados) {
    const QString item = QString::number(idOrdemProducao);
    contexto.item = linha(QStringLiteral(R"(
SELECT OP.ID_ORDEM_PRODUCAO, OP.ID_TABELA_PCP, OP.SITUACAO, OP.DATA, OP.DATA_ABATE, OP.CODIGO_EMPRESA,
       T.OPERACAO, T.ORIGEM, T.LOTE_ABATE_ETIQUETA, T.ID_FAMILIA, PR.CODIGO_PRODUTO, PR.FORMA_MOVIMENTACAO
  FROM korvo_pcp.ordem_producao OP
  JOIN korvo_pcp.tabela_pcp T ON T.ID_TABELA_PCP = OP.ID_TABELA_PCP
  LEFT JOIN korvo_ven.produto PR ON PR.SEQUENCIAL_PRODUTO = OP.SEQUENCIAL_PRODUTO
 WHERE OP.ID_ORDEM_PRODUCAO = )") +
                          item);
    contexto.linha =
        linha(QStringLiteral("SELECT * FROM korvo_pcp.linha_producao WHERE id_linha_producao = 10"));
    contexto.parametros =
        linha(QStringLiteral("SELECT * FROM korvo_pcp.parametros WHERE codigo_empresa = 1"));
    contexto.dataDesossa = QDate::currentDate();
    contexto.NomeTerminal = QStringLiteral("BANCADA");
    dados.ordem = linha(QStringLiteral(R"(
SELECT OP.ID_TABELA_PCP, OP.SEQUENCIAL_PRODUTO, OP.ID_ORDEM_PRODUCAO, PR.CODIGO_PRODUTO,
       OP.ID_RECEPCAO_PRODUTO, OP.ID_RECEPCAO_ITEM_RASTREADO, OP.IGNORA_LEITURA_ETIQUETA
  FROM korvo_pcp.ordem_producao OP
  LEFT JOIN korvo_ven.produto PR ON PR.SEQUENCIAL_PRODUTO = OP.SEQUENCIAL_PRODUTO
 WHERE OP.ID_ORDEM_PRODUCAO = )") +
                        item);
    dados.parametros = contexto.parametros;
    dados.parametroNumeroEtiqueta = linha(
        QStringLiteral("SELECT coalesce((SELECT imprime_empresa FROM korvo_pcp.parametro_numero_etiqueta"
                       " WHERE codigo_empresa = 1), 0) IMPRIME_EMPRESA"));
    dados.codigoEmpresa = 1;
}

inline void carregarItem5001(desossa::station::ContextoLista& contexto,
                             desossa::station::DadosEstacao& dados) {
    carregarItem(5001, contexto, dados);
}

// The station of an order item with the pallet unit and nothing shown; pending events are
// processed between the pallet's labels.
class EstacaoPallet : public SemAcoesLeitura, public desossa::station::AcoesPallet {
  public:
    desossa::station::EstadoEstacao estado;
    desossa::station::ContextoLista contexto;
    desossa::station::DadosEstacao dados;
    desossa::station::ControlesLeitura controles;
    desossa::station::ControlesPallet controlesPallet;

    explicit EstacaoPallet(int idOrdemProducao) { carregarItem(idOrdemProducao, contexto, dados); }

    void processarMensagens() override { QCoreApplication::processEvents(); }
    void alimentarPallet() override {
        desossa::station::Pallet(estado, contexto, dados, controles, *this, *this, controlesPallet)
            .alimentarPallet();
    }
    void progresso(int, int) override {}
    void habilitarConfirma(bool) override {}
    void zerarTaras() override {}
};

// F5 in mode "Leitor" with `etiqueta` in the label field after a box label was read, as
// B_ConfirmaClick runs the units: the start's steps and checks over one reading memory (their
// decision shown through `acoes`), then,
// for an accepted start, the recording of `pesoKg` with the box label sent to `porta`, whose
// first piece and label answer from what the start read. None when the start stopped.
inline std::optional<desossa::station::confirmacao::ResultadoGravacao>
confirmarLeitor(desossa::station::EstadoEstacao& estado, const desossa::station::ContextoLista& contexto,
                const desossa::station::DadosEstacao& dados, desossa::station::ControlesLeitura& controles,
                desossa::station::AcoesLeitura& acoes, const QString& etiqueta, double pesoKg,
                const QString& porta) {
    using namespace desossa::station;
    confirmacao::EntradaConfirmacao e;
    e.edit6 = etiqueta;
    e.edit6Focavel = true;
    e.panelEtiquetaVisivel = true;
    e.edit3 = controles.produto;
    e.confirmaHabilitado = true;
    e.forma = FormaEntrada::Leitor;
    e.pesagemAberta = true;
    e.tipoLeitor = QStringLiteral("S");
    ValidacaoEtiqueta validacao(estado, contexto, dados, controles, acoes);
    const sql::MemoriaLeitura::Escopo leituras(validacao.memoria());
    const confirmacao::InicioConfirmacao inicio =
        confirmacao::iniciarConfirmacao(estado, contexto, dados, validacao, e);
    acoes.mostrar(inicio.decisao);
    if (!inicio.decisao.aceita)
        return std::nullopt;
    confirmacao::EntradaGravacao g;
    g.peca.forma = FormaEntrada::Leitor;
    g.peca.etiqueta = inicio.edit6;
    g.leiturasInicio = &validacao.memoria();
    g.pesoDigitado = pesoKg;
    g.produto = controles.produto;
    g.descricaoProduto = controles.descricaoProduto;
    g.qtdeRestanteProduto = 1000000;
    g.restantes = 1000000;
    g.tipoLeitor = e.tipoLeitor;
    g.portaImpressora = porta;
    return confirmacao::gravarConfirmacao(estado, contexto, dados, controles, acoes, g,
                                          confirmacao::DonoTransacao::Confirmacao);
}

// The bench shows nothing modal.
class SemJanelas : public desossa::ModalSeam {
  public:
    int messageBox(desossa::MessageIcon, const QString&, const QString&, int, int padrao) override {
        return padrao;
    }
    bool inputBox(const QString&, const QString&, QString&) override { return false; }
    int execWindow(QDialog&) override { return 0; }
    void playSound(const QString&) override {}
};

// A pseudo-terminal whose slave the demo configuration names through a link.
struct Pty {
    int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    explicit Pty(const QString& link) {
        if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0)
            QFile::link(QString::fromLocal8Bit(::ptsname(master)), link);
    }
    ~Pty() { ::close(master); }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;
};

// The demo rows (but the login), for the user of the bench connection; the devices are
// looked for in `pasta`.
inline void carregarDemo(const QString& pasta) {
    db::Connection& c = *testsupport::benchConnection();
    c.execute(QStringLiteral("SET desossa.demo_station = 'BANCADA'"));
    const QDir demo(QStringLiteral(DESOSSA_DEMO_DIR));
    for (const QString& nome : demo.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        if (nome.startsWith(QLatin1String("000_")))
            continue;
        QFile f(demo.filePath(nome));
        f.open(QIODevice::ReadOnly);
        QString texto = QString::fromUtf8(f.readAll());
        texto.replace(QStringLiteral(":'demo_user'"), QStringLiteral("current_user"));
        texto.replace(QStringLiteral(":'demo_dir'"), QLatin1Char('\'') + pasta + QLatin1Char('\''));
        c.execute(texto);
    }
}

} // namespace bancada
