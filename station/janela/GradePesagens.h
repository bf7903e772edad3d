#pragma once

#include "framework/QueryTableModel.h"

#include <QSet>
#include <QVector>

namespace desossa::station {

// Q_Principal: the weighings of an order item at a production location (0 = any), newest number
// first. The grid holds the first page and fetches the next ones as it is scrolled (keyset on
// NUMERO, ID_PESAGEM_DESOSSA). Opening it again for the same item and location reads only the
// weighings recorded since and puts them in their place; when the server's rows are not what the
// grid and those new rows add up to (a weighing removed, or one committed late with a lower id),
// or after recarregar(), it loads from the first page again.
class GradePesagens : public desossa::FieldTableModel {
    Q_OBJECT
  public:
    explicit GradePesagens(QObject* parent = nullptr, int linhasPorPagina = 200);

    void abrir(const db::Value& idOrdemProducao, const db::Value& idLocalProducao);
    // The next abrir() loads from the first page (after a reversal).
    void recarregar() { recarregar_ = true; }

    db::Value value(int row, const QString& field) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

  signals:
    // After every abrir().
    void opened();

  protected:
    bool hasResult() const override { return !campos_.isEmpty(); }
    QStringList resultFields() const override { return campos_; }
    int resultField(const QString& name) const override;
    db::ColumnType resultType(int field) const override { return tipos_.value(field, db::ColumnType::Other); }
    db::Value resultValue(int row, int field) const override;

  private:
    using Linha = QVector<db::Value>;
    // The slices of the item's rows a statement reads: the first page, every row with an id above
    // maiorId_, the page after the key of a row.
    enum class Fatia { Inicio, Novas, Apos };
    // Runs the statement: the item's row count, id sum and highest id, and the slice's rows.
    QVector<Linha> consultar(Fatia fatia, const Linha* apos = nullptr);
    void carregar();
    // False when the server's rows differ from the grid's plus the new ones.
    bool atualizar();
    // Sort position of a row: NUMERO descending (nulls last), then ID_PESAGEM_DESOSSA descending.
    bool antes(const Linha& a, const Linha& b) const;
    qint64 id(const Linha& l) const;

    const int linhasPorPagina_;
    db::Value idOrdem_, idLocal_;
    bool recarregar_ = true;
    QStringList campos_; // the rows' fields (without the state columns)
    QVector<db::ColumnType> tipos_;
    int colNumero_ = -1, colId_ = -1;
    QVector<Linha> linhas_;
    QSet<qint64> ids_;
    bool todas_ = false; // every row is loaded
    // The server's rows as the grid knows them: how many, the sum and the highest of their ids.
    qint64 total_ = 0, somaIds_ = 0, maiorId_ = 0;
    // The state columns of the last statement.
    qint64 totalServidor_ = 0, somaServidor_ = 0, maiorServidor_ = 0;
};

} // namespace desossa::station
