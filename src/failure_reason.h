// The reason of the last failure of a call of the C library or the system,
// as a message or a status tells it: errno, or EIO when the call that failed
// set none, so that a failure is never told as a success.
#pragma once

#include <cerrno>

inline int last_failure_reason() { return errno != 0 ? errno : EIO; }
