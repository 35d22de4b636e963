#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace controlcommon {

// One month of an archive's date range: month 0-based (0 January) and its year as text.
struct ArchiveMonth {
    int month;
    std::string year;
};

// The months from the start month to the end month (0-based), both included, at most twelve,
// rolling over into the next year after December; an end before or equal to the start gives
// the start month only. A start outside the year's months gives no folder for those steps.
std::vector<ArchiveMonth> ArchiveMonthRange(std::int64_t startMonth, const std::string& startYear,
                                            std::int64_t endMonth, const std::string& endYear);

}  // namespace controlcommon
