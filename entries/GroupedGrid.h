#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace db {
class Query;
}

namespace desossa::entries {

// A read-only grid over the rows of a query: columns with captions and number pictures,
// optional bands over adjacent columns, optional grouping on one field (groups expanded),
// a footer with column sums, and a text colour per row.
class GroupedGrid : public QWidget {
    Q_OBJECT

public:
    struct Column {
        QString caption;
        QString field;
        QString picture; // FormatFloat picture for numbers; empty: text as it comes
        QString band;    // caption of the band over the column; empty: none
        bool summed = false;
    };

    explicit GroupedGrid(QWidget* parent = nullptr);

    void setColumns(std::vector<Column> columns);
    int columnCount() const { return int(columns_.size()); }
    int columnOf(const QString& caption, int occurrence = 0) const;
    void setColumnVisible(int column, bool visible);
    bool isColumnVisible(int column) const;

    // Field whose value heads a group; empty: no grouping.
    void setGroupField(const QString& field) { groupField_ = field; }
    const QString& groupField() const { return groupField_; }
    // Text colour of a data row (invalid colour: the default one).
    void setRowColour(std::function<QColor(const db::Query&)> rule) { rowColour_ = std::move(rule); }

    // Rebuilds the grid from every row of an open query (the query's cursor is restored).
    void load(db::Query& query);
    void clear();

    // Query row of the focused line; -1 when none (or a group line).
    int currentRow() const;
    void setCurrentRow(int queryRow);
    // Data lines shown, in display order, as query rows.
    std::vector<int> displayedRows() const;
    QStringList groupCaptions() const;
    bool allGroupsExpanded() const;
    QString cellText(int queryRow, int column) const;
    QColor rowTextColour(int queryRow) const;
    QString footerText(int column) const;
    QString headerBand(int column) const;
    QTreeWidget* view() const { return tree_; }

signals:
    void currentRowChanged(int queryRow);
    void rowActivated(int queryRow);

private:
    QTreeWidgetItem* itemOf(int queryRow) const;
    QString format(const Column& c, const QVariant& v) const;

    std::vector<Column> columns_;
    QString groupField_;
    std::function<QColor(const db::Query&)> rowColour_;
    QTreeWidget* tree_;
    class BandRow* bands_;
    class BandRow* footer_;
    QStringList footerTexts_;
};

} // namespace desossa::entries
