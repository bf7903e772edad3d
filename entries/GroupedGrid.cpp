/*
 * Turns the rows of a query into tree lines, with one strip of band captions above the tree and
 * one of column sums below it. setColumns comes first, because load walks the columns it stored
 * and writes into the footer list it sized. Each data line carries its query row number under
 * RowRole and group lines carry none; focus, lookup and the signals all rely on that difference.
 * The strips hold copies of their texts and take positions from the tree's header when painting,
 * so a change of text or layout has to be followed by a repaint.
 */
#include "entries/GroupedGrid.h"

#include "db/Query.h"
#include "frame/FormatFloat.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace desossa::entries {

namespace {
// Stored on column 0 of data lines only, so an invalid value marks a group line.
constexpr int RowRole = Qt::UserRole + 1;
}

// A strip of texts aligned to the grid's header sections: the bands above the header and
// the footer sums below the rows. A text spans the adjacent visible sections it names.
class BandRow : public QWidget {
public:
    BandRow(QTreeWidget* tree, QWidget* parent) : QWidget(parent), tree_(tree)
    {
        setFixedHeight(fontMetrics().height() + 6);
        // The strip does not scroll or resize with the tree, so it repaints whenever a section or
        // the scroll bar moves. qOverload<> picks the update() without arguments.
        connect(tree->header(), &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
        connect(tree->header(), &QHeaderView::geometriesChanged, this, qOverload<>(&QWidget::update));
        connect(tree->horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    }
    QStringList texts; // one per column; equal neighbours of a band merge

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QHeaderView* h = tree_->header();
        // The row and the viewport are siblings, not ancestors: compare them in global coordinates.
        const int offset = tree_->viewport()->mapToGlobal(QPoint(0, 0)).x() - mapToGlobal(QPoint(0, 0)).x();
        int c = 0;
        while (c < texts.size()) {
            int last = c;
            // With texts "A", "A", "B" the first pass ends with last = 1 and draws one box over
            // two columns; the next starts at "B". Empty texts never merge.
            while (mergeBands && last + 1 < texts.size() && !texts[c].isEmpty() && texts[last + 1] == texts[c])
                ++last;
            if (!texts[c].isEmpty() && !h->isSectionHidden(c)) {
                int x = h->sectionViewportPosition(c) + offset;
                int w = 0;
                // Hidden sections inside a band add no width.
                for (int i = c; i <= last; ++i)
                    w += h->isSectionHidden(i) ? 0 : h->sectionSize(i);
                QRect r(x, 0, w, height() - 1);
                // A one-pixel outline is drawn one pixel beyond the rectangle's width and height,
                // hence the reduced sizes.
                p.drawRect(r.adjusted(0, 0, -1, 0));
                p.drawText(r.adjusted(3, 0, -3, 0), mergeBands ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter),
                           texts[c]);
            }
            c = last + 1;
        }
    }

public:
    // Stays false for the footer, where two neighbouring columns with the same sum must keep
    // separate cells. It also chooses centred or right-aligned text.
    bool mergeBands = false;

private:
    QTreeWidget* tree_;
};

GroupedGrid::GroupedGrid(QWidget* parent) : QWidget(parent)
{
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    tree_ = new QTreeWidget(this);
    tree_->setRootIsDecorated(false);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setUniformRowHeights(true);
    // The focused row: white text on dark blue.
    QPalette pal = tree_->palette();
    pal.setColor(QPalette::Highlight, QColor(0, 0, 128));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    tree_->setPalette(pal);
    // The tree must exist by now, since BandRow connects to its header and scroll bar on
    // construction.
    bands_ = new BandRow(tree_, this);
    bands_->mergeBands = true;
    footer_ = new BandRow(tree_, this);
    lay->addWidget(bands_);
    lay->addWidget(tree_);
    lay->addWidget(footer_);
    // Focus on a group line, or the loss of a current item, emits nothing.
    connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item && item->data(0, RowRole).isValid())
            emit currentRowChanged(item->data(0, RowRole).toInt());
    });
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item && item->data(0, RowRole).isValid())
            emit rowActivated(item->data(0, RowRole).toInt());
    });
}

void GroupedGrid::setColumns(std::vector<Column> columns)
{
    columns_ = std::move(columns);
    QStringList captions;
    QStringList bands;
    for (const Column& c : columns_) {
        captions << c.caption;
        bands << c.band;
    }
    tree_->setHeaderLabels(captions);
    bands_->texts = bands;
    bands_->setVisible(std::any_of(bands.begin(), bands.end(), [](const QString& b) { return !b.isEmpty(); }));
    // One empty text per column: load assigns by index, so this list must keep the length of
    // columns_.
    footerTexts_ = QStringList();
    for (int i = 0; i < columnCount(); ++i)
        footerTexts_ << QString();
    footer_->texts = footerTexts_;
}

int GroupedGrid::columnOf(const QString& caption, int occurrence) const
{
    for (int i = 0; i < columnCount(); ++i) {
        // The count drops only on a caption match. For "Peso", "Qtd", "Peso" with occurrence 1,
        // the first match lowers it to 0 and index 2 is returned.
        if (columns_[i].caption == caption && occurrence-- == 0)
            return i;
    }
    return -1;
}

void GroupedGrid::setColumnVisible(int column, bool visible)
{
    tree_->setColumnHidden(column, !visible);
    bands_->update();
    footer_->update();
}

bool GroupedGrid::isColumnVisible(int column) const
{
    return !tree_->isColumnHidden(column);
}

QString GroupedGrid::format(const Column& c, const QVariant& v) const
{
    // Tested before the picture, so a null shows as blank and not as a formatted zero.
    if (!v.isValid() || v.isNull())
        return QString();
    if (!c.picture.isEmpty())
        return FormatFloat(c.picture, v.toDouble());
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return v.toString();
}

void GroupedGrid::clear()
{
    tree_->clear();
    // Empties the texts but keeps the list's length, which load needs right after calling this.
    for (QString& t : footerTexts_)
        t.clear();
    footer_->texts = footerTexts_;
    footer_->update();
}

void GroupedGrid::load(db::Query& query)
{
    // Blocks the tree's signals to the end of the function, including the final setCurrentItem.
    // currentRowChanged is therefore not emitted by a load; callers read currentRow() afterwards.
    const QSignalBlocker block(tree_);
    clear();
    std::vector<double> sums(columns_.size(), 0.0);
    QTreeWidgetItem* group = nullptr;
    QString groupText;
    const int saved = query.row();
    for (query.first(); !query.eof(); query.next()) {
        QTreeWidgetItem* parent = nullptr;
        if (!groupField_.isEmpty()) {
            const QString g = query.field(groupField_).asString();
            // Compares with the preceding row only, so the query should be ordered by the group
            // field: A, A, B, A makes three groups. The null check opens a group even when the
            // first value is empty.
            if (!group || g != groupText) {
                group = new QTreeWidgetItem(tree_, QStringList{g});
                group->setFirstColumnSpanned(true);
                groupText = g;
            }
            parent = group;
        }
        // The two constructors differ: without a group the item must be given the tree itself, or
        // it would belong to no tree.
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree_);
        item->setData(0, RowRole, query.row());
        const QColor colour = rowColour_ ? rowColour_(query) : QColor();
        for (int c = 0; c < columnCount(); ++c) {
            const db::Value v = query.field(columns_[c].field);
            item->setText(c, format(columns_[c], v.toVariant()));
            if (!columns_[c].picture.isEmpty())
                item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
            if (colour.isValid())
                item->setForeground(c, colour);
            if (columns_[c].summed)
                sums[c] += v.asFloat();
        }
    }
    // Puts the caller's cursor back after the walk to the end.
    query.setRow(saved);
    tree_->setRootIsDecorated(!groupField_.isEmpty());
    tree_->expandAll();
    for (int c = 0; c < columnCount(); ++c)
        footerTexts_[c] = columns_[c].summed ? FormatFloat(columns_[c].picture, sums[c]) : QString();
    footer_->texts = footerTexts_;
    footer_->update();
    // Focus returns to the cursor's row, or to row 0 if that number is past the end. An empty
    // query has no item to focus.
    if (QTreeWidgetItem* first = itemOf(saved < query.rowCount() ? saved : 0))
        tree_->setCurrentItem(first);
}

QTreeWidgetItem* GroupedGrid::itemOf(int queryRow) const
{
    // Walks the whole tree, group lines included, so each lookup costs time in proportion to the
    // lines.
    QTreeWidgetItemIterator it(tree_);
    for (; *it; ++it) {
        const QVariant r = (*it)->data(0, RowRole);
        if (r.isValid() && r.toInt() == queryRow)
            return *it;
    }
    return nullptr;
}

int GroupedGrid::currentRow() const
{
    QTreeWidgetItem* item = tree_->currentItem();
    return item && item->data(0, RowRole).isValid() ? item->data(0, RowRole).toInt() : -1;
}

void GroupedGrid::setCurrentRow(int queryRow)
{
    // An unknown row leaves the focus where it was. Outside load, a real change of focus emits
    // currentRowChanged.
    if (QTreeWidgetItem* item = itemOf(queryRow))
        tree_->setCurrentItem(item);
}

std::vector<int> GroupedGrid::displayedRows() const
{
    std::vector<int> rows;
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        const QVariant r = (*it)->data(0, RowRole);
        if (r.isValid())
            rows.push_back(r.toInt());
    }
    return rows;
}

QStringList GroupedGrid::groupCaptions() const
{
    QStringList groups;
    // Without grouping the top-level items are data lines, not captions.
    if (groupField_.isEmpty())
        return groups;
    for (int i = 0; i < tree_->topLevelItemCount(); ++i)
        groups << tree_->topLevelItem(i)->text(0);
    return groups;
}

bool GroupedGrid::allGroupsExpanded() const
{
    for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = tree_->topLevelItem(i);
        // Lines without children are passed over, so an ungrouped or empty grid gives true.
        if (top->childCount() > 0 && !top->isExpanded())
            return false;
    }
    return true;
}

QString GroupedGrid::cellText(int queryRow, int column) const
{
    QTreeWidgetItem* item = itemOf(queryRow);
    return item ? item->text(column) : QString();
}

QColor GroupedGrid::rowTextColour(int queryRow) const
{
    QTreeWidgetItem* item = itemOf(queryRow);
    if (!item)
        return QColor();
    // Column 0 stands for the whole line, because load gives every cell the same colour. No brush
    // means the default colour, returned as invalid.
    const QBrush b = item->foreground(0);
    return b.style() == Qt::NoBrush ? QColor() : b.color();
}

QString GroupedGrid::footerText(int column) const
{
    // value() gives an empty text for a column out of range.
    return footerTexts_.value(column);
}

QString GroupedGrid::headerBand(int column) const
{
    return column >= 0 && column < columnCount() ? columns_[column].band : QString();
}

} // namespace desossa::entries
