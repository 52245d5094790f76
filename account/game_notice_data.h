#pragma once

// GameNoticeData: one notice of the notice board, as the directory server
// or the game server announces it.

#include <cstdint>
#include <memory>
#include <string>

struct GameNoticeData {
  int64_t id = 0;
  int64_t pubTime = 0;
  int64_t createTime = 0;
  bool isRead = false;
  int32_t sort = 0;
  std::string text;
  std::string title;
  std::string img;
  std::string sender;
};

using GameNoticeDataPtr = std::shared_ptr<GameNoticeData>;
