#include "app/play/play_road.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "account/data_main.h"
#include "account/game_account.h"
#include "account/server_data.h"
#include "app/cli/engine_log_printer.h"
#include "app/cli/line_digest.h"
#include "app/play/play_battle_layouts.h"
#include "app/play/play_bundles.h"
#include "app/play/play_folder.h"
#include "app/play/play_player.h"
#include "app/play/play_road_steps.h"
#include "app/play/play_snapshots.h"
#include "app/start/client_start.h"
#include "app/start/login_road.h"
#include "game_utils/fun.h"
#include "game_utils/time_helper.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/screen.h"
#include "platform/engine/wall_clock.h"
#include "platform/web/web_request.h"

namespace tolvane {

namespace Engine = Platform::Engine;

namespace {

constexpr float kPlayFrame = 1.0f / 32;
// The start's fake wall clock begins at 2026-01-01 00:00:00 UTC; the road
// moves it on by the frame time.
constexpr int64_t kPlayWallStartMs = 1767225600000;
// Frames the road may take as a whole.
constexpr int64_t kPlayMaxFrames = 12000;
// The servers and the socket answer on their own threads; each frame
// lets them run a moment.
constexpr auto kPlayFramePause = std::chrono::microseconds(200);
// The notice level the client ships with. The start shows its notices
// below it; the road plays on at it, as a player's device does, so the
// game's developer traces (level 2, framed "ERR:") stay out of its log.
constexpr int32_t kPlayNoticeLevel = 4;
// How long a late player waits after the reload: past the reload's own
// entry of the stage behind the home.
constexpr int32_t kPlayLateFrames = 300;

int32_t PlayThreadCount() {
  int32_t n = 0;
  std::error_code ec;
  for (auto it = std::filesystem::directory_iterator("/proc/self/task", ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
    ++n;
  return n;
}

// The engine log as the road hears it: every error-level line (the
// client's levelled "ERR:" lines among them), and every line stamped with
// the frame and the step.
class PlayLog {
 public:
  PlayLog() {
    mToken = Engine::EngineLog::Subscribe([this](const Engine::LogEntry& entry) { Hear(entry); });
  }
  ~PlayLog() { Engine::EngineLog::Unsubscribe(mToken); }
  PlayLog(const PlayLog&) = delete;
  PlayLog& operator=(const PlayLog&) = delete;

  void SetWhere(int64_t frame, std::string step) {
    const std::lock_guard guard(mLock);
    mFrame = frame;
    mStep = std::move(step);
  }
  // Error lines holding `fragment` are the fault's own, foreseen: kept
  // apart, they fail nothing.
  void Foresee(std::string fragment) {
    const std::lock_guard guard(mLock);
    mForeseen.push_back(std::move(fragment));
  }
  std::vector<std::string> TakeForeseenErrors() {
    const std::lock_guard guard(mLock);
    return std::exchange(mForeseenErrors, {});
  }
  std::vector<std::string> TakeErrors() {
    const std::lock_guard guard(mLock);
    return std::exchange(mErrors, {});
  }
  std::vector<std::string> TakeLines() {
    const std::lock_guard guard(mLock);
    return std::exchange(mLines, {});
  }

 private:
  void Hear(const Engine::LogEntry& entry) {
    const std::lock_guard guard(mLock);
    if (IsErrorLevelEntry(entry)) {
      const bool foreseen = std::any_of(mForeseen.begin(), mForeseen.end(), [&entry](const std::string& fragment) {
        return entry.text.find(fragment) != std::string::npos;
      });
      (foreseen ? mForeseenErrors : mErrors)
          .push_back(fmt::format("{}: {}: {}", mStep, Engine::LogTypeName(entry.type), entry.text));
    }
    mLines.push_back(fmt::format("f{:05} {}: {}", mFrame, Engine::LogTypeName(entry.type), entry.text));
    if (mTrace) std::fprintf(stderr, "%s\n", mLines.back().c_str());
  }

  std::mutex mLock;
  // TOLVANE_PLAY_TRACE=1 copies every line to standard error as it comes.
  const bool mTrace = std::getenv("TOLVANE_PLAY_TRACE") != nullptr;
  int64_t mToken = 0;
  int64_t mFrame = 0;
  std::string mStep = "start";
  std::vector<std::string> mErrors;
  std::vector<std::string> mForeseen;
  std::vector<std::string> mForeseenErrors;
  std::vector<std::string> mLines;
};

// A failure of the road, naming the step.
struct PlayFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What the servers saw, read from those in this process or from the
// directory host of those outside it.
class PlaySeen {
 public:
  PlaySeen(const PlayServers* servers, std::string host, int32_t port)
      : mServers(servers), mHost(std::move(host)), mPort(port) {}

  // Everything the servers saw so far.
  std::map<std::string, std::vector<std::string>> All() const {
    return mServers != nullptr ? mServers->Seen() : Remote();
  }

  // The requests since the last call, "<server> <request>", servers in
  // name order.
  std::vector<std::string> Since() {
    const std::map<std::string, std::vector<std::string>> now = All();
    std::vector<std::string> fresh;
    for (const auto& [server, requests] : now) {
      size_t& seen = mCounts[server];
      for (size_t i = seen; i < requests.size(); ++i) fresh.push_back(server + " " + requests[i]);
      seen = requests.size();
    }
    return fresh;
  }

 private:
  std::map<std::string, std::vector<std::string>> Remote() const {
    const std::string url = fmt::format("http://{}:{}/play/seen", mHost, mPort);
    const auto request = Platform::Web::WebRequest::Get(url, 5.0f);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!request->Poll()) {
      if (std::chrono::steady_clock::now() > until) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::map<std::string, std::vector<std::string>> seen;
    if (request->GetResult() != Platform::Web::WebRequest::Result::Success) return seen;
    const nlohmann::json doc = nlohmann::json::parse(request->Downloaded(), nullptr, false);
    if (!doc.is_object()) return seen;
    for (const auto& [server, list] : doc.items())
      if (list.is_array())
        for (const auto& item : list)
          if (item.is_string()) seen[server].push_back(item.get<std::string>());
    return seen;
  }

  const PlayServers* mServers;
  std::string mHost;
  int32_t mPort;
  std::map<std::string, size_t> mCounts;
};

// One run: the steps in turn, watched at the end of every frame.
class PlayRun {
 public:
  PlayRun(PlayResult& result, const PlayOptions& options, PlaySeen& seen, PlayServers* servers,
          std::filesystem::path res)
      : mResult(result), mOptions(options), mSeen(seen), mServers(servers), mRes(std::move(res)),
        mSteps(PlayRoadSteps()) {
    // The run that loses its connection in the home: the reload brings
    // the player back to the home, and the road goes on from there.
    if (options.faults.dropInHome) {
      mSteps.insert(Find("building_moved") + 1, PlayHomeReloadedStep(options.faults.lateAfterDrop ? kPlayLateFrames : 0));
    }
    // The client says why it refuses the damaged download.
    if (options.faults.corruptBundle) mLog.Foresee(fmt::format("bundle file '{}' does not match", kPlayUpdateBundle));
  }

  // One frame's watch; a failure stops the client, and the road ends with it.
  void Frame(Engine::Runtime& runtime) {
    if (!mFailure.empty()) return;
    try {
      Watch(runtime);
    } catch (const std::exception& e) {
      mFailure = e.what();
      runtime.Quit();
    }
  }

  // The watch once more after the client has stopped: the quit comes at
  // the end of the frame it was asked in, past that frame's watch.
  void Stopped(Engine::Runtime& runtime) {
    if (!Done() && !runtime.IsPlaying()) Frame(runtime);
  }

  bool Done() const { return mNext >= mSteps.size(); }
  const std::string& Failure() const noexcept { return mFailure; }
  std::string StepName() const { return mNext < mSteps.size() ? mSteps[mNext].name : std::string("quit"); }
  PlayWorld* World() { return mWorld ? &*mWorld : nullptr; }

 private:
  void Watch(Engine::Runtime& runtime) {
    if (!mPlayer) {
      // Before the battle module's load builds its first views.
      mLayouts.emplace(mRes);
      mPlayer.emplace(runtime);
      mWorld.emplace(PlayWorld{runtime, *mPlayer, mServers, {}, {}, [this] { return mSeen.All(); }});
    }
    Engine::WallClock::SetFixed(kPlayWallStartMs + runtime.FrameCount() * 1000 / 32);
    mPlayer->Tick();
    for (std::string& action : mPlayer->TakeActions())
      mResult.actions.push_back(fmt::format("f{:05} {}", runtime.FrameCount(), std::move(action)));
    for (std::string& line : mLog.TakeLines()) mResult.script.push_back(std::move(line));
    for (std::string& line : mLog.TakeForeseenErrors()) mResult.faultErrors.push_back(std::move(line));
    if (std::vector<std::string> errors = mLog.TakeErrors(); !errors.empty()) {
      for (std::string& error : errors) mResult.errors.push_back(std::move(error));
      throw PlayFailure(fmt::format("{}: an error-level log line: {}", StepName(), mResult.errors.front()));
    }
    while (mNext < mSteps.size()) {
      PlayStep& step = mSteps[mNext];
      std::optional<std::string> reached;
      try {
        reached = step.done(*mWorld);
        if (!reached) step.act(*mWorld);
      } catch (const PlayFailure&) {
        throw;
      } catch (const std::exception& e) {
        throw PlayFailure(fmt::format("{}: {}", step.name, e.what()));
      }
      if (!reached) break;
      mWorld->waiting.clear();
      Reach(runtime, step.name, std::move(*reached));
    }
    if (runtime.IsPlaying()) Look(runtime);
    mLog.SetWhere(runtime.FrameCount(), StepName());
    if (runtime.FrameCount() > kPlayMaxFrames)
      throw PlayFailure(fmt::format("{}: did not come within {} frames{}", StepName(), kPlayMaxFrames,
                                    mWorld->waiting.empty() ? std::string() : " (waiting for " + mWorld->waiting + ")"));
  }

  std::vector<PlayStep>::iterator Find(const std::string& name) {
    auto at = std::find_if(mSteps.begin(), mSteps.end(), [&](const PlayStep& s) { return s.name == name; });
    if (at == mSteps.end()) throw std::logic_error("no road step " + name);
    return at;
  }

  void Reach(Engine::Runtime& runtime, const std::string& name, std::string detail) {
    PlayMilestone milestone;
    milestone.name = name;
    milestone.frame = runtime.FrameCount();
    milestone.serverMs = TimeHelper::ServerTime();
    milestone.requests = mSeen.Since();
    milestone.detail = std::move(detail);
    milestone.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - mBegan).count();
    mResult.milestones.push_back(std::move(milestone));
    // What the milestone reads back is on screen now, though the screen's
    // forms may have come frames before (the login panel's texts fill in
    // after it opens).
    if (!mOptions.png.empty() && mShotFrame != runtime.FrameCount()) Shoot(runtime, name);
    if (std::getenv("TOLVANE_PLAY_TRACE") != nullptr)
      std::fprintf(stderr, "== f%05lld %s: %s\n", static_cast<long long>(runtime.FrameCount()), name.c_str(),
                   mResult.milestones.back().detail.c_str());
    ++mNext;
  }

  // A snapshot of each new screen, named by the milestone it leads to.
  void Look(Engine::Runtime& runtime) {
    if (mOptions.png.empty() || !mWorld) return;
    if (PlayScreenSignature(*mWorld) == mScreen) return;
    Shoot(runtime, StepName());
  }

  void Shoot(Engine::Runtime& runtime, const std::string& name) {
    mScreen = PlayScreenSignature(*mWorld);
    mShotFrame = runtime.FrameCount();
    const std::filesystem::path file = WritePlaySnapshot(runtime, mOptions.png, ++mShots, name);
    mResult.snapshots.push_back(file.string());
  }

  PlayResult& mResult;
  const PlayOptions& mOptions;
  PlaySeen& mSeen;
  PlayServers* mServers;
  std::filesystem::path mRes;
  std::optional<PlayBattleLayouts> mLayouts;
  std::vector<PlayStep> mSteps;
  size_t mNext = 0;
  std::optional<PlayPlayer> mPlayer;
  std::optional<PlayWorld> mWorld;
  PlayLog mLog;
  std::string mScreen;
  int32_t mShots = 0;
  int64_t mShotFrame = -1;
  std::string mFailure;
  std::chrono::steady_clock::time_point mBegan = std::chrono::steady_clock::now();
};

// The requests go in sorted: the client asks some servers at once (a
// directory's HTTP files beside its socket), so which milestone a request
// falls under and the order of two at once move from run to run; the set
// of them does not.
std::string PlayDigest(const PlayResult& result) {
  uint64_t digest = kLineDigestStart;
  std::vector<std::string> requests;
  for (const PlayMilestone& m : result.milestones) {
    AddLineToDigest(digest, m.name);
    AddLineToDigest(digest, "  = " + m.detail);
    requests.insert(requests.end(), m.requests.begin(), m.requests.end());
  }
  std::sort(requests.begin(), requests.end());
  for (const std::string& request : requests) AddLineToDigest(digest, "  " + request);
  AddLineToDigest(digest, "battle " + result.battleDigest);
  return DigestText(digest);
}

}  // namespace

const std::vector<std::string>& PlayMilestoneNames() {
  static const std::vector<std::string> names = {
      "consent",       "updated",        "configs_loaded",   "login_panel",   "logged_in",     "entered_game",
      "home_entered",  "production_collected", "building_moved", "stage_entered", "stage_walked",
      "battle_shown",  "battle_result",  "battle_verified",  "home_again",    "chat_sent",     "chat_received",
      "private_received", "mail_read",   "mail_collected",   "quit"};
  return names;
}

std::vector<std::string> PlayRoadMilestones() {
  std::vector<std::string> names;
  for (const PlayStep& step : PlayRoadSteps()) names.push_back(step.name);
  return names;
}

PlayResult RunPlay(const PlayOptions& options) {
  PlayResult result;
  result.threadsBefore = PlayThreadCount();
  const auto began = std::chrono::steady_clock::now();
  std::string host = "127.0.0.1";
  int32_t port = 0;
  if (!options.server.empty()) ParsePlayServerAddress(options.server, host, port);
  {
    std::unique_ptr<PlayServers> servers;
    if (options.server.empty()) {
      PlayServerOptions serverOptions;
      serverOptions.faults = options.faults;
      servers = std::make_unique<PlayServers>(serverOptions);
      port = servers->DirectoryPort();
    }
    PlaySeen seen(servers.get(), host, port);
    const PlayFolder folder(host, port);
    PlayRun run(result, options, seen, servers.get(), folder.Res());
    // Each road logs in afresh: no token, and no directory address, of a
    // road before it in this process.
    GameAccount::ResetForTests();
    DataCenter::ServerData::Destroy();
    // The chat store and the device's files of this road live in its folder.
    const std::string persistent = Engine::Application::PersistentDataPath();
    Engine::Application::SetPersistentDataPath(folder.Data().string());
    // Nor the stage's data of a road before: its push handlers stood on
    // that client's connection, and this road's pushes would pass it by.
    DataMain::PlayerPersonalStageData = nullptr;
    StartOptions start;
    start.resources = folder.Res();
    // The road boots on its package's bundles, packed from its folder, and
    // updates them from the resource server the directory host serves.
    WritePlayBundleFiles(PackPlayPackageSet(folder.Res()), folder.Package());
    start.bundles = true;
    start.package = folder.Package();
    start.resUrl = fmt::format("http://{}:{}{}", host, port, kPlayResourcePath);
    start.frame = [&run](Engine::Runtime& runtime) { run.Frame(runtime); };
    start.play = [&run, &result](Engine::Runtime& runtime) {
      Fun::NoticeLv = kPlayNoticeLevel;
      while (!run.Done() && runtime.IsPlaying()) {
        runtime.Step(kPlayFrame);
        std::this_thread::sleep_for(kPlayFramePause);
      }
      run.Stopped(runtime);
      result.frames = runtime.FrameCount();
    };
    try {
      RunStart(start);
    } catch (const std::exception& e) {
      if (run.Failure().empty()) result.failed = fmt::format("{}: {}", run.StepName(), e.what());
    }
    Engine::Application::SetPersistentDataPath(persistent);
    if (const PlayWorld* world = run.World()) result.battleDigest = world->battleDigest;
    if (!run.Failure().empty())
      result.failed = run.Failure();
    else if (result.failed.empty() && !run.Done())
      result.failed = fmt::format("{}: the client ended first", run.StepName());
    if (servers != nullptr) {
      result.connections = servers->Connections();
      result.closedConnections = servers->ClosedConnections();
    }
  }
  result.threadsAfter = PlayThreadCount();
  result.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
  result.digest = PlayDigest(result);
  return result;
}

nlohmann::json PlayResult::Json() const {
  nlohmann::json out;
  nlohmann::json names = nlohmann::json::array();
  nlohmann::json timeline = nlohmann::json::array();
  for (const PlayMilestone& m : milestones) {
    names.push_back(m.name);
    timeline.push_back({{"milestone", m.name},
                        {"frame", m.frame},
                        {"server_ms", m.serverMs},
                        {"requests", m.requests},
                        {"detail", m.detail},
                        {"wall_ms", m.wallMs}});
  }
  out["milestones"] = std::move(names);
  out["timeline"] = std::move(timeline);
  out["errors"] = errors.size();
  out["error_lines"] = errors;
  out["digest"] = digest;
  out["battle_digest"] = battleDigest;
  out["frames"] = frames;
  out["wall_ms"] = wallMs;
  out["snapshots"] = snapshots;
  out["quit"] = {{"connections", connections},
                 {"closed_connections", closedConnections},
                 {"threads_before", threadsBefore},
                 {"threads_after", threadsAfter}};
  if (!failed.empty()) out["failed"] = failed;
  return out;
}

}  // namespace tolvane
