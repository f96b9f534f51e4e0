// The log line writer: one time-stamped, printf-formatted line appended to "log.txt"
// in the current folder when the logging switch is on.
#pragma once

// Returns 1 when the line was written or logging is off, 0 when the file could not be
// opened. Callers do not end the message with a newline; the log adds one.
int LogMessage(const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
