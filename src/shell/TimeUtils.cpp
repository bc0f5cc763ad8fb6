/*
 * Defines the storage for a shared millisecond value, which starts at zero.
 */
#include "shell/TimeUtils.h"

namespace Corvane {
int64_t TimeUtils::fakeNowMilliseconds = 0;
}
