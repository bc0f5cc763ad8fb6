#pragma once
#include "platform/core/GameObject.h"

namespace Corvane {

// Starts the analytics SDK once per process, on the first frame of the first scene. The SDK's
// readiness check is asynchronous; its outcome is handled back on the main thread.
class AnalyticController : public Engine::Component {
public:
    void Start() override;
};

}  // namespace Corvane
