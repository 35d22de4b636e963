#include "ListView.h"
#include "ImageList.h"
#include "Twips.h"

#include "RuntimeError.h"

#include <QHeaderView>

namespace platform::ui {

namespace {

const int kIconRole = Qt::UserRole + 1;
const int kCheckSeenRole = Qt::UserRole + 2;  // the check state last reported

// Rows sort by text without regard to case, as the system's list view sorts.
class Item : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return text(column).compare(other.text(column), Qt::CaseInsensitive) < 0;
    }
};

platform::RuntimeError badIndex() { return {35600, "Index out of bounds"}; }

}  // namespace

ListView::ListView(const QString& name, QWidget* parent) : QTreeWidget(parent) {
    setObjectName(name);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setColumnCount(0);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (itemClick_) itemClick_(indexOfTopLevelItem(item) + 1);
    });
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        // itemChanged fires for texts and icons too; only a changed check is an ItemCheck.
        if (filling_ || column != 0 || !checkboxes_) return;
        const int state = item->checkState(0);
        if (item->data(0, kCheckSeenRole).toInt() == state) return;
        item->setData(0, kCheckSeenRole, state);
        if (itemCheck_) itemCheck_(indexOfTopLevelItem(item) + 1);
    });
    connect(header(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (columnClick_) columnClick_(section + 1);
    });
}

int ListView::addColumn(const QString& header, int widthTwips, Qt::Alignment alignment) {
    const int column = QTreeWidget::columnCount();
    setColumnCount(column + 1);
    QTreeWidgetItem* head = headerItem();
    head->setText(column, header);
    head->setTextAlignment(column, alignment | Qt::AlignVCenter);
    alignments_.push_back(alignment);
    setColumnWidthTwips(column + 1, widthTwips);
    return column + 1;
}

void ListView::setColumnWidthTwips(int index, int widthTwips) {
    const int column = index - 1;
    if (column < 0 || column >= QTreeWidget::columnCount()) throw badIndex();
    setColumnHidden(column, widthTwips <= 0);
    if (widthTwips > 0) setColumnWidth(column, twipsToPixels(widthTwips));
}

void ListView::clearColumns() {
    clearItems();
    setColumnCount(0);
    alignments_.clear();
}

void ListView::setCheckboxes(bool on) {
    checkboxes_ = on;
    filling_ = true;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = topLevelItem(i);
        if (on)
            item->setCheckState(0, item->data(0, Qt::CheckStateRole).isValid() ? item->checkState(0) : Qt::Unchecked);
        else
            item->setData(0, Qt::CheckStateRole, QVariant());
    }
    filling_ = false;
}

int ListView::addItem(const QString& text, int smallIcon) {
    filling_ = true;
    auto* item = new Item(this);
    item->setText(0, text);
    for (int c = 0; c < int(alignments_.size()); ++c) item->setTextAlignment(c, alignments_[c] | Qt::AlignVCenter);
    if (checkboxes_) {
        item->setCheckState(0, Qt::Unchecked);
        item->setData(0, kCheckSeenRole, int(Qt::Unchecked));
    }
    filling_ = false;
    const int index = topLevelItemCount();
    if (smallIcon) setSmallIcon(index, smallIcon);
    applySort();
    return indexOfTopLevelItem(item) + 1;
}

void ListView::clearItems() {
    filling_ = true;
    clear();
    filling_ = false;
}

void ListView::removeItem(int index) { delete at(index); }

QTreeWidgetItem* ListView::at(int index) const {
    QTreeWidgetItem* item = index >= 1 ? topLevelItem(index - 1) : nullptr;
    if (!item) throw badIndex();
    return item;
}

QString ListView::text(int index) const { return at(index)->text(0); }
void ListView::setText(int index, const QString& text) { at(index)->setText(0, text); }
QString ListView::subItem(int index, int column) const { return at(index)->text(column); }

void ListView::setSubItem(int index, int column, const QString& text) {
    if (column < 1 || column >= QTreeWidget::columnCount()) throw badIndex();
    at(index)->setText(column, text);
}

bool ListView::checked(int index) const { return checkboxes_ && at(index)->checkState(0) == Qt::Checked; }

void ListView::setChecked(int index, bool checked) {
    if (!checkboxes_) return;
    filling_ = true;
    at(index)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    at(index)->setData(0, kCheckSeenRole, int(checked ? Qt::Checked : Qt::Unchecked));
    filling_ = false;
}

int ListView::smallIcon(int index) const { return at(index)->data(0, kIconRole).toInt(); }

void ListView::setSmallIcon(int index, int imageIndex) {
    QTreeWidgetItem* item = at(index);
    item->setData(0, kIconRole, imageIndex);
    item->setIcon(0, smallIcons_ ? smallIcons_->icon(imageIndex) : QIcon());
}

int ListView::selectedIndex() const {
    QTreeWidgetItem* item = currentItem();
    return item && item->isSelected() ? indexOfTopLevelItem(item) + 1 : 0;
}

void ListView::setSelectedIndex(int index) {
    if (index == 0) {
        clearSelection();
        return;
    }
    setCurrentItem(at(index));
}

void ListView::setSorted(bool on) {
    sorted_ = on;
    applySort();
}

void ListView::setSortKey(int column) {
    sortKey_ = column;
    applySort();
}

void ListView::setSortOrder(int order) {
    sortOrder_ = order;
    applySort();
}

// The list sorts once when asked; rows added later go to their sorted place.
void ListView::applySort() {
    if (!sorted_ || sortKey_ < 0 || sortKey_ >= QTreeWidget::columnCount()) return;
    sortItems(sortKey_, sortOrder_ ? Qt::DescendingOrder : Qt::AscendingOrder);
}

}  // namespace platform::ui
