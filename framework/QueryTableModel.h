#pragma once

#include "db/Query.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>

namespace desossa {

// The marker lines that searches and re-ordering rewrite in a grid's statement.
inline constexpr const char* kWhereMarker = "/* Clausula WHERE */";
inline constexpr const char* kOrderMarker = "/* Clausula ORDER BY */";

// A column name as a quoted identifier (double quotes inside doubled).
QString quotedIdentifier(const QString& name);
// The statement re-ordered by one column: the lines from the order marker on are replaced by
// the marker and "ORDER BY "<column>""; without an order marker the WHERE marker comes first.
QString withOrderBy(const QString& sql, const QString& column);
// The statement with the lines between the WHERE marker and the order marker replaced by
// the marker and the condition (none when empty).
QString withWhere(const QString& sql, const QString& condition);

// A read-only grid over rows of named fields: the fields shown (every field when none are
// chosen with setColumns), titled by caption or field name; a field may have a display picture
// (FormatFloat). Display: dates "dd/MM/yyyy", date-times "dd/MM/yyyy hh:mm:ss", numbers
// right-aligned. Subclasses hold the rows.
class FieldTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;

    void setColumns(const QStringList& fields);
    void setCaption(const QString& field, const QString& caption);
    void setDisplayFormat(const QString& field, const QString& picture);

    QString fieldName(int column) const;
    int columnOf(const QString& field) const; // -1 when absent

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  protected:
    // The rows' fields: none while there is no result.
    virtual bool hasResult() const = 0;
    virtual QStringList resultFields() const = 0;
    virtual int resultField(const QString& name) const = 0; // -1 when absent
    virtual db::ColumnType resultType(int field) const = 0;
    virtual db::Value resultValue(int row, int field) const = 0;

  private:
    int resultColumn(int column) const;

    QStringList columns_;
    QHash<QString, QString> captions_; // by upper-case field name
    QHash<QString, QString> formats_;
};

// A read-only grid model over the rows of a query.
class QueryTableModel : public FieldTableModel {
    Q_OBJECT
  public:
    explicit QueryTableModel(QObject* parent = nullptr,
                             const QString& databaseName = QStringLiteral("Data_Base"));

    db::Query& query() { return query_; }
    const db::Query& query() const { return query_; }
    // Statement text and the parameters bound before every opening.
    void setSql(const QString& sql);
    void setParams(const QHash<QString, db::Value>& params) { params_ = params; }
    void setParam(const QString& name, const db::Value& value) { params_.insert(name, value); }
    // (Re)opens the query with the parameters and resets the grid.
    void open();
    void close();

    db::Value value(int row, const QString& field) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;

  signals:
    void opened();

  protected:
    bool hasResult() const override { return query_.isOpen(); }
    QStringList resultFields() const override { return query_.columnNames(); }
    int resultField(const QString& name) const override { return query_.columnIndex(name); }
    db::ColumnType resultType(int field) const override { return query_.columnType(field); }
    db::Value resultValue(int row, int field) const override { return query_.value(row, field); }

  private:
    db::Query query_;
    QHash<QString, db::Value> params_;
};

// Re-orders a grid's statement by the clicked column and reopens it, with the hourglass cursor.
void CliqueTitulo(QueryTableModel& model, int column);

} // namespace desossa
