/*
 * Prints labels from templates stored in the database. A caller collects typed parameters in a
 * list; the print routine picks the template for the printer's resolution, binds the parameters
 * that the data statement names, and turns each returned row into one label text for the port. The
 * layout, resolution and parameters are checked before the first label is sent, so a problem with
 * them prints nothing. Failures leave as exceptions, and no state is kept between calls.
 */
#include "labels/U_EtiquetaZPL.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "frame/DbHelpers.h"
#include "labels/LayoutCampos.h"
#include "labels/Transporte.h"

#include <QCoreApplication>

#include <algorithm>
#include <iterator>

namespace desossa::labels {

int TParametrosEtiquetaList::Add(const TParametrosEtiqueta& Value)
{
    // Each record is a separate heap copy, so pointers handed out by Get and GetParam stay valid
    // while later calls grow the vector; they die with the list.
    itens_.push_back(std::make_unique<TParametrosEtiqueta>(Value));
    return Count() - 1;
}

TParametrosEtiqueta* TParametrosEtiquetaList::Get(int Index) const
{
    return Index >= 0 && Index < Count() ? itens_[static_cast<size_t>(Index)].get() : nullptr;
}

TParametrosEtiqueta* TParametrosEtiquetaList::GetParam(const QString& ParamName) const
{
    // Add accepts duplicate names, and the earliest record wins here.
    for (const auto& p : itens_)
        if (p->nome.compare(ParamName, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

db::Value valorTipado(const TParametrosEtiqueta& p)
{
    const db::Value& v = p.valor;
    // A null skips the type check, so a parameter without a value is bound as null whatever its
    // declared type.
    if (v.isNull())
        return v;
    bool ok = true;
    db::Value convertido;
    switch (p.tipoDados) {
    case TipoDados::Texto:
        convertido = v.asString();
        break;
    case TipoDados::Inteiro:
    case TipoDados::Real: {
        double n = 0;
        // Text is parsed with the C locale's rules after trimming: " 12.5 " gives 12.5, while
        // "12,5" clears ok and ends in the exception below.
        if (v.type() == db::Value::Type::Text || v.type() == db::Value::Type::Numeric)
            n = v.asString().trimmed().toDouble(&ok);
        else if (v.type() == db::Value::Type::Date || v.type() == db::Value::Type::DateTime || v.type() == db::Value::Type::Bytes)
            ok = false;
        else
            n = v.asFloat();
        // The cast drops the fraction: 7.9 becomes 7 and -7.9 becomes -7. A value that failed to
        // convert also passes here, but the check of ok discards the result.
        convertido = p.tipoDados == TipoDados::Inteiro ? db::Value(static_cast<qint64>(n)) : db::Value(n);
        break;
    }
    case TipoDados::DataHora:
        if (v.type() == db::Value::Type::Date || v.type() == db::Value::Type::DateTime)
            convertido = v.asDateTime();
        else
            ok = false;
        break;
    }
    if (!ok)
        throw ErroEtiqueta(
            QCoreApplication::translate("desossa::labels::EtiquetaZPL",
                                        "Atenção Problemas no parâmetro %1 com valor %2 e tipo de dados %3")
                .arg(p.nome, v.asString(), QString::number(static_cast<int>(p.tipoDados))));
    return convertido;
}

QString preencherModelo(QString modelo, const QStringList& colunas, const QStringList& valores)
{
    for (int i = 0; i < colunas.size(); ++i) {
        const QString marca = QStringLiteral("<<") + colunas[i] + QStringLiteral(">>");
        // Example: for column PESO with value 10, a template holding "<<PESO>> <<peso>>" becomes
        // "10 10", but one holding only "<<peso>>" stays as it is, because contains is
        // case-sensitive and replace is not.
        if (modelo.contains(marca))
            modelo.replace(marca, valores[i], Qt::CaseInsensitive);
        const QString marcaUnicode = QStringLiteral("<<UNICODE ") + colunas[i] + QStringLiteral(">>");
        // The prefix is part of the marker, so the plain replacement above leaves these
        // placeholders alone and the value goes through HexParaTexto first.
        if (modelo.contains(marcaUnicode))
            modelo.replace(marcaUnicode, HexParaTexto(valores[i]), Qt::CaseInsensitive);
    }
    return modelo;
}

bool ImprimirEtiquetaZPL(const TParametrosEtiquetaList& parametros, const QString& porta, const QString& sqlSubstituto,
                         const QString& resolucaoInformada, double idLayout, const std::shared_ptr<db::Connection>& conn,
                         const QString& nomeBanco)
{
    const QString id = textoNumero(idLayout);
    QString resolucao = resolucaoInformada;
    // The lookup depends on the company set in the session of conn, so the caller must have set
    // it. Only the stored code is trimmed; a code passed in is compared as it stands.
    if (resolucao.isEmpty()) {
        db::Query r(conn, QStringLiteral(
            "SELECT resolucao_impressora_zebra FROM korvo_pcp.parametro_balanca\n"
            " WHERE codigo_empresa = korvo_pkg_korvo.get_empresa() AND estacao = :estacao"));
        r.bind(QStringLiteral("estacao"), NomeEstacao());
        r.open();
        resolucao = r.eof() ? QString() : r.field(0).asString().trimmed();
        // No row or an empty column: 203 dpi.
        if (resolucao.isEmpty())
            resolucao = QStringLiteral("1");
    }

    // The filter on novo_layout makes an existing layout of the other kind end in the same "not
    // found" error as a missing id.
    db::Query l(conn, QStringLiteral(
        "SELECT sql, layout_etiqueta, layout_etiqueta_300dpi, layout_etiqueta_600dpi\n"
        "  FROM korvo_ven.layout_exp WHERE id_layout_exp = :id_layout_exp AND novo_layout = 1"));
    l.bind(QStringLiteral("id_layout_exp"), idLayout);
    l.open();
    if (l.eof())
        throw ErroEtiqueta(QCoreApplication::translate("desossa::labels::EtiquetaZPL",
                                                       "Layout Etiqueta (%1) não localizado. Por favor verifique.")
                               .arg(id));
    const QString sqlLayout = l.field(QStringLiteral("SQL")).asString();
    // The layout's own statement must be filled in even when sqlSubstituto is going to replace it.
    if (sqlLayout.trimmed().isEmpty())
        throw ErroEtiqueta(
            QCoreApplication::translate("desossa::labels::EtiquetaZPL",
                                        "O campo Comando SQL do Layout Etiqueta (%1) está vazio. Por favor verifique.")
                .arg(id));

    struct Resolucao {
        const char* codigo;
        const char* coluna;
        const char* dpi;
    };
    static const Resolucao resolucoes[] = {{"1", "LAYOUT_ETIQUETA", "203"},
                                           {"2", "LAYOUT_ETIQUETA_300DPI", "300"},
                                           {"3", "LAYOUT_ETIQUETA_600DPI", "600"}};
    // The code picks the template column: "2" reads LAYOUT_ETIQUETA_300DPI, and its "300" serves
    // the error text. There is no fallback to another resolution when that column is blank.
    const auto escolhida = std::find_if(std::begin(resolucoes), std::end(resolucoes),
                                        [&](const Resolucao& r) { return resolucao == QLatin1String(r.codigo); });
    if (escolhida == std::end(resolucoes))
        throw ErroEtiqueta(QCoreApplication::translate("desossa::labels::EtiquetaZPL",
                                                       "Resolução de impressora (%1) desconhecida para o Layout Etiqueta "
                                                       "(%2): use 1 (203 dpi), 2 (300 dpi) ou 3 (600 dpi).")
                               .arg(resolucao, id));
    const QString modelo = l.field(QLatin1String(escolhida->coluna)).asString();
    if (modelo.trimmed().isEmpty())
        throw ErroEtiqueta(QCoreApplication::translate(
                               "desossa::labels::EtiquetaZPL",
                               "O campo Código ZPL %1 dpi do Layout Etiqueta (%2) está vazio. Por favor verifique.")
                               .arg(QLatin1String(escolhida->dpi), id));

    db::Query dados(conn, sqlSubstituto.isEmpty() ? sqlLayout : sqlSubstituto);
    // The statement decides what is bound: records it does not name are ignored, while a name
    // without a record stops the print before the statement is opened.
    for (const QString& nome : dados.paramNames()) {
        const TParametrosEtiqueta* p = parametros.GetParam(nome);
        if (!p)
            throw ErroEtiqueta(
                QCoreApplication::translate(
                    "desossa::labels::EtiquetaZPL",
                    "Parâmetro (%1) informado no SQL do Layout de Etiqueta (%2) não previsto na Rotina de Impressão")
                    .arg(nome, id));
        dados.bind(nome, valorTipado(*p));
    }
    dados.open();
    if (dados.eof())
        throw ErroEtiqueta(QCoreApplication::translate(
                               "desossa::labels::EtiquetaZPL",
                               "O Comando SQL do Layout Etiqueta (%1) não retornou registros. Etiqueta não impressa.")
                               .arg(id));
    const QStringList colunas = dados.columnNames();
    // Rows are sent one at a time, so an exception on the third row leaves two labels already sent
    // and their use date set.
    for (; !dados.eof(); dados.next()) {
        QStringList valores;
        // Values are read by position to stay parallel to colunas, since preencherModelo pairs the
        // two lists by index.
        for (int c = 0; c < colunas.size(); ++c)
            valores << dados.field(c).asString();
        EnviarImpressora(preencherModelo(modelo, colunas, valores), porta);
        SetarDataUtilizacaoLayout(nomeBanco, idLayout);
    }
    return true;
}

} // namespace desossa::labels
