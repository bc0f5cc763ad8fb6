#pragma once
#include <vector>

namespace Engine {

// A float curve through keyframes with Hermite tangents, as authored in content files.
// Outside the first and last key the curve holds the end values.
class AnimationCurve {
public:
    struct Keyframe {
        float time = 0;
        float value = 0;
        float inTangent = 0;
        float outTangent = 0;
    };

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);
    // The straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);

    float Evaluate(float t) const { return constant_ ? constantValue_ : EvaluateKeys(t); }
    // Whether the curve holds one value throughout (Evaluate then returns it exactly).
    bool IsConstant() const { return constant_; }
    const std::vector<Keyframe>& keys() const { return keys_; }

private:
    float EvaluateKeys(float t) const;

    std::vector<Keyframe> keys_;  // sorted by time
    bool constant_ = true;
    float constantValue_ = 0;  // the value of a constant curve, kept beside the flag
};

}  // namespace Engine
