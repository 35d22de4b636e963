#include "PageScroller.h"
#include "PaneFormat.h"

#include <algorithm>

namespace filemanager {

PageScroller::PageScroller(int rowCount)
    : rows_(rowCount), pages_(static_cast<int>(roundHalfEven(rowCount / double(kPageRows) + 1))) {}

int PageScroller::scrollTargetFor(int position) {
    if (rows_ <= kPageRows) return 0;
    for (int page = 1; page <= pages_; ++page) {
        const int end = std::min(kPageRows * page, rows_);
        // The last page is cut at the list's end and overlaps the one before; scrolling
        // only forward keeps the list from jumping back and forth between the two.
        if (end <= lastPageEnd_) continue;
        if (end - (kPageRows - 1) <= position && position <= end) {
            lastPageEnd_ = end;
            return end;
        }
    }
    return 0;
}

}  // namespace filemanager
