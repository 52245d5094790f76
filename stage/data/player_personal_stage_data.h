#pragma once

// PlayerPersonalStageData: the player's venture state on the personal
// stage map, loaded by a chain of requests when the map is entered from
// the server; one lives in DataMain while the game runs.
//
// Threading: main thread only.

#include <functional>
#include <memory>

#include "platform/engine/routine.h"

class SceneStageMap;

namespace gamepb {
class VentureUser;
}

class PlayerPersonalStageData {
 public:
  using Action = std::function<void()>;

  explicit PlayerPersonalStageData(SceneStageMap* stageMap);
  ~PlayerPersonalStageData();

  SceneStageMap* StageMap() const noexcept { return stageMap; }
  // The assembled venture state; null until the venture info reply.
  const std::shared_ptr<gamepb::VentureUser>& StageInfo() const noexcept { return ventureUser; }

  // Starts the load chain; `callback` runs once at its end.
  void RequestVentureInfo(Action callback);
  // Hands the pushes held during the load on, then stops holding.
  Platform::Engine::Routine TodoCacheS2C();

 private:
  SceneStageMap* stageMap;
  std::shared_ptr<gamepb::VentureUser> ventureUser;
};
