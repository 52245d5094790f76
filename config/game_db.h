#pragma once

// GameDB: the client's save point for account, player and settings data.
// Nothing is kept on the device this way: the three saves do nothing.
//
// Threading: Instance() may be called from any thread.

#include <memory>
#include <string>

class GameDB {
 public:
  // The one instance, made on first use.
  static const std::shared_ptr<GameDB>& Instance();

  void SaveAccount() {}
  void SavePlayer() {}
  void SaveGameSetting(const std::string& /*key*/) {}
};
