#include "TimeZoneBias.h"

#include <ctime>

namespace platform {

int timeZoneBaseBias() {
    ::tzset();
    // timezone holds the seconds west of UTC of the zone's standard time.
    return static_cast<int>(::timezone / 60);
}

}  // namespace platform
