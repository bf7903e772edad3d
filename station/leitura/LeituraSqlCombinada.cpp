// Combined statements: several statements of the reading joined laterally in one.
#include "station/leitura/LeituraSqlComum.h"

#include <QRegularExpression>
#include <QStringList>

namespace desossa::station::sql {

const QString kValor = QStringLiteral("#VALOR");

QString textoCombinado(const std::vector<const Embutida*>& grupos)
{
    static const QRegularExpression parametro(QStringLiteral("(?<![:\\w]):([A-Za-z_]\\w*)"));
    QString colunas;
    QString juncoes;
    // Groups of all rows: each numbers its rows in "#", joined on that number, so that the
    // statement gives as many rows as the longest of them and the single groups once.
    QString linhas;
    QString numero;
    int grupo = 0;
    for (const Embutida* e : grupos) {
        QString texto = QString::fromUtf8(e->texto);
        for (const auto& [nome, coluna] : e->colunas)
            texto.replace(QRegularExpression(QLatin1Char(':') + QLatin1String(nome) + QStringLiteral("\\b")),
                          QLatin1String(coluna));
        const QString alias = QLatin1String(e->alias);
        texto = QStringLiteral("(") + texto + QStringLiteral(") X") +
                (e->condicao ? QStringLiteral(" WHERE ") + QLatin1String(e->condicao) : QString());
        texto.replace(parametro, QStringLiteral(":G%1_\\1").arg(grupo++));
        if (!e->linhas) {
            colunas += (colunas.isEmpty() ? QString() : QStringLiteral(", ")) + alias + QStringLiteral(".*");
            juncoes += QStringLiteral("\n  LEFT JOIN LATERAL (SELECT 1 \"#\", X.* FROM ") + texto +
                       QStringLiteral(" LIMIT 1) ") + alias + QStringLiteral(" ON true");
            continue;
        }
        const QString grupoLinhas =
            QStringLiteral("(SELECT row_number() OVER () \"#\", X.* FROM ") + texto + QStringLiteral(") ") + alias;
        linhas += linhas.isEmpty() ? grupoLinhas
                                   : QStringLiteral("\n    FULL JOIN ") + grupoLinhas + QStringLiteral(" ON ") + alias +
                                         QStringLiteral(".\"#\" = coalesce(") + numero + QStringLiteral(")");
        numero += (numero.isEmpty() ? QString() : QStringLiteral(", ")) + alias + QStringLiteral(".\"#\"");
    }
    if (!linhas.isEmpty()) {
        colunas += QStringLiteral(", LINHAS.*");
        juncoes += QStringLiteral("\n  LEFT JOIN LATERAL (SELECT * FROM ") + linhas + QStringLiteral(") LINHAS ON true");
    }
    return QStringLiteral("SELECT ") + colunas + QStringLiteral("\n  FROM (SELECT 1) LEITURA") + juncoes;
}

void ligarCombinada(db::Query& q, const Parametros& valores)
{
    for (const QString& nome : q.paramNames()) {
        const QString p = nome.mid(nome.indexOf(QLatin1Char('_')) + 1);
        db::Value v;
        for (const auto& [n, valor] : valores)
            if (p == QLatin1String(n)) {
                v = valor;
                break;
            }
        q.bind(nome, v);
    }
}

// The rows cut at their "#" columns: a group's row goes to the place its "#" numbers (1 for a
// group of one row, repeated on every row and kept once).
Grupos lerGrupos(db::Query& q)
{
    Grupos g;
    const QStringList nomes = q.columnNames();
    // Where each group's "#" column is; its columns follow up to the next one.
    std::vector<int> marcas;
    for (int c = 0; c < nomes.size(); ++c)
        if (nomes.at(c) == QLatin1String("#"))
            marcas.push_back(c);
    marcas.push_back(int(nomes.size()));
    bool primeira = true;
    for (q.first(); !q.eof(); q.next(), primeira = false) {
        for (std::size_t grupo = 0; grupo + 1 < marcas.size(); ++grupo) {
            const int c = marcas[grupo];
            const qint64 lugar = q.field(c).isNull() ? 0 : q.field(c).asInteger();
            if (primeira) {
                g.todas.emplace_back();
                g.valores.emplace_back();
                g.valores.back().definir(kValor, lugar > 0 && c + 1 < nomes.size() ? q.field(c + 1) : db::Value());
            }
            std::vector<Registro>& todas = g.todas[grupo];
            if (lugar > qint64(todas.size()))
                todas.resize(std::size_t(lugar));
            if (lugar > 0 && todas[std::size_t(lugar - 1)].vazio())
                todas[std::size_t(lugar - 1)] = Registro::daLinhaAtual(q, c + 1, marcas[grupo + 1]);
        }
    }
    for (const std::vector<Registro>& todas : g.todas)
        g.linhas.push_back(todas.empty() ? Registro() : todas.front());
    return g;
}

} // namespace desossa::station::sql
