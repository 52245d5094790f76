#pragma once

// GameSceneMapFactory: the map module's scene maps in the program: the
// home's older scene (SceneHomeMap) and the visited home
// (SceneOtherHomeMap) from the home subsystem, and the personal stage
// (SceneStageMap) with its view when the map frame is up. Neither home
// scene has a view yet (the view layer is still to come), so they load,
// tick, enter and leave without one.
//
// The home scene's entry completes as the scripts complete it, through
// the home script glue; the glue also turns the map camera on, as the
// player's home does when it is entered. The stage's entries complete
// through the stage script glue. Each load, entry and leave of the
// scenes is told to the notice callback.
//
// Threading: main thread only; a load's progress comes on the loader's
// thread and is passed on untouched.

#include <memory>

#include "app/start/demo_scene_maps.h"

class SceneHomeMap;
class SceneOtherHomeMap;
class SceneStageMap;

namespace tolvane {

class GameSceneMapFactory final : public ISceneMapFactory {
 public:
  explicit GameSceneMapFactory(DemoMapNotice notice);

  void LoadSceneHomeMap(Progress progress, std::function<void(std::shared_ptr<IHomeSceneMap>)> done) override;
  void LoadSceneStageMap(Progress progress, std::function<void(std::shared_ptr<IStageSceneMap>)> done) override;
  void LoadSceneOtherHomeMap(std::function<void(std::shared_ptr<IOtherHomeSceneMap>)> done) override;

  // The maps made last; null before their load.
  const std::shared_ptr<SceneHomeMap>& Home() const noexcept { return mHome; }
  const std::shared_ptr<SceneOtherHomeMap>& OtherHome() const noexcept { return mOtherHome; }
  const std::shared_ptr<SceneStageMap>& Stage() const noexcept { return mStage; }

 private:
  DemoMapNotice mNotice;
  std::shared_ptr<SceneHomeMap> mHome;
  std::shared_ptr<SceneOtherHomeMap> mOtherHome;
  std::shared_ptr<SceneStageMap> mStage;
};

}  // namespace tolvane
