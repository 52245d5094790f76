#pragma once

// The road's steps, one a milestone, in order: what the player does while
// the step waits (`act`, once a frame) and when its milestone has come
// (`done`, once a frame before `act`: the text the milestone read back,
// or nothing yet). A step throws std::runtime_error when the road cannot
// go on (a control that is not where the player reaches for it).
//
// Threading: main thread, inside the frame.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Engine {
class Runtime;
}

namespace tolvane {

class PlayPlayer;
class PlayServers;

// What the steps reach: the client, the player and the servers of this
// process (null for those outside it).
struct PlayWorld {
  Platform::Engine::Runtime& runtime;
  PlayPlayer& player;
  PlayServers* servers;
  std::string battleDigest;  // the shown battle's, once it has ended
  // What the step waits for now, for the failure's line.
  std::string waiting;
  // What the servers saw so far (PlayServers::Seen), from those in this
  // process or over the directory host of those outside it.
  std::function<std::map<std::string, std::vector<std::string>>()> seen;
};

struct PlayStep {
  std::string name;
  std::function<void(PlayWorld&)> act;
  std::function<std::optional<std::string>(PlayWorld&)> done;
};

// Whether the map camera has stood still (place and height) for some
// frames: the player touches what a map shows once it has stopped
// moving. Asked once a frame.
class PlayCameraWatch {
 public:
  bool Still(int32_t frames);

 private:
  float mX = 0, mY = 0, mSize = 0;
  int32_t mStill = 0;
};

// Taps the control at UI `path` once it is on screen, saying `what` the
// step waits for meanwhile; true once tapped. Throws std::runtime_error
// when the tap does not reach it.
bool PlayTapWhenShown(PlayWorld& world, const std::string& path, const std::string& what);
// The text of the label at UI `path`; empty when there is none.
std::string PlayUiText(PlayWorld& world, const std::string& path);

// Every step of the road, in the milestones' order.
std::vector<PlayStep> PlayRoadSteps();
// The faults run's step after the building's move: the game server ends
// the connection while the player is home, and the step is over once the
// client has connected and entered again and shows the home. Needs the
// servers in this process.
// `holdFrames`: frames the player waits, once the home is back, before
// going on (a player slower than the reload's own entry of the stage).
PlayStep PlayHomeReloadedStep(int32_t holdFrames = 0);

// What is on screen: the forms on the UI root's layers, the map in front
// and whether a battle shows; a new value is a new screen.
std::string PlayScreenSignature(PlayWorld& world);

// The steps of each part of the road.
void AddPlayLoginSteps(std::vector<PlayStep>& steps);
void AddPlayHomeSteps(std::vector<PlayStep>& steps);
void AddPlayStageSteps(std::vector<PlayStep>& steps);
void AddPlayChatSteps(std::vector<PlayStep>& steps);
void AddPlayMailSteps(std::vector<PlayStep>& steps);
void AddPlayBattleSteps(std::vector<PlayStep>& steps);
// The battle part of the screen's signature: empty while no battle shows.
std::string PlayBattleScreen();

}  // namespace tolvane
