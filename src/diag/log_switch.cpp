/*
 * Gives the logging switch its constant value from a macro.
 */
#include "diag/log_switch.h"

const bool g_bLoggingOn = VELLUMORA_LOGGING_ON;
