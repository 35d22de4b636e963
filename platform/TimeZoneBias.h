#pragma once
// The time zone's base bias, as the Windows time-zone query reports it: minutes to add to
// local standard time to get UTC (west of Greenwich positive). Daylight saving is not in it.
namespace platform {

int timeZoneBaseBias();

}  // namespace platform
