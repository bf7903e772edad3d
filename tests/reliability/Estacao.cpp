/*
 * Drives one weighing through the station without windows and reduces what it showed to a single
 * outcome and text. It also creates the boxes that such weighings consume and reads the process's
 * memory and descriptor counts. A weighing needs the connection in the registry and a label that
 * criarCaixas put in stock, and codigoCaixa must number labels exactly as the INSERT does.
 */
#include "tests/reliability/Estacao.h"

#include <QDir>
#include <QFile>

namespace confiabilidade {

using namespace desossa::station;

Estacao::Estacao() : demo_(5001) {}

Pesagem Estacao::pesar(const QString& codigo, qint64 pesoMilesimos, const QString& porta) {
    Pesagem p;
    p.codigo = codigo;
    p.pesoMilesimos = pesoMilesimos;
    // As the window leaves a weighing in mode "Leitor" before the next label.
    demo_.preparar(FormaEntrada::Leitor, QStringLiteral("1001"));
    demo_.estacao.estado.CodBarra = codigo;
    demo_.vista.controles.etiqueta = codigo;
    // Grams become the kilograms a scale would show: 12345 gives 12.345.
    demo_.vista.peso = double(pesoMilesimos) / 1000.0;
    demo_.vista.porta = porta;
    bancada::VistaSemJanela& vista = demo_.vista;
    try {
        demo_.estacao.lerCodigo(codigo);
        // The order matters: a confirmation decides first, then the message of an unknown outcome,
        // and only then does a started recording mean cancelled. If none applies, the initial
        // Recusado stays.
        if (vista.pesosConfirmados > 0) {
            vista.mostrados << QStringLiteral("Peso Confirmado!");
            p.mostrado = Mostrado::Confirmado;
        } else if (vista.mostrados.join(QLatin1Char('\n')).contains(QStringLiteral("Não foi possível saber"))) {
            p.mostrado = Mostrado::Incerto;
        } else if (vista.gravacoes > 0) {
            p.mostrado = Mostrado::Cancelado;
        }
    } catch (const std::exception& erro) {
        // What escapes a handler reaches the operator through the error window.
        vista.mostrados << QString::fromUtf8(erro.what()).simplified();
        p.mostrado = Mostrado::Cancelado;
    }
    // Reached after an exception too, so the caller gets the messages in either case and no
    // std::exception of the reading leaves this method.
    p.texto = vista.mostrados.join(QLatin1Char('\n'));
    return p;
}

QString codigoCaixa(int n) {
    return QString::number(70000000 + n);
}

void criarCaixas(db::Connection& admin, int caixas) {
    // Box n gets lot 7000000 + n, label 70000000 + n and a weight from 10.0 to 14.9 kg that
    // repeats every 50 boxes: n = 7 weighs 10.7 kg, n = 50 again 10.0 kg.
    db::Query q(admin.shared_from_this(), QStringLiteral(R"(
INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, id_parametro_lote, quantidade,
                                    peso, codigo_almoxarifado, data_producao, data_validade, data_abate,
                                    codigo_sif, liberado, bloqueado, expedido, cancelado)
SELECT 7000000 + n, (70000000 + n)::text, 1001, 1, 1, 10 + (n % 50) / 10.0, 1, current_date - 2,
       current_date + 20, current_date - 2, '1234', 1, 0, 0, 0
  FROM generate_series(1, :N) n)"));
    // With 0 the series is empty and no box is inserted.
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
        // A line "VmRSS:   5120 kB" loses its 6-character name and the spaces around it, and the
        // part before the next space gives 5120. -1 means the file or the line was not there.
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
