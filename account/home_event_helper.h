#pragma once

// HomeEventHelper: turns the server's home events into the home map's
// records (account/ports/home_reward_eventment.h) and tells whether an
// event is still valid. The icon comes from the script tables
// "HomeRndEvents" (its "Bubble") and "ArtRes" (its "ResourcesPath")
// through ConfigTools' table hooks; without either row it stays empty.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>

namespace gamepb {
class HomeEvent;
}
struct HomeRewardEventment;

class HomeEventHelper {
 public:
  HomeEventHelper() = delete;

  // True iff the server time (TimeHelper::ServerTime) is before the
  // event's expiry.
  static bool IsValid(const gamepb::HomeEvent& homeEvent);
  // The same against `currentTime` (Unix ms).
  static bool IsValid(const gamepb::HomeEvent& homeEvent, int64_t currentTime);
  // The record of a valid event; null for one that is no longer valid.
  static std::shared_ptr<HomeRewardEventment> ToHomeRewardEventment(const gamepb::HomeEvent& homeEvent);
};
