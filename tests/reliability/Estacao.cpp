#include "tests/reliability/Estacao.h"

#include "frame/DbHelpers.h"
#include "station/ConfirmacaoGravacao.h"
#include "station/LeituraCodigo.h"

#include <QDir>
#include <QFile>

namespace confiabilidade {

using namespace desossa::station;

Estacao::Estacao() {
    bancada::carregarItem5001(contexto_, dados_);
}

void Estacao::mostrar(const Decisao& d) {
    for (const Aviso& a : d.avisos)
        mostrados_ << a.texto.simplified();
}

Pesagem Estacao::pesar(const QString& codigo, qint64 pesoMilesimos, const QString& porta) {
    Pesagem p;
    p.codigo = codigo;
    p.pesoMilesimos = pesoMilesimos;
    mostrados_.clear();
    pediuConfirmacao_ = false;
    // As the window leaves a weighing in mode "Leitor" before the next label.
    estado_ = EstadoEstacao();
    estado_.forma = FormaEntrada::Leitor;
    estado_.versaoControleEstoque = 1;
    estado_.ProcessoEtiqueta = true;
    estado_.Nova_Pesagem = true;
    estado_.CodBarra = codigo;
    estado_.nomeTerminal = contexto_.NomeTerminal;
    ControlesLeitura controles;
    controles.etiqueta = codigo;
    controles.produto = QStringLiteral("1001");
    controles.leitorSerialAberto = true;
    try {
        estado_.Usuario_conectado = desossa::UsuarioBanco();
        LeituraCodigo(estado_, contexto_, dados_, controles, *this).DataPacketLeitorPacket(codigo);
        if (!pediuConfirmacao_) {
            p.texto = mostrados_.join(QLatin1Char('\n'));
            return p;
        }
        if (const std::optional<confirmacao::ResultadoGravacao> r =
                bancada::confirmarLeitor(estado_, contexto_, dados_, controles, *this, codigo,
                                         double(pesoMilesimos) / 1000.0, porta)) {
            for (const Decisao& d : r->decisoes)
                mostrar(d);
            if (r->pesoConfirmado) {
                mostrados_ << QStringLiteral("Peso Confirmado!");
                p.mostrado = Mostrado::Confirmado;
            } else if (mostrados_.join(QLatin1Char('\n'))
                           .contains(QStringLiteral("Não foi possível saber"))) {
                p.mostrado = Mostrado::Incerto;
            } else if (r->fim == confirmacao::ResultadoGravacao::Fim::Desfeita) {
                p.mostrado = Mostrado::Cancelado;
            }
        }
    } catch (const std::exception& erro) {
        // What escapes a handler reaches the operator through the error window.
        mostrados_ << QString::fromUtf8(erro.what()).simplified();
        p.mostrado = Mostrado::Cancelado;
    }
    p.texto = mostrados_.join(QLatin1Char('\n'));
    return p;
}

QString codigoCaixa(int n) {
    return QString::number(70000000 + n);
}

void criarCaixas(db::Connection& admin, int caixas) {
    db::Query q(admin.shared_from_this(), QStringLiteral(R"(
INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, id_parametro_lote, quantidade,
                                    peso, codigo_almoxarifado, data_producao, data_validade, data_abate,
                                    codigo_sif, liberado, bloqueado, expedido, cancelado)
SELECT 7000000 + n, (70000000 + n)::text, 1001, 1, 1, 10 + (n % 50) / 10.0, 1, current_date - 2,
       current_date + 20, current_date - 2, '1234', 1, 0, 0, 0
  FROM generate_series(1, :N) n)"));
    q.bind(QStringLiteral("N"), caixas);
    q.exec();
    // Product 1001 is quartered automatically (which needs an active Tendal order): each weighing
    // makes a new box with a number of its own.
    admin.execute(QStringLiteral(
        "INSERT INTO korvo_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao,"
        " data_programacao, descricao, situacao, operacao, origem, prioridade)"
        " VALUES (900, 1, 10, current_date, 'TENDAL', 'I', 'R', 'T', 1);"
        "INSERT INTO korvo_pcp.historico_horas_tabela_pcp (id_tabela_pcp, tipo) VALUES (900, 'A');"
        "UPDATE korvo.config_korvo SET gerar_estoque_abate = 'X';"
        "INSERT INTO korvo_pcp.regra_quarteio_automatico VALUES (1001);"
        "UPDATE korvo_pcp.linha_producao SET codigo_almoxarifado_producao = 1 "
        "WHERE id_linha_producao = 10"));
}

qint64 memoriaResidenteKb() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& linha : f.readAll().split('\n')) {
        if (linha.startsWith("VmRSS:"))
            return linha.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

int descritoresAbertos() {
    return int(
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

} // namespace confiabilidade
