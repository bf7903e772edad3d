// Field layouts and template layouts against the plant database.
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "labels/LayoutCampos.h"
#include "labels/Transporte.h"
#include "labels/U_EtiquetaZPL.h"
#include "frame/DbHelpers.h"
#include "tests/support/DbFixture.h"
#include "tests/support/IdasEVoltas.h"

#include <QFile>
#include <QTemporaryDir>

using namespace desossa::labels;

namespace {

// Describes one field together with the record it belongs to. Entries with the same registro share
// a record, and that record's order and fixed flag come from the first of them.
struct Campo {
    int registro;       // id of the record row
    double ordemRegistro;
    int fixo;
    QString tipo;
    QString conteudo;
    QString formato;
    QVariant tamanho;
    int elimina = 0;
};

// Columns of every case's data statement, one row per :N.
const QString kDados = QStringLiteral(
    "SELECT 12345.678::numeric peso, 1.5::float8 tara, 'abc'::varchar nome,\n"
    "       timestamp '2024-03-05 07:08:09' data, true flag, '4100'::text hex\n"
    "  FROM generate_series(1, :N) g -- trailing comment");

// Holds two connections: the registry's default one, which the label code runs on, and a superuser
// one under kAdmin, which writes the layout rows. Each test builds its layouts with criarLayout
// and renders them with gerar.
class LayoutTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db::registry::set(kAdmin, testsupport::PgCluster::instance().connect(dbName));
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order, so the extra connection has left the registry before the
        // base class tears down.
        db::registry::remove(kAdmin);
        DbTest::TearDown();
    }
    // Set-up rows are written by the superuser; the code under test uses the host's login.
    static inline const QString kAdmin = QStringLiteral("Admin");
    // Derives row ids from the layout id, so several layouts can live in one database: record 2 of
    // layout 3 becomes 302. Record numbers and the field count must stay below 100, or the ids run
    // into those of the next layout. With novo left at 0 the row is a field layout, not a
    // template.
    void criarLayout(int id, const QString& sqlDados, const QVector<Campo>& campos, int novo = 0)
    {
        db::execSql(QStringLiteral("INSERT INTO korvo_ven.layout_exp (id_layout_exp, descricao, sql, ativo, novo_layout)"
                                   " VALUES (:id, 'Teste', :sql, 1, :novo)"),
                    {{"id", id}, {"sql", sqlDados}, {"novo", novo}}, kAdmin);
        int n = 0;
        QSet<int> registros;
        for (const Campo& c : campos) {
            // Inserts the record row once, at its first field. A later field's ordemRegistro and
            // fixo are ignored: in the trim case the middle field says fixo 0, but record 1 was
            // already stored with 1.
            if (!registros.contains(c.registro)) {
                registros.insert(c.registro);
                // There is no column list, so the four values must stay in the table's column
                // order.
                db::execSql(QStringLiteral("INSERT INTO korvo_ven.layout_exp_registro VALUES (:r, :id, :ordem, :fixo)"),
                            {{"r", id * 100 + c.registro}, {"id", id}, {"ordem", c.ordemRegistro}, {"fixo", c.fixo}},
                            kAdmin);
            }
            // Braced lists are evaluated left to right, so "c" reads n before "o" increments it.
            // The first field of layout 1 gets id 100 and order 1, the second id 101 and order 2.
            // Moving "o" ahead of "c" would shift the ids.
            db::execSql(QStringLiteral("INSERT INTO korvo_ven.layout_exp_campo (id_layout_exp_campo, id_layout_exp_registro,"
                                       " ordem, tipo, conteudo, formato, tamanho, elimina_espaco_vazio)"
                                       " VALUES (:c, :r, :o, :tipo, :conteudo, :formato, :tamanho, :elimina)"),
                        {{"c", id * 100 + n}, {"r", id * 100 + c.registro}, {"o", ++n}, {"tipo", c.tipo}, {"conteudo", c.conteudo},
                         {"formato", c.formato.isNull() ? db::Value() : db::Value(c.formato)},
                         {"tamanho", db::Value::fromVariant(c.tamanho)}, {"elimina", c.elimina}},
                        kAdmin);
        }
    }
    // Runs on the default connection, not kAdmin. The callback binds :N, so linhas sets how many
    // data rows the statement yields, and each record is printed once for each row.
    EtiquetaCampos gerar(VarianteCampo v, int id, int linhas)
    {
        return gerarEtiquetaCampos(db::registry::get(), v, id, kDados, [&](db::Query& q) { q.bind("N", linhas); });
    }
};

struct CasoCampos {
    const char* nome;
    VarianteCampo variante;
    int linhasDados;
    QVector<Campo> campos;
    QStringList esperado;
};

TEST_F(LayoutTest, FieldLayoutsRenderLikeThePlantsLabels)
{
    const auto E = VarianteCampo::Estacao;
    const auto G = VarianteCampo::Gerador;
    // In the cut case, peso formats to 12345,678 and keeps 5 characters, 12345; tara gives 1,500
    // padded to 8; X is padded to 3, but blanks at the line's end go, leaving "123451,500   X". In
    // the sign case, 9990D00 without FM keeps a sign column and blanks for unused digits, hence
    // four spaces before 1,50, while FM99G990D0 rounds 12345.678 to 12.345,7. In the trim case,
    // elimina 1 strips both sides of the first two fields, and the last one keeps its leading
    // blanks.
    const QVector<CasoCampos> casos = {
        {"no fields: one empty line per row", G, 2, {}, {"", ""}},
        {"number cut to its size, padding of the line's end removed", E, 1,
         {{1, 1, 1, "V", "peso", "FM99990D000", 5}, {1, 1, 1, "V", "tara", "FM990D000", 8}, {1, 1, 1, "C", "X", {}, 3}},
         {"123451,500   X"}},
        {"two records with the same order print as one line", E, 1,
         {{1, 1, 0, "C", "A", {}, {}}, {2, 1, 0, "C", "B", {}, {}}}, {"AB"}},
        {"two rows and two records give four lines", G, 2,
         {{1, 1, 0, "C", "R1", {}, {}}, {2, 2, 0, "C", "R2", {}, {}}}, {"R1", "R2", "R1", "R2"}},
        {"a column of another type prints nothing", E, 1,
         {{1, 1, 0, "C", "A", {}, {}}, {1, 1, 0, "V", "flag", {}, {}}, {1, 1, 0, "C", "B", {}, {}}}, {"AB"}},
        {"date and text columns, free and fixed", E, 1,
         {{1, 1, 0, "V", "data", "DD/MM/YYYY HH24:MI", {}}, {1, 1, 0, "C", " ", {}, {}}, {1, 1, 0, "V", "nome", {}, {}},
          {2, 2, 1, "V", "nome", {}, 2}, {2, 2, 1, "V", "data", "YYYY", 6}, {2, 2, 1, "C", "", {}, 4}, {2, 2, 1, "C", "|", {}, 1}},
         {"05/03/2024 07:08 abc", "ab2024  |"}},
        {"free number keeps its sign column; group dot and decimal comma", E, 1,
         {{1, 1, 0, "C", "[", {}, {}}, {1, 1, 0, "V", "tara", "9990D00", {}}, {1, 1, 0, "C", "]", {}, {}},
          {1, 1, 0, "V", "peso", "FM99G990D0", {}}},
         {"[    1,50]12.345,7"}},
        {"trim option of the generator", G, 1,
         {{1, 1, 1, "C", "  x  ", {}, 9, 1}, {1, 1, 0, "V", "tara", "9990D00", {}, 1}, {1, 1, 1, "C", "  y", {}, 9, 0}},
         {"x1,50  y"}},
        {"the station prints a U field as its text", E, 1, {{1, 1, 0, "U", "hex", {}, {}}}, {"hex"}},
    };
    // Layouts of earlier cases stay in the database until the test ends, so each case needs an id
    // of its own.
    int id = 1;
    for (const CasoCampos& c : casos) {
        SCOPED_TRACE(c.nome);
        criarLayout(id, kDados, c.campos);
        const EtiquetaCampos e = gerar(c.variante, id, c.linhasDados);
        // Even the station's U field leaves this flag off; the generator's U fields have their own
        // test below.
        EXPECT_FALSE(e.unicode);
        EXPECT_EQ(e.linhas, c.esperado);
        ++id;
    }
}

// The data statement and the fields share a round trip; the label statement is the second.
TEST_F(LayoutTest, AFieldLabelTakesTwoRoundTrips)
{
    // The layout is created outside the counted lambda, so its inserts do not add to the round
    // trips.
    criarLayout(1, kDados, {{1, 1, 0, "V", "nome", {}, {}}, {2, 2, 0, "V", "peso", "FM99990D0", {}}});
    EtiquetaCampos e;
    EXPECT_EQ(testsupport::idasEVoltas(*db::registry::get(), [&] { e = gerar(VarianteCampo::Gerador, 1, 1); }), 2);
    EXPECT_EQ(e.linhas, (QStringList{"abc", "12345,7"}));
}

// The hex text 4100 is read as UTF-16 with the low byte first, giving A. Two rows of two records
// appear in texto one after the other with no line break between them: <A, abc, <A, abc.
TEST_F(LayoutTest, GeneratorUFieldsSwitchToUnicodeOutput)
{
    criarLayout(1, kDados, {{1, 1, 0, "C", "<", {}, {}}, {1, 1, 0, "U", "hex", {}, {}}, {2, 2, 0, "V", "nome", {}, {}}});
    const EtiquetaCampos e = gerar(VarianteCampo::Gerador, 1, 2);
    EXPECT_TRUE(e.unicode);
    EXPECT_EQ(e.texto, QStringLiteral("<Aabc<Aabc"));
}

TEST_F(LayoutTest, AColumnTheStatementLacksIsADatabaseError)
{
    // The statement's column is peso in lower case. The upper-case name does not match it, so the
    // spelling of a field's column counts.
    criarLayout(1, kDados, {{1, 1, 0, "V", "PESO", {}, {}}});
    EXPECT_THROW(gerar(VarianteCampo::Estacao, 1, 1), db::DbError);
}

// Adds four layouts and a file port in a temporary folder. Layout 10 is a working template with a
// blank 300 dpi text and a NULL 600 dpi one, 11 has a blank statement, 12 is a field layout, and
// 13 has a different template for each resolution, so the output shows which one was chosen.
class TemplateTest : public LayoutTest {
protected:
    void SetUp() override
    {
        LayoutTest::SetUp();
        porta = dir.filePath(QStringLiteral("zebra.prn"));
        sql("INSERT INTO korvo_ven.layout_exp (id_layout_exp, descricao, novo_layout, sql, layout_etiqueta,"
            " layout_etiqueta_300dpi, layout_etiqueta_600dpi) VALUES"
            " (10, 'Modelo', 1, 'SELECT :ID::int numero, ''abc'' nome, ''4100'' hex FROM generate_series(1, (:N)::int)',"
            "  '^XA<<numero>> <<NUMERO>> <<Nome>><<UNICODE hex>>^XZ', '  ', NULL),"
            " (11, 'Sem SQL', 1, '  ', 'x', 'x', 'x'),"
            " (12, 'Campos', 0, 'SELECT 1', 'x', 'x', 'x'),"
            " (13, 'Resoluções', 1, 'SELECT 1 numero', '203:<<numero>>', '300:<<numero>>', '600:<<numero>>')");
    }
    // An empty resolucao leaves the choice to the workstation's parameter row; a code such as "1"
    // sets it directly. The layout ids are those inserted in SetUp.
    bool imprimir(const QString& resolucao, double id, const QList<TParametrosEtiqueta>& params, const QString& sqlSub = {})
    {
        TParametrosEtiquetaList lista;
        for (const TParametrosEtiqueta& p : params)
            lista.Add(p);
        return ImprimirEtiquetaZPL(lista, porta, sqlSub, resolucao, id, db::registry::get(), QStringLiteral("Data_Base"));
    }
    QByteArray impresso()
    {
        QFile f(porta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    QTemporaryDir dir;
    QString porta;
};

TEST_F(TemplateTest, PrintsEveryRowWithItsPlaceholdersAndMarksTheLayoutUsed)
{
    // The parameter "id" fills :ID, so names match in any letter case. N goes in as a Real, and
    // the statement casts it to int for generate_series.
    ASSERT_TRUE(imprimir("1", 10, {{"id", 7, TipoDados::Inteiro}, {"N", 1, TipoDados::Real}}));
    // <<numero>> is spelled like its column, which lets <<NUMERO>> be filled too. The template
    // never contains <<nome>> exactly, so <<Nome>> is printed as it stands. The hex value 4100
    // becomes A, and the job ends in CR LF.
    EXPECT_EQ(impresso(), QByteArray("^XA7 7 <<Nome>>A^XZ\r\n"));
    EXPECT_FALSE(db::selectValue("SELECT data_utilizacao FROM korvo_ven.layout_exp WHERE id_layout_exp = 10").isNull());
}

TEST_F(TemplateTest, TheWorkstationsResolutionChoosesTheTemplate)
{
    struct Caso {
        const char* nome;
        bool linha; // the workstation has a scale parameter row
        db::Value resolucao;
        QByteArray esperado;
    };
    const QVector<Caso> casos = {
        {"no row: 203 dpi", false, {}, "203:1\r\n"},
        {"an empty column: 203 dpi", true, {}, "203:1\r\n"},
        {"a blank column: 203 dpi", true, " ", "203:1\r\n"},
        {"300 dpi", true, "2", "300:1\r\n"},
        {"600 dpi", true, "3", "600:1\r\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(porta);
        // Every case that needs a row inserts it with id 1, so the previous one has to go first.
        // An empty table is also what the "no row" case tests.
        db::execSql("DELETE FROM korvo_pcp.parametro_balanca", {}, kAdmin);
        if (c.linha)
            db::execSql("INSERT INTO korvo_pcp.parametro_balanca (id_parametro_balanca, codigo_empresa, estacao,"
                        " resolucao_impressora_zebra) VALUES (1, 1, :estacao, :resolucao)",
                        {{"estacao", desossa::NomeEstacao()}, {"resolucao", c.resolucao}}, kAdmin);
        EXPECT_TRUE(imprimir(QString(), 13, {}));
        EXPECT_EQ(impresso(), c.esperado);
    }
}

TEST_F(TemplateTest, ErrorsPrintNothing)
{
    const QList<TParametrosEtiqueta> ok = {{"ID", 7, TipoDados::Inteiro}, {"n", 1, TipoDados::Real}};
    struct Caso {
        const char* nome;
        QString resolucao;
        double id;
        QList<TParametrosEtiqueta> params;
        QString sqlSub;
        QString erro;
    };
    // Layout 10's blank and NULL templates give the same kind of message. The replacement
    // statement does not rescue layout 11, whose own statement is blank. In the last case N is 0,
    // so generate_series(1, 0) yields no rows and the label is refused instead of printed empty.
    const QVector<Caso> casos = {
        {"unknown layout", "1", 99, ok, {}, "Layout Etiqueta (99) não localizado. Por favor verifique."},
        {"field layout is not a template", "1", 12, ok, {}, "Layout Etiqueta (12) não localizado. Por favor verifique."},
        {"blank statement, even with a replacement", "1", 11, ok, "SELECT 1",
         "O campo Comando SQL do Layout Etiqueta (11) está vazio. Por favor verifique."},
        {"blank 300 dpi template", "2", 10, ok, {},
         "O campo Código ZPL 300 dpi do Layout Etiqueta (10) está vazio. Por favor verifique."},
        {"missing 600 dpi template", "3", 10, ok, {},
         "O campo Código ZPL 600 dpi do Layout Etiqueta (10) está vazio. Por favor verifique."},
        {"parameter not supplied", "1", 10, {{"ID", 7, TipoDados::Inteiro}}, {},
         "Parâmetro (N) informado no SQL do Layout de Etiqueta (10) não previsto na Rotina de Impressão"},
        {"value not of its type", "1", 10, {{"ID", "sete", TipoDados::Real}, {"N", 1, TipoDados::Real}}, {},
         "Atenção Problemas no parâmetro ID com valor sete e tipo de dados 6"},
        {"another resolution code", "4", 10, ok, {},
         "Resolução de impressora (4) desconhecida para o Layout Etiqueta (10): use 1 (203 dpi), 2 (300 dpi) ou 3 "
         "(600 dpi)."},
        {"a statement without rows", "1", 10, {{"ID", 7, TipoDados::Inteiro}, {"N", 0, TipoDados::Real}}, {},
         "O Comando SQL do Layout Etiqueta (10) não retornou registros. Etiqueta não impressa."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(porta);
        try {
            imprimir(c.resolucao, c.id, c.params, c.sqlSub);
            // Records the failure without leaving the test, so the port is still checked and the
            // remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const ErroEtiqueta& e) {
            EXPECT_EQ(e.texto(), c.erro);
        }
        EXPECT_EQ(impresso(), QByteArray("<none>"));
    }
}

// Needs no database, as preencherModelo gets its columns and values directly. A column is replaced
// only if its exact spelling occurs somewhere in the template, and then in every letter case:
// <<LOTE>> alone stays, but beside <<lote>> it becomes L1. The Unicode form follows the same rule,
// with UNICODE in capitals. 6F00EB00 reads as U+006F and U+00EB, which is oë.
TEST(Modelo, PlaceholdersNeedTheirExactSpellingThenMatchAnyCase)
{
    struct Caso {
        QString modelo;
        QString esperado;
    };
    const QStringList colunas = {"lote", "Texto"};
    const QStringList valores = {"L1", "6F00EB00"};
    const QVector<Caso> casos = {
        {"<<lote>>", "L1"},
        {"<<LOTE>>", "<<LOTE>>"},
        {"<<LOTE>><<lote>><<Lote>>", "L1L1L1"},
        {"<<UNICODE Texto>>|<<unicode texto>>", QStringLiteral("oë|oë")},
        {"<<unicode texto>>", "<<unicode texto>>"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(preencherModelo(c.modelo, colunas, valores), c.esperado) << c.modelo.toStdString();
}

} // namespace
