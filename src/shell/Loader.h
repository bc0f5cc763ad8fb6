#pragma once
#include <string>

#include "platform/core/GameObject.h"

namespace Corvane {

// Every switch between the named scenes goes through the loading scene for one frame.
class Loader {
public:
    enum class Scene : int {
        LoadingScene = 0,
        MainMenuScene = 1,
        GlimmerGameScene = 2,
        TimeRushGameScene = 3,
        BlockPuzzleScene = 4,
        AdsPreviewScene = 5,  // developer-only
        DailyGameScene = 6,
    };

    static Scene targetScene;

    static void Load(Scene scene);
    static void LoadCallback();
    // The name registered for `scene` (the scene table registers every row); empty if none was.
    static std::string SceneName(Scene scene);
    static void RegisterSceneName(Scene scene, std::string name);
    static void ResetForTests() { targetScene = Scene::LoadingScene; }
};

// Lives in the loading scene: loads the recorded target on its first frame update.
class LoaderCallback : public Engine::Component {
public:
    bool firstUpdate = true;
    void Update() override;
};

}  // namespace Corvane
