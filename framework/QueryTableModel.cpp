/*
 * Rewrites SQL statements by their marker lines and shows query rows as a grid. FieldTableModel
 * turns grid columns into result fields, by chosen name or by position, and formats the values;
 * QueryTableModel supplies the rows from its query. A title click passes the current statement
 * through withOrderBy, stores it with setSql, which empties the grid, and calls open to bind the
 * kept parameters and fetch again. Captions and formats are looked up by upper-case field name, so
 * the case used by the caller does not matter.
 */
#include "framework/QueryTableModel.h"

#include "frame/FormatFloat.h"
#include "framework/FormSupport.h"

namespace desossa {

namespace {

// Returns the first line holding the marker, even among other text on that line, or -1.
int markerLine(const QStringList& lines, const char* marker) {
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(QLatin1String(marker)))
            return i;
    }
    return -1;
}

} // namespace

QString quotedIdentifier(const QString& name) {
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString withOrderBy(const QString& sql, const QString& column) {
    QStringList lines = sql.split(QLatin1Char('\n'));
    const int order = markerLine(lines, kOrderMarker);
    // Everything from the marker down goes, so repeated re-ordering replaces the old ORDER BY
    // instead of adding a second one.
    if (order >= 0)
        lines.erase(lines.begin() + order, lines.end());
    else
        lines << QLatin1String(kWhereMarker);
    lines << QLatin1String(kOrderMarker) << QStringLiteral("ORDER BY ") + quotedIdentifier(column);
    return lines.join(QLatin1Char('\n'));
}

QString withWhere(const QString& sql, const QString& condition) {
    QStringList lines = sql.split(QLatin1Char('\n'));
    int where = markerLine(lines, kWhereMarker);
    int order = markerLine(lines, kOrderMarker);
    if (where < 0) {
        where = order >= 0 ? order : int(lines.size());
        lines.insert(where, QLatin1String(kWhereMarker));
        // Inserting the WHERE marker pushed the order marker down by one; the old index would
        // point at the wrong line.
        order = order >= 0 ? order + 1 : -1;
    }
    const int end = order > where ? order : int(lines.size());
    lines.erase(lines.begin() + where + 1, lines.begin() + end);
    if (!condition.isEmpty())
        lines.insert(where + 1, condition);
    return lines.join(QLatin1Char('\n'));
}

void FieldTableModel::setColumns(const QStringList& fields) {
    beginResetModel();
    columns_ = fields;
    endResetModel();
}

void FieldTableModel::setCaption(const QString& field, const QString& caption) {
    captions_.insert(field.toUpper(), caption);
    // With no columns the last section would be -1, so it is held at 0.
    emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount() - 1));
}

void FieldTableModel::setDisplayFormat(const QString& field, const QString& picture) {
    formats_.insert(field.toUpper(), picture);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// Gives the position in the result for a grid column. With fields B and A chosen from a result A,
// B, grid column 0 gives 1. A chosen field that the result lacks gives -1, and data then leaves
// its cells blank.
int FieldTableModel::resultColumn(int column) const {
    if (columns_.isEmpty())
        return column;
    return resultField(columns_.value(column));
}

QString FieldTableModel::fieldName(int column) const {
    if (!columns_.isEmpty())
        return columns_.value(column);
    return resultFields().value(column);
}

int FieldTableModel::columnOf(const QString& field) const {
    for (int c = 0; c < columnCount(); ++c) {
        if (fieldName(c).compare(field, Qt::CaseInsensitive) == 0)
            return c;
    }
    return -1;
}

int FieldTableModel::columnCount(const QModelIndex& parent) const {
    // A table has no child rows, so a valid parent gets 0.
    if (parent.isValid() || !hasResult())
        return 0;
    return columns_.isEmpty() ? int(resultFields().size()) : int(columns_.size());
}

QVariant FieldTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int col = resultColumn(index.column());
    if (col < 0)
        return {};
    const db::ColumnType type = resultType(col);
    const bool numeric =
        type == db::ColumnType::Integer || type == db::ColumnType::Float || type == db::ColumnType::Numeric;
    // Alignment depends on the column type alone, so it is answered before a value is fetched.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(
            Qt::Alignment((numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    const db::Value v = resultValue(index.row(), col);
    // Editors and other callers get the raw value here, before the picture or date format turns it
    // into text.
    if (role == Qt::EditRole)
        return v.toVariant();
    if (role != Qt::DisplayRole || v.isNull())
        return {};
    const QString picture = formats_.value(fieldName(index.column()).toUpper());
    if (!picture.isEmpty() && numeric)
        return FormatFloat(picture, v.asFloat());
    if (type == db::ColumnType::Date)
        return v.asDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (type == db::ColumnType::DateTime)
        return v.asDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    return v.asString();
}

QVariant FieldTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    const QString field = fieldName(section);
    return captions_.value(field.toUpper(), field);
}

QueryTableModel::QueryTableModel(QObject* parent, const QString& databaseName)
    : FieldTableModel(parent), query_(QString(), databaseName) {}

void QueryTableModel::setSql(const QString& sql) {
    beginResetModel();
    query_.close();
    query_.setSql(sql);
    endResetModel();
}

// The reset surrounds both closing and reopening, so views drop their old indexes before the rows
// change. Column fields may also differ after a new statement.
void QueryTableModel::open() {
    beginResetModel();
    try {
        query_.close();
        query_.clearBindings();
        const QStringList declared = query_.paramNames();
        for (auto it = params_.cbegin(); it != params_.cend(); ++it) {
            // Parameters the statement does not declare are skipped, so one set can serve
            // statements that use only part of it.
            if (declared.contains(it.key().toUpper()))
                query_.bind(it.key(), it.value());
        }
        query_.open();
    } catch (...) {
        // A reset once begun must be ended on failure too, or attached views stay in the middle of
        // it. The signal opened is not sent in that case.
        endResetModel();
        throw;
    }
    endResetModel();
    emit opened();
}

void QueryTableModel::close() {
    beginResetModel();
    query_.close();
    endResetModel();
}

// An absent field or a row outside the result gives a default Value, so callers need not check the
// selection first.
db::Value QueryTableModel::value(int row, const QString& field) const {
    const int col = query_.columnIndex(field);
    if (col < 0 || row < 0 || row >= query_.rowCount())
        return db::Value();
    return query_.value(row, col);
}

int QueryTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !query_.isOpen() ? 0 : query_.rowCount();
}

// The parameters stay in the model, so the reopened statement keeps its filter values.
void CliqueTitulo(QueryTableModel& model, int column) {
    HourglassCursor cursor;
    model.setSql(withOrderBy(model.query().sql(), model.fieldName(column)));
    model.open();
}

} // namespace desossa
