#pragma once

// What the chat and mail commands share on their way in: entering the game
// through the login road (app/start/login_road.h) at a loopback game
// server and logging into chat over that connection, and the player's
// data as the game holds it once entered.
//
// Threading: main thread only.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Platform::Engine {
class Runtime;
}
class UIManager;

namespace NetTesting {
class LoopbackGameServer;
}

namespace tolvane {

class ChatScenarioServer;
class LoginRoad;
struct LoginRoadOptions;

// A fresh folder under the temporary folder for one run (its store,
// preferences and served templates), removed with everything in it.
class RunFolder {
 public:
  explicit RunFolder(const std::string& prefix);
  ~RunFolder();
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;
  const std::filesystem::path& Path() const { return mPath; }

 private:
  std::filesystem::path mPath;
};

// The form manager's layers and prefab cache (testdata/chat/ui/
// ChatUiScene.json), the scene the chat and mail screens open in.
std::string ChatScreensSceneText();

// Serves the chat screens' object template `name`, composed from
// testdata/chat/ui, as the local asset `<res>/<assetFolder>/<name>.asset`.
void ServeChatScreenTemplate(const std::filesystem::path& res, const std::string& assetFolder,
                             const std::string& name);

// The form manager over the chat screens' scene on `runtime`: the UI and
// chat screen components registered, one form row (`formKey` at
// `formPath`, no animation), the chat screens' templates `names` served as
// "<res>/<assetFolder>/<name>" local assets, on a 1080 x 1920 screen.
// What it sets process-wide is put back when it goes; make it after the
// runtime, so it goes first.
class ChatScreensScope {
 public:
  ChatScreensScope(Platform::Engine::Runtime& runtime, const std::filesystem::path& res, std::string formKey,
                   std::string formPath, const std::string& assetFolder, const std::vector<std::string>& names);
  ~ChatScreensScope();
  ChatScreensScope(const ChatScreensScope&) = delete;
  ChatScreensScope& operator=(const ChatScreensScope&) = delete;
  UIManager* Manager() const noexcept { return mManager; }

 private:
  UIManager* mManager = nullptr;
};

// Steps `runtime` in frames of 1/32 s until `done` holds; false when it
// does not within `bound`.
bool StepRuntimeUntil(Platform::Engine::Runtime& runtime, const std::function<bool()>& done,
                      std::chrono::milliseconds bound = std::chrono::seconds(10));

// The login road's options for a chat or mail run at `game`, a game
// server of this process playing a chat scenario: the account's player on
// server 2 is `player`, the directory list names no refused server.
LoginRoadOptions ChatRoadOptions(NetTesting::LoopbackGameServer& game, int64_t player);

// Enters the game through `road` and logs into chat with an empty profile
// under the application key `appKey`. Returns the step that failed ("the
// game entry", "the chat login"), empty on success.
std::string EnterGameAndChat(Platform::Engine::Runtime& runtime, LoginRoad& road, const std::string& appKey);

// The scenario player's profile, the chat address host:port, the
// chat config rows and the scenario's language texts, as the game holds
// them once entered. Ids without a text read as "#<id>" when
// `idsForMissingTexts`, else as no text.
void ReadyChatClientData(const ChatScenarioServer& scenario, const std::string& host, int32_t port,
                         bool idsForMissingTexts);

}  // namespace tolvane
