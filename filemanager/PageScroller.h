#pragma once
// The page bookkeeping of the panes' batch runs: the list is scrolled a page of twelve
// rows at a time, bringing a page's last row into view when the run reaches that page.
namespace filemanager {

class PageScroller {
public:
    static constexpr int kPageRows = 12;

    explicit PageScroller(int rowCount);

    // The number of pages: rows / 12 + 1, rounded to the nearest whole number, ties to even.
    int pages() const { return pages_; }
    // The row to bring into view when the run works on the row at this 1-based position,
    // or 0 when the list stays as it is. Pages at or before the last one scrolled to are
    // passed over.
    int scrollTargetFor(int position);

private:
    int rows_;
    int pages_;
    int lastPageEnd_ = kPageRows;
};

}  // namespace filemanager
