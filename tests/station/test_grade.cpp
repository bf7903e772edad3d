// The weighings grid kept up to date without reading every weighing again: after new weighings,
// weighings of other stations and reversals it shows what a fresh load shows, row by row.
#include "db/Query.h"
#include "station/janela/GradePesagens.h"
#include "station/janela/QuadroTotais.h"
#include "station/selecao/Totais.h"
#include "tests/station/EstacaoFixture.h"
#include "tests/station/SelecaoFixture.h"
#include "tests/support/IdasEVoltas.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

using desossa::station::GradePesagens;
using selecaotest::SelecaoTest;

namespace {

// Every row of the grid, every field, fetching the pages not read yet.
QStringList linhas(GradePesagens& grade) {
    while (grade.canFetchMore(QModelIndex()))
        grade.fetchMore(QModelIndex());
    QStringList todas;
    for (int r = 0; r < grade.rowCount(); ++r) {
        QStringList valores;
        for (const char* campo : {"ID_PESAGEM_DESOSSA",
                                  "NUMERO",
                                  "PESO",
                                  "ID_LOCAL_PRODUCAO",
                                  "ID_ORDEM_PRODUCAO",
                                  "CODIGO_PRODUTO",
                                  "DESCRICAO_PRODUTO",
                                  "DESCRICAO_ESPECIE",
                                  "SIGLA",
                                  "DESCRICAO_TIPIFICACAO",
                                  "DESCRICAO_QUALIDADE",
                                  "NUMERO_LOTE",
                                  "DESCRICAO_LOTE",
                                  "FORMA_ENTRADA",
                                  "D_FORMA_ENTRADA",
                                  "ETIQUETA_RASTREABILIDADE",
                                  "USUARIO",
                                  "DATA_MOVIMENTO",
                                  "SEQUENCIAL_PRODUTO",
                                  "PESO_RECIPIENTE",
                                  "TARA_BALANCIM"})
            valores << grade.value(r, QString::fromLatin1(campo)).asString();
        todas << valores.join(QLatin1Char('|'));
    }
    return todas;
}

// The rows of a grid loaded now, in one page.
QStringList carregadas(int item, int local) {
    GradePesagens nova(nullptr, 100000);
    nova.abrir(item, local);
    return linhas(nova);
}

const char* const kEspecie =
    "INSERT INTO korvo_pec.especie_gado (id_especie_gado, descricao) VALUES (1, 'BOVINO');";

// Weighings of order item 1001 at locations 1 and 2, ids 10 to 70 numbered 1 to 7.
const char* const kPesagens = R"(
INSERT INTO korvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso, numero, id_local_producao,
                                       sequencial_produto, id_especie_gado, forma_entrada, id_parametro_lote)
SELECT 10 * g, 1001, 10 + g, g, 1 + g % 2, 100, 1, (ARRAY['B', 'M', 'L', 'A'])[1 + g % 4], 1
  FROM generate_series(1, 7) g;
INSERT INTO korvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso, numero)
VALUES (5, 1002, 14, 9);
)";

QString pesagem(int id, const char* numero, int local) {
    return QStringLiteral(
               "INSERT INTO korvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso, "
               "numero, id_local_producao, sequencial_produto) VALUES (%1, 1001, 20, %2, %3, 200);")
        .arg(id)
        .arg(QString::fromLatin1(numero))
        .arg(local);
}

struct CasoGrade {
    const char* nome;
    int local;               // the grid's production location (0 = any)
    bool todasAntes;         // every page fetched before the change
    QString mudanca;         // what other sessions did meanwhile
    bool paginasDepois;      // every page fetched after the change, before the grid is opened again
    bool recarregar;         // a reversal asked for a reload
    int idasEVoltas;         // statements of the second opening: 1 incremental, 2 when it has to reload
    int linhasAntesDeBuscar; // rows the grid holds after the second opening, before fetching pages
};

} // namespace

// The grid opened again for the same item: the rows a fresh load gives, in the same order, in
// one statement when the change is only new weighings; loaded again when rows went away or a
// weighing with a lower id showed up late. Pages of three rows.
TEST_F(SelecaoTest, GradeAtualizadaIgualACarregada) {
    const CasoGrade casos[] = {
        {"nothing new", 0, false, QString(), false, false, 1, 3},
        {"two new weighings on top", 0, false, pesagem(80, "8", 1) + pesagem(90, "9", 2), false, false, 1, 5},
        {"a new weighing at another location", 1, false, pesagem(80, "8", 2), false, false, 1, 3},
        {"new weighing past the loaded page", 0, false, pesagem(80, "0", 1), false, false, 1, 3},
        {"new weighing without number, all loaded", 0, true, pesagem(80, "NULL", 1), false, false, 1, 8},
        {"the new weighing came with a page already", 0, false, pesagem(80, "NULL", 1), true, false, 1, 8},
        {"a weighing removed by another station", 0, false,
         QStringLiteral("DELETE FROM korvo_pec.pesagem_desossa WHERE id_pesagem_desossa = 70;"), false, false,
         2, 3},
        {"a lower id committed late", 0, false, pesagem(15, "8", 1), false, false, 2, 3},
        {"one removed and one recorded", 0, false,
         QStringLiteral("DELETE FROM korvo_pec.pesagem_desossa WHERE id_pesagem_desossa = 30;") +
             pesagem(80, "8", 1),
         false, false, 2, 3},
        {"reversal asks for a reload", 0, false,
         QStringLiteral("DELETE FROM korvo_pec.pesagem_desossa WHERE id_pesagem_desossa = 70;"), false, true,
         1, 3},
    };
    sql(QString::fromUtf8(kEspecie));
    for (const CasoGrade& c : casos) {
        SCOPED_TRACE(c.nome);
        reiniciar();
        sql(QString::fromUtf8(kPesagens));
        GradePesagens grade(nullptr, 3);
        grade.abrir(1001, c.local);
        ASSERT_EQ(grade.rowCount(), 3);
        if (c.todasAntes)
            linhas(grade);
        if (!c.mudanca.isEmpty())
            sql(c.mudanca);
        if (c.paginasDepois)
            linhas(grade);
        if (c.recarregar)
            grade.recarregar();
        EXPECT_EQ(testsupport::idasEVoltas(*hostConn, [&] { grade.abrir(1001, c.local); }), c.idasEVoltas);
        if (!c.todasAntes && !c.paginasDepois) {
            EXPECT_EQ(grade.rowCount(), c.linhasAntesDeBuscar);
        }
        EXPECT_EQ(linhas(grade), carregadas(1001, c.local));
    }
}

// Pages of two rows: a weighing without number comes last; another item loads its own rows.
TEST_F(SelecaoTest, GradeEmPaginas) {
    sql(QString::fromUtf8(kEspecie) + QString::fromUtf8(kPesagens) + pesagem(80, "NULL", 1));
    const auto resumo = [](int item, int local) {
        GradePesagens grade(nullptr, 2);
        grade.abrir(item, local);
        QStringList r;
        for (const QString& l : linhas(grade)) {
            const QStringList v = l.split(QLatin1Char('|'));
            r << v[1] + QLatin1Char(' ') + v[14];
        }
        return r.join(QLatin1Char(','));
    };
    EXPECT_EQ(resumo(1001, 0),
              QStringLiteral("7 Leitor/Bal,6 Leitor,5 Manual,4 Balança,3 Leitor/Bal,2 Leitor,"
                             "1 Manual, Balança"));
    EXPECT_EQ(resumo(1001, 1), QStringLiteral("6 Leitor,4 Balança,2 Leitor, Balança"));
    EXPECT_EQ(resumo(1002, 0), QStringLiteral("9 Balança"));

    GradePesagens grade(nullptr, 2);
    grade.abrir(1001, 0);
    EXPECT_EQ(grade.rowCount(), 2);
    grade.abrir(1002, 0);
    EXPECT_EQ(grade.rowCount(), 1);
    grade.abrir(1003, 0);
    EXPECT_EQ(grade.rowCount(), 0);
    EXPECT_FALSE(grade.canFetchMore(QModelIndex()));
}

namespace {

using estacaotest::EstacaoTest;

// Every totals label as it shows.
QStringList textos(QuadroTotais& quadro) {
    QStringList t;
    for (const char* coluna : {"QTDE_REGISTRADA_OP", "PESO_REGISTRADO_OP", "QTDE_RESTANTE_OP",
                               "PESO_RESTANTE_OP", "QTDE_REGISTRADA_PRODUTO", "PESO_REGISTRADO_PRODUTO",
                               "QTDE_RESTANTE_PRODUTO", "PESO_RESTANTE_PRODUTO", "RESTANTES"})
        t << desossa::station::totais::textoTotal(quadro.Q_Total, QString::fromLatin1(coluna));
    return t;
}

} // namespace

// In the station window: weighings confirmed one after another, one recorded meanwhile by
// another station, then the last one reversed (F10): the grid and the totals equal a fresh
// load after each step.
TEST_F(EstacaoTest, GradeDaJanelaIgualACarregadaAposConfirmacoesEEstorno) {
    // Pieces of 10 kg, from 0 to 20 kg.
    sql(QStringLiteral("UPDATE korvo_ven.produto SET peso_bruto = 10;"
                       "UPDATE korvo_pcp.parametros SET limite_peso_minimo = 100, limite_peso_maximo = 100"));
    TF_PesagemDesossaDetalhe& w = abrirEstacao();
    const auto confirmar = [&w](double peso) {
        w.Edit3->setText(QStringLiteral("100"));
        w.B_Confirma->setEnabled(true);
        w.estado.Nova_Pesagem = true;
        w.estado.Peso_Gravar = peso;
        w.B_ConfirmaClick();
    };
    const auto conferir = [&](int pesagens) {
        ASSERT_EQ(adminValue(QStringLiteral("SELECT count(*) FROM korvo_pec.pesagem_desossa")).asInteger(),
                  pesagens)
            << mostrados().join(u'\n').toStdString();
        EXPECT_EQ(linhas(*w.DS_Principal), carregadas(1001, 0));
        QuadroTotais novo;
        desossa::station::totais::AtualizaGrids(novo.Q_Total, w.lista, w.dados, w.Edit3->text());
        EXPECT_EQ(textos(*w.quadroTotais), textos(novo));
        EXPECT_EQ(w.SpeedButton11->isEnabled(), pesagens > 0);
    };
    for (int i = 1; i <= 3; ++i) {
        confirmar(10 + i);
        conferir(i);
    }
    EXPECT_EQ(textos(*w.quadroTotais)[0], QStringLiteral("0003"));
    sql(QStringLiteral(
        "INSERT INTO korvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso, numero) "
        "VALUES (900000, 1001, 9.5, 4)"));
    confirmar(14);
    conferir(5);
    EXPECT_EQ(w.DS_Principal->value(0, QStringLiteral("NUMERO")).asInteger(), 5);

    testsupport::recorder().answerMessage(QMessageBox::Yes);
    w.SpeedButton11->click();
    conferir(4);
    EXPECT_EQ(w.DS_Principal->value(0, QStringLiteral("NUMERO")).asInteger(), 4);
    EXPECT_EQ(w.DBGrid1->model()->rowCount(), 4);
}

// The grid's state keeps the highest id ever recorded for the item: after the newest weighing is
// reversed, a weighing below that id committed late is still found (the grid loads again).
TEST_F(SelecaoTest, GradeAposEstornoDaMaisNova) {
    sql(QString::fromUtf8(kEspecie) + QString::fromUtf8(kPesagens));
    GradePesagens grade(nullptr, 3);
    grade.abrir(1001, 0);
    sql(QStringLiteral("DELETE FROM korvo_pec.pesagem_desossa WHERE id_pesagem_desossa = 70;"));
    grade.abrir(1001, 0);
    EXPECT_EQ(linhas(grade), carregadas(1001, 0));
    sql(pesagem(65, "8", 1));
    EXPECT_EQ(testsupport::idasEVoltas(*hostConn, [&] { grade.abrir(1001, 0); }), 2);
    EXPECT_EQ(linhas(grade), carregadas(1001, 0));
    sql(pesagem(95, "9", 1));
    EXPECT_EQ(testsupport::idasEVoltas(*hostConn, [&] { grade.abrir(1001, 0); }), 1);
    EXPECT_EQ(linhas(grade), carregadas(1001, 0));
}
