#pragma once
// Unix time stamps (whole seconds since 1970-01-01 00:00:00 UTC) to and from the engine's dates, for
// the services that speak in them.

#include <cstdint>

#include "engine/core/DateTime.h"

namespace Quillon::Kestrel::Util {

class TimeUtil {
  public:
    static inline const engine::DateTime UNIX_TIME_ZERO{1970, 1, 1, 0, 0, 0, engine::DateTimeKind::Utc};

    // Seconds from UNIX_TIME_ZERO, truncated toward zero. The clock value is taken as it is: a local
    // time is not converted to UTC first.
    static int64_t DateTimeToUnixTimeStamp(const engine::DateTime& dateTime);
    // A UTC date; stamps beyond the calendar's range give its first or last moment.
    static engine::DateTime UnixTimeStampToDateTime(int64_t unixTimeStamp);
    // The current UTC time (engine::DateTime::UtcNow) as a stamp.
    static int64_t UnixTimeStampNow();
};

}  // namespace Quillon::Kestrel::Util
