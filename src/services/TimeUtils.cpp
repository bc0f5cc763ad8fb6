#include "services/TimeUtils.h"

#include "platform/core/ResetRegistry.h"

namespace Corvane {
int64_t TimeUtils::fakeNowMilliseconds = 0;

namespace {
[[maybe_unused]] const bool kTimeUtilsResetRegistered = Engine::ResetRegistry::Add("TimeUtils", [] { TimeUtils::fakeNowMilliseconds = 0; });
}  // namespace
}  // namespace Corvane
