#pragma once
// The list view in report view: column headers with widths in twips (a width of 0 hides
// the column), rows with a check box each when Checkboxes is on, small icons from an
// image list, and sorting by a column (SortKey, 0-based) when Sorted is on.
// Items are reached by 1-based index, sub-items by 1-based column beyond the first.
#include <QTreeWidget>

#include "RuntimeErrorBox.h"

#include <functional>

namespace platform::ui {

class ImageList;

class ListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit ListView(const QString& name, QWidget* parent = nullptr);

    // ColumnHeaders.Add: returns the column's 1-based index.
    int addColumn(const QString& header, int widthTwips, Qt::Alignment alignment = Qt::AlignLeft);
    int columnCount() const { return QTreeWidget::columnCount(); }
    void setColumnWidthTwips(int index, int widthTwips);
    void clearColumns();

    bool checkboxes() const { return checkboxes_; }
    void setCheckboxes(bool on);
    void setSmallIcons(ImageList* images) { smallIcons_ = images; }

    // ListItems.Add: returns the new item's index.
    int addItem(const QString& text, int smallIcon = 0);
    int itemCount() const { return topLevelItemCount(); }
    void clearItems();
    void removeItem(int index);
    QString text(int index) const;
    void setText(int index, const QString& text);
    QString subItem(int index, int column) const;
    void setSubItem(int index, int column, const QString& text);
    bool checked(int index) const;
    void setChecked(int index, bool checked);
    int smallIcon(int index) const;
    void setSmallIcon(int index, int imageIndex);
    // The selected item's index, 0 when none.
    int selectedIndex() const;
    void setSelectedIndex(int index);

    bool sorted() const { return sorted_; }
    void setSorted(bool on);
    int sortKey() const { return sortKey_; }
    void setSortKey(int column);
    // 0 ascending, 1 descending.
    int sortOrder() const { return sortOrder_; }
    void setSortOrder(int order);

    void onItemClick(std::function<void(int index)> handler) { itemClick_ = guard(std::move(handler)); }
    void onItemCheck(std::function<void(int index)> handler) { itemCheck_ = guard(std::move(handler)); }
    void onColumnClick(std::function<void(int column)> handler) { columnClick_ = guard(std::move(handler)); }

private:
    QTreeWidgetItem* at(int index) const;
    void applySort();

    bool checkboxes_ = false;
    bool sorted_ = false;
    int sortKey_ = 0;
    int sortOrder_ = 0;
    bool filling_ = false;
    ImageList* smallIcons_ = nullptr;
    std::vector<Qt::Alignment> alignments_;
    std::function<void(int)> itemClick_;
    std::function<void(int)> itemCheck_;
    std::function<void(int)> columnClick_;
};

}  // namespace platform::ui
