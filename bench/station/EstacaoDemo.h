#pragma once

// The demo rows and a station object on them without windows: what the benches and the
// reliability runs share.

#include "bench/station/VistaSemJanela.h"
#include "db/Query.h"
#include "frame/DbHelpers.h"
#include "frame/ModalSeam.h"
#include "station/estacao/Estacao.h"
#include "station/estacao/EstadoEstacao.h"
#include "tests/support/PgCluster.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace bancada {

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

// The station object of an order item of order 500 on line 10 with a view without windows
// (VistaSemJanela or one derived from it).
template <class Vista = VistaSemJanela> struct EstacaoDemo {
    Vista vista;
    desossa::station::Estacao estacao{vista};
    QString usuario = desossa::UsuarioBanco();

    explicit EstacaoDemo(int idOrdemProducao) { carregarItem(idOrdemProducao, estacao.lista, estacao.dados); }

    // A fresh state for the next weighing in `forma`, product `produto` in the product field.
    void preparar(desossa::station::FormaEntrada forma, const QString& produto) {
        desossa::station::EstadoEstacao& e = estacao.estado;
        e = desossa::station::EstadoEstacao();
        e.forma = forma;
        e.versaoControleEstoque = 1;
        e.ProcessoEtiqueta = true;
        e.Nova_Pesagem = true;
        e.nomeTerminal = estacao.lista.NomeTerminal;
        e.Usuario_conectado = usuario;
        vista.forma = forma;
        vista.controles = desossa::station::ControlesLeitura();
        vista.controles.produto = produto;
        vista.controles.leitorSerialAberto = true;
        vista.mostrados.clear();
        vista.recusas = 0;
        vista.sonsDeErro = 0;
        vista.pesosConfirmados = 0;
        vista.gravacoes = 0;
    }
};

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
