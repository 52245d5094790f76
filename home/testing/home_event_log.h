#pragma once

// HomeEventLog: what the player's touches cause on the home view, one
// short line each, stamped with the frame ("f0012 down 1,1 building 31").
// It records
//   - the controller's touch calls as they reach the view's touch rules
//     (it stands between the controller and the rules it wraps): down, up,
//     drag-touch with its answer, drag, scale-touch, scale, click, the UI
//     touch and the edit panel's calls;
//   - the view's script hooks (long-press indicator, push-select, info and
//     menus panels, camera layer, construction, real building, rewards)
//     and the controller's select, cancel-select and focus events, each
//     passed on to what was installed before;
//   - on every Poll, what changed: the choice (chosen building, placing),
//     the building drag, the long press and the edit mode, the break flag,
//     the zoom layer, building cells and view positions, the store's
//     records, the camera once it rests, the home requests that reached
//     a watched loopback server, and the caller's watched values.
// Positions are rounded to hundredths, so two runs log alike.
//
// It stands in for the touch rules the view installed with a fresh set of
// the same rules, so it starts between touches.
//
// Ownership: it refers to the controller, the view and the engine, which
// must outlive it or its Detach; Detach (or the destructor) puts the
// view's own touch rules and the hooks back. Detach before the view goes.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine_object.h"

class HomeMapObject;
class HomeMapTouch;
class PlayerHomeMap;
namespace NetTesting {
class LoopbackGameServer;
}
namespace Platform::Engine {
class Runtime;
}

namespace HomeTesting {

class HomeEventLog {
 public:
  HomeEventLog(Platform::Engine::Runtime& engine, PlayerHomeMap& map, HomeMapObject& view);
  ~HomeEventLog();
  HomeEventLog(const HomeEventLog&) = delete;
  HomeEventLog& operator=(const HomeEventLog&) = delete;

  void Detach();
  // Notes what changed since the last look; once a frame, after the step.
  void Poll();
  // A line of the caller's own.
  void Note(const std::string& text);
  // A line "name value" whenever `probe` gives another value (none for
  // the first).
  void Watch(std::string name, std::function<std::string()> probe);
  // The home requests the client sends to `server` from now on.
  void WatchServer(const NetTesting::LoopbackGameServer& server);

  const std::vector<std::string>& Lines() const noexcept { return lines; }
  // The lines, each ended by a line break.
  std::string Text() const;

  // Waits, without stepping a frame, until every call to the game server
  // made since this log began has its reply queued, so that the next frame
  // hands it on: replies then land on the same frame run after run. False
  // after 5 s.
  bool AwaitReplies() const;

  // "1.25" for 1.2499; "0.00" for -0.001.
  static std::string Round(float value);

 private:
  class Touch;
  struct State {
    std::string choice, drag, press, breakFlag, layer;
    std::map<int64_t, std::string> cells, views, records;
    std::string camera;
  };

  State Look() const;
  void Diff();
  void InstallHooks();
  void RemoveHooks();
  void Line(const std::string& text);
  // A stamped line written once its text is known, and its text.
  size_t Placeholder();
  void Fill(size_t at, const std::string& text);

  Platform::Engine::Runtime& engine;
  PlayerHomeMap& map;
  Platform::Engine::Handle<HomeMapObject> view;
  int64_t startFrame = 0;
  std::vector<std::string> lines;
  std::shared_ptr<Touch> touch;
  std::shared_ptr<HomeMapTouch> rules;
  State last;
  // The camera at the last look and the last one told.
  std::string cameraPrev, cameraSeen;
  struct Watched {
    std::string name;
    std::function<std::string()> probe;
    std::string value;
  };
  std::vector<Watched> watches;
  const NetTesting::LoopbackGameServer* server = nullptr;
  size_t serverSeen = 0;
  // Calls to the game server still unanswered when the log began.
  size_t callsBefore = 0;
  bool attached = false;
  // What the hooks held before.
  struct Saved;
  std::unique_ptr<Saved> saved;
};

}  // namespace HomeTesting
