#pragma once

// The game's handling of the actions that reach a battle zone, shared by
// both battle scenes: automatic play on or off for one side, full MP for
// one side, and a player's big-skill launch. Any other action is ignored.
//
// Threading: runs on the thread that steps the scene.

namespace CommonAI::Zone {
class Action;
}

namespace HalvoCommon {

class HalvoBaseScene;

class HalvoBattleActions {
 public:
  // Returns whether the action was one of the game's three.
  static bool Handle(HalvoBaseScene& scene, CommonAI::Zone::Action& action);
};

}  // namespace HalvoCommon
