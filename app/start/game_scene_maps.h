#pragma once

// GameSceneMapFactory: the map module's scene maps in the program: the
// home's older scene (SceneHomeMap) with its view (MapHomeObject, when the
// composition installs its loader) and the visited home
// (SceneOtherHomeMap) from the home subsystem, and the personal stage
// (SceneStageMap) with its view when the map frame is up, all over the
// bundled map assets "Homeland" and "PlayerStage" of the resource folder.
//
// The home scene's entry completes as the scripts complete it, through
// the home script glue; the glue also turns the map camera on, as the
// player's home does when it is entered. The stage's entries complete
// through the stage script glue. Each load, entry and leave of the
// scenes is told to the notice callback.
//
// Threading: main thread only; a load's progress comes on the loader's
// thread and is passed on untouched.

#include <functional>
#include <memory>
#include <string>

#include "map/ports/i_scene_map_factory.h"

class SceneHomeMap;
class SceneOtherHomeMap;
class SceneStageMap;

namespace tolvane {

// What the scene maps tell as they load, enter and leave: a line each.
using GameMapNotice = std::function<void(const std::string& text)>;

class GameSceneMapFactory final : public ISceneMapFactory {
 public:
  explicit GameSceneMapFactory(GameMapNotice notice);

  void LoadSceneHomeMap(Progress progress, std::function<void(std::shared_ptr<IHomeSceneMap>)> done) override;
  void LoadSceneStageMap(Progress progress, std::function<void(std::shared_ptr<IStageSceneMap>)> done) override;
  void LoadSceneOtherHomeMap(std::function<void(std::shared_ptr<IOtherHomeSceneMap>)> done) override;

  // The maps made last; null before their load.
  const std::shared_ptr<SceneHomeMap>& Home() const noexcept { return mHome; }
  const std::shared_ptr<SceneOtherHomeMap>& OtherHome() const noexcept { return mOtherHome; }
  const std::shared_ptr<SceneStageMap>& Stage() const noexcept { return mStage; }

 private:
  GameMapNotice mNotice;
  std::shared_ptr<SceneHomeMap> mHome;
  std::shared_ptr<SceneOtherHomeMap> mOtherHome;
  std::shared_ptr<SceneStageMap> mStage;
};

}  // namespace tolvane
