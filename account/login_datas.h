#pragma once

// LoginDatas: a second create-player and re-login path that the script
// layer uses; it sends the same game messages as GameAccount with its own
// handling of the replies. A lazily made singleton.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "game_utils/singleton.h"

namespace gamepb {
class EnterQXGameRep;
}

class LoginDatas : public Singleton<LoginDatas> {
 public:
  LoginDatas() = default;
  using Reply = std::shared_ptr<const gamepb::EnterQXGameRep>;
  // (0 entered with the reply, 1 no connection, 2 refused)
  using ReLoginCallback = std::function<void(int32_t result, const Reply& rep)>;

  // Set when a player was created through this path.
  static inline bool IsCreate = false;

  void QuitGame();
  void ReqCreatePlayer(int32_t channelType, std::function<void()> callback);
  void ReLogin(ReLoginCallback callback);
  void Dispose() override {}
};
