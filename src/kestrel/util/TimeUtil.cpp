/*
 * Converts both ways by measuring the distance in seconds from UNIX_TIME_ZERO.
 */
#include "kestrel/util/TimeUtil.h"

namespace Quillon::Kestrel::Util {

int64_t TimeUtil::DateTimeToUnixTimeStamp(const engine::DateTime& dateTime) {
    // The cast drops the fraction: 1.9 seconds after the epoch gives 1, and 1.9 before it gives
    // -1.
    return static_cast<int64_t>((dateTime - UNIX_TIME_ZERO).TotalSeconds());
}

engine::DateTime TimeUtil::UnixTimeStampToDateTime(int64_t unixTimeStamp) {
    return UNIX_TIME_ZERO.AddSeconds(static_cast<double>(unixTimeStamp));
}

int64_t TimeUtil::UnixTimeStampNow() {
    return DateTimeToUnixTimeStamp(engine::DateTime::UtcNow());
}

}  // namespace Quillon::Kestrel::Util
