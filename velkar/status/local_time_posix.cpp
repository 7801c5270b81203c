/*
 * Reads the local time from one gettimeofday call, so the seconds and milliseconds belong to the
 * same moment.
 */
#include <sys/time.h>
#include <time.h>

#include "velkar/status/status_line.h"

LocalTimeParts ReadLocalTime() {
    struct timeval now {};
    gettimeofday(&now, nullptr);
    struct tm local {};
    time_t seconds = now.tv_sec;
    localtime_r(&seconds, &local);
    // struct tm counts years from 1900 and months from 0.
    return {local.tm_year + 1900,
            local.tm_mon + 1,
            local.tm_mday,
            local.tm_hour,
            local.tm_min,
            local.tm_sec,
            static_cast<int>(now.tv_usec / 1000)};
}
