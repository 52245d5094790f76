#pragma once

// PlatformTypeTools: the account platform type between the protocols. The
// two enums have the same members and values; every conversion keeps the
// number as it is, known member or not.

#include <cstdint>

#include "protocol/dirpb/directory.pb.h"
#include "protocol/gamepb/user_enter_game.pb.h"

class PlatformTypeTools {
 public:
  static gamepb::PlatformType ToGamePbType(int32_t type) { return static_cast<gamepb::PlatformType>(type); }
  static dirpb::PlatformType ToLoginPbType(int32_t type) { return static_cast<dirpb::PlatformType>(type); }
  static gamepb::PlatformType ToGamePbType(dirpb::PlatformType type) {
    return ToGamePbType(static_cast<int32_t>(type));
  }
  static dirpb::PlatformType ToLoginPbType(gamepb::PlatformType type) {
    return ToLoginPbType(static_cast<int32_t>(type));
  }
};
