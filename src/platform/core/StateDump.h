#pragma once
#include <nlohmann/json.hpp>

namespace Engine {

// A component that adds its own section to the --state dump written at the end of a run.
//
// Usage:  class Board : public Engine::Component, public Engine::IStateWriter {
//             void WriteState(nlohmann::json& root) const override { root["board"] = {...}; }
//         };
// Keep the keys stable: scripts and bug reports read them. Document new keys in README.md.
class IStateWriter {
public:
    virtual ~IStateWriter() = default;
    virtual void WriteState(nlohmann::json& root) const = 0;
};

// The dump of the current world: "scene", "frame", "time", "window" ([width, height] pixels), "buttons" (every active, interactable
// button as {"name", "rect": [x, y, w, h]} in window pixels, origin top-left), then every active
// IStateWriter's section, in creation order.
nlohmann::json CollectState();

}  // namespace Engine
