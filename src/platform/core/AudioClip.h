#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// A sound held in memory: 16-bit signed mono samples. Sounds are synthesised at start-up.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<int16_t> samples;
    float length() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.f; }
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

}  // namespace Engine
