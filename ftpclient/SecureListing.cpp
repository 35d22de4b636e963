#include "SecureListing.h"

#include "TimeZoneBias.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace ftpclient {

namespace {

constexpr double kUnixEpochDate = 25569.0;  // 1970-01-01 as a date value
constexpr double kSecondsPerDay = 86400.0;

}  // namespace

double ToLocalTime(std::int32_t seconds) {
    const double localSeconds = static_cast<double>(seconds) - platform::timeZoneBaseBias() * 60.0;
    return kUnixEpochDate + localSeconds / kSecondsPerDay;
}

std::int64_t FromLocalTime(double date) {
    const double utcDate = date + platform::timeZoneBaseBias() / 1440.0;
    return static_cast<std::int64_t>(std::llround((utcDate - kUnixEpochDate) * kSecondsPerDay));
}

std::string BlankPad(std::string& text) {
    if (text.size() < 15) text = std::string(15 - text.size(), ' ') + text;
    return text;
}

namespace listing {

std::optional<std::int32_t> roundToLong(double value) {
    if (!std::isfinite(value)) return std::nullopt;
    const double rounded = std::nearbyint(value);  // half to even in the default rounding mode
    if (rounded < std::numeric_limits<std::int32_t>::min() || rounded > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

std::optional<std::int32_t> toLong(const std::string& text) {
    const std::string number = platform::trim(text);
    if (number.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(number.c_str(), &end);
    if (end != number.c_str() + number.size() || errno == ERANGE) return std::nullopt;
    // strtod also reads hex, "inf" and "nan", which a listing time never is.
    if (number.find_first_of("xXnN") != std::string::npos) return std::nullopt;
    return roundToLong(value);
}

}  // namespace listing

}  // namespace ftpclient
