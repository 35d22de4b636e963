#pragma once
#include <string>

namespace controlcommon {

// Start and end of a subject's date range, and its school, department and teacher, as read
// from its section of Vellumo.ini.
struct CourseSettings {
    std::string startMonth;
    std::string startYear;
    std::string endMonth;
    std::string endYear;
    std::string school;
    std::string dept;
    std::string tName;
};

}  // namespace controlcommon
