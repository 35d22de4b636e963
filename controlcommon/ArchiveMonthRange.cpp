#include "ArchiveMonthRange.h"

#include "Strings.h"

namespace controlcommon {

namespace {

// A month index as the range's keys write it: at least two digits, "-01" for -1.
std::string twoDigits(std::int64_t number) {
    const std::string digits = std::to_string(number < 0 ? -number : number);
    return (number < 0 ? "-" : "") + std::string(digits.size() < 2 ? 1 : 0, '0') + digits;
}

}  // namespace

// Year-and-month keys ("200611") are compared as text: the walk ends at the first month whose
// key is not below the end's.
std::vector<ArchiveMonth> ArchiveMonthRange(std::int64_t startMonth, const std::string& startYear,
                                            std::int64_t endMonth, const std::string& endYear) {
    const std::string endKey = endYear + twoDigits(endMonth);
    std::string year = startYear;
    std::int64_t start = startMonth;
    std::vector<ArchiveMonth> months;
    for (int i = 0; i < 12; ++i) {
        std::string m = twoDigits(start + i);
        if (m > "11") {  // past December: the next year begins
            year = std::to_string(platform::valInt(year) + 1);
            start -= 12;
            m = "00";
        }
        const std::int64_t month = platform::valInt(m);
        if (month < 0 || month > 11) continue;  // no month of the year names no folder
        months.push_back({static_cast<int>(month), year});
        if (year + m >= endKey) break;
    }
    return months;
}

}  // namespace controlcommon
