#pragma once

// DataMain: the data centre of the logged-in player. Its statics hold the
// player's data for the whole client; its one instance (an engine
// component) runs the staged enter-game load and the reload after a
// reconnect, and each frame the update functions the script layer
// registered.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <span>

#include "platform/engine/component.h"

class GameGuideData;

namespace gamepb {
class PersonalBaseInfo;
}

class DataMain : public Platform::Engine::Behaviour {
 public:
  using BaseInfo = std::shared_ptr<const gamepb::PersonalBaseInfo>;

  // --- static holders ---
  static inline int64_t userID = 0;
  static inline BaseInfo lastUserInfo;
  static inline BaseInfo userInfo;
  static inline std::shared_ptr<GameGuideData> guideData;
  static inline int32_t serverOpenTime = 0;

  // userInfo = lastUserInfo = info, userID = its userID, the load back at
  // step 0, then CreatePlayerData.
  static void SetUserData(BaseInfo info);
  // Creates guideData when there is none, then hands it the words.
  static void SetGameGuideStep(std::span<const uint64_t> words);
};
