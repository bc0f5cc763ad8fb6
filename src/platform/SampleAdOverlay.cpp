/*
 * Shows nothing: each request gets a null pointer, whatever its contents.
 */
#include "platform/SampleAdOverlay.h"

namespace Engine {

SampleAdOverlay* SampleAdOverlay::Show(LocalAdNetwork&, const SampleAdRequest&) { return nullptr; }

}  // namespace Engine
