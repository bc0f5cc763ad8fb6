#pragma once
#include "platform/GameObject.h"
#include "platform/LocalAdNetwork.h"

namespace Engine {

// The simulated network's full-screen sample ad.
class SampleAdOverlay : public Component {
public:
    static SampleAdOverlay* Show(LocalAdNetwork& network, const SampleAdRequest& request);
};

}  // namespace Engine
