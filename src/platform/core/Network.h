#pragma once

namespace Engine {

// Whether the internet can be reached. The desktop assumes it can; --offline and tests switch it off.
class Network {
public:
    static bool IsReachable();
    static void SetReachable(bool reachable);
};

}  // namespace Engine
