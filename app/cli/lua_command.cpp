/*
 * Runs one script inside a temporary engine and records what happens as a single ordered list of
 * lines. RunLuaScript checks the options, then LuaRunScene sets up resources, Lua environment,
 * engine and forward watch, builds an object bound to the script and steps it. LuaForwardWatch and
 * the engine log both feed LuaRunRecorder, which stamps each line with a frame under one lock. The
 * recorder outlives the scene, so lines logged during teardown are kept too. RunLuaCommand prints
 * the finished result and returns its error count.
 */
#include "app/cli/lua_command.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "anim/anim_components.h"
#include "app/cli/lua_forward_watch.h"
#include "app/lua_types.h"
#include "base/files/confined_folder.h"
#include "config/lang_text.h"
#include "frame/frame_components.h"
#include "frame/lua_env_manager.h"
#include "frame/lua_script.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_description.h"
#include "platform/lua/lua_type_registry.h"
#include "resources/resource_ports.h"
#include "resources/resources_components.h"
#include "resources/ui_asset_loader_adapter.h"
#include "ui/ui_lua_types.h"
#include "ui/ui_ports.h"
#include "tolvane_paths.h"

namespace tolvane {
namespace {

namespace Engine = Platform::Engine;

// A power of two is exact in a float, so frame times add up without rounding: 5 frames make
// 0.15625 s.
constexpr float kLuaRunStep = 1.0f / 32;

// The resource layer serves the folder, and the Lua environment reads
// through it, while the run lasts.
class LuaRunResources {
 public:
  explicit LuaRunResources(const std::filesystem::path& folder) {
    Resource::InstallResourcePorts(folder);
    InstallUIAssetLoaderAdapter();
    InstallUiPorts();
  }
  ~LuaRunResources() { Resource::UninstallResourcePorts(); }
  LuaRunResources(const LuaRunResources&) = delete;
  LuaRunResources& operator=(const LuaRunResources&) = delete;
};

// Scripted components load into `manager` while it lasts.
class LuaRunManagerSlot {
 public:
  explicit LuaRunManagerSlot(LuaEnvManager& manager) { LuaScript::SetLuaEnvManager(&manager); }
  // Sets null instead of an earlier manager, so two slots must not overlap.
  ~LuaRunManagerSlot() { LuaScript::SetLuaEnvManager(nullptr); }
  LuaRunManagerSlot(const LuaRunManagerSlot&) = delete;
  LuaRunManagerSlot& operator=(const LuaRunManagerSlot&) = delete;
};

// The run's lines in the order they happen. Forwards come from the main
// thread; log entries may come from any, and take the frame the main
// thread last saw.
class LuaRunRecorder {
 public:
  // The token is the last member, so the lock and the result already exist when the first log
  // entry can arrive.
  LuaRunRecorder() : mToken(Engine::EngineLog::Subscribe([this](const Engine::LogEntry& e) { Log(e); })) {}
  ~LuaRunRecorder() { Engine::EngineLog::Unsubscribe(mToken); }
  LuaRunRecorder(const LuaRunRecorder&) = delete;
  LuaRunRecorder& operator=(const LuaRunRecorder&) = delete;

  // Takes the lock because a log entry from another thread may be reading the pointer in Frame.
  void SetRuntime(const Engine::Runtime* runtime) {
    const std::lock_guard<std::mutex> guard(mLock);
    mRuntime = runtime;
  }
  void Forward(const std::string& event, const std::vector<std::string>& args) {
    const std::lock_guard<std::mutex> guard(mLock);
    LuaRunLine line;
    line.frame = Frame();
    line.event = event;
    line.args = args;
    mResult.lines.push_back(std::move(line));
    ++mResult.forwards;
  }
  // Moves the result out, so it is meant to be called once, after the run.
  LuaRunResult Take() {
    const std::lock_guard<std::mutex> guard(mLock);
    return std::move(mResult);
  }

 private:
  void Log(const Engine::LogEntry& entry) {
    const std::lock_guard<std::mutex> guard(mLock);
    LuaRunLine line;
    line.frame = Frame();
    line.logType = Engine::LogTypeName(entry.type);
    line.text = entry.text;
    line.where = entry.stackTrace;
    if (entry.type == Engine::LogType::Error || entry.type == Engine::LogType::Assert ||
        entry.type == Engine::LogType::Exception) {
      // Keeps only the first error's text but counts them all. It reads `line`, so it has to come
      // before the move below.
      if (mResult.errors++ == 0)
        mResult.firstError = line.where.empty() ? line.text : line.where + ": " + line.text;
    }
    mResult.lines.push_back(std::move(line));
  }
  // The caller must hold mLock, which is not recursive. The number advances only when the main
  // thread records a line: if its last line was at frame 3, an entry from another thread during
  // frame 5 is stamped 3.
  int64_t Frame() {
    if (mRuntime != nullptr && mRuntime->IsMainThread()) mLastFrame = mRuntime->FrameCount();
    return mLastFrame;
  }

  std::mutex mLock;
  const Engine::Runtime* mRuntime = nullptr;
  int64_t mLastFrame = 0;
  LuaRunResult mResult;
  int64_t mToken;
};

// The module path with backslashes turned, as the environment turns them;
// refused when it would leave the folder.
std::string LuaRunModulePath(const std::string& script) {
  std::string path = script;
  // Done before the check, so that the check sees the same folders as the loader: "ui\main" is
  // judged as "ui/main".
  std::replace(path.begin(), path.end(), '\\', '/');
  try {
    CommonLang::CheckConfinedName(path, CommonLang::NameForm::Path, "script path", "the resource folder");
  } catch (const CommonLang::PathRefusedException& e) {
    throw std::invalid_argument(e.Message());
  }
  return path;
}

void LuaRunScene(const LuaRunOptions& options, const std::filesystem::path& folder, const std::string& path,
                 LuaRunRecorder& recorder) {
  // The locals here depend on their order, since they are destroyed in reverse: the watch lets go
  // of its hook while the Lua state is open, the engine goes before the manager its scripts run
  // in, and the resources go last.
  LuaRunResources resources(folder);
  LuaEnvManager manager;  // its loader is the resource layer's
  // Looked up first, so a missing script is reported by name before an engine is built.
  if (!manager.HasLuaRequireFile(path))
    throw std::runtime_error(fmt::format("no script '{}' in {}", options.script, (folder / "LuaScripts").string()));
  {
    Platform::Lua::LuaTypeRegistry types;
    RegisterClientLuaTypes(types);
    types.RegisterAll(manager.LuaEnv().State());
  }
  const LuaRunManagerSlot slot(manager);
  Engine::Runtime runtime;
  recorder.SetRuntime(&runtime);
  // Declared after the runtime, so it runs first on every way out, exceptions included. Entries
  // logged while the engine shuts down then take the last known frame and do not touch a dying
  // runtime.
  struct RuntimeGone {
    LuaRunRecorder& recorder;
    ~RuntimeGone() { recorder.SetRuntime(nullptr); }
  } runtimeGone{recorder};
  RegisterFrameComponents(runtime.Registry());
  RegisterResourcesComponents(runtime.Registry());
  LangText::RegisterType(runtime.Registry());  // a UI item's base
  RegisterAnimComponents(runtime.Registry());
  RegisterUiComponents(runtime.Registry());

  // The environment names a component's chunk after its type and path.
  const std::string chunk = "@" + runtime.Registry().Find("LuaScript")->FullName() + ":" + path + ".lua";
  // Has to be set before the object is built: the watch learns the script's event functions when
  // this chunk returns, and Awake may follow at once.
  const LuaForwardWatch watch(manager.LuaEnv().State().Core(), chunk,
                              [&recorder](const std::string& event, const std::vector<std::string>& args) {
                                recorder.Forward(event, args);
                              });
  Engine::ObjectDescription object;
  object.name = "LuaRun";
  Engine::ComponentDescription component;
  component.type = "LuaScript";
  component.params = {{"LuaScriptPath", path}};
  object.components.push_back(std::move(component));
  Engine::Handle<Engine::SceneObject> built;
  try {
    built = Engine::BuildObject(runtime, object);
  } catch (const Engine::SceneDescriptionException& e) {
    throw std::runtime_error(options.script + ": " + e.What());
  }
  for (int32_t frame = 0; frame < options.frames; ++frame) runtime.Step(kLuaRunStep);
  // The extra step lets the destroy take effect while the watch still listens, so `frames` = 5
  // means six steps in all.
  runtime.Destroy(built.Get());
  runtime.Step(kLuaRunStep);
}

}  // namespace

std::filesystem::path DefaultLuaResourceFolder() {
  return std::filesystem::path(TOLVANE_TESTDATA) / "app" / "res";
}

LuaRunResult RunLuaScript(const LuaRunOptions& options) {
  if (options.frames < 1 || options.frames > kMaxLuaRunFrames)
    throw std::invalid_argument(fmt::format("--frames must be between 1 and {}", kMaxLuaRunFrames));
  const std::string path = LuaRunModulePath(options.script);
  const std::filesystem::path folder = options.resources.empty() ? DefaultLuaResourceFolder() : options.resources;
  // With an error code the test gives false instead of throwing, so an unreadable path ends in the
  // message below.
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec))
    throw std::runtime_error("no resource folder " + folder.string());
  LuaRunRecorder recorder;
  LuaRunScene(options, folder, path, recorder);
  return recorder.Take();
}

int32_t RunLuaCommand(const LuaRunOptions& options, CommandOutput& out) {
  const LuaRunResult r = RunLuaScript(options);
  nlohmann::json lines = nlohmann::json::array();
  for (const LuaRunLine& line : r.lines) {
    nlohmann::json entry = {{"frame", line.frame}};
    std::string text;
    // A set event marks a forward; an empty one marks a log entry, which uses the other fields.
    if (!line.event.empty()) {
      entry["event"] = line.event;
      if (!line.args.empty()) entry["args"] = line.args;
      text = "event " + line.event;
      for (const std::string& arg : line.args) text += " " + arg;
    } else {
      entry["log"] = line.logType;
      entry["text"] = line.text;
      if (!line.where.empty()) entry["where"] = line.where;
      text = line.logType + ": " + line.text + (line.where.empty() ? "" : " [" + line.where + "]");
    }
    lines.push_back(std::move(entry));
    out.Line(fmt::format("f{:03} {}", line.frame, text));
  }
  nlohmann::json& json = out.Json();
  json["script"] = options.script;
  // The number asked for, without the extra destroy frame.
  json["frames"] = options.frames;
  json["lines"] = std::move(lines);
  json["forwards"] = r.forwards;
  json["errors"] = r.errors;
  out.Line(fmt::format("{}: {} frames, {} forwards, {} errors", options.script, options.frames, r.forwards,
                       r.errors));
  if (r.errors != 0) out.Fail(options.script + ": " + r.firstError);
  return r.errors;
}

}  // namespace tolvane
