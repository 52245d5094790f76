/*
 * Loads a sprite, a JSON text and a prefab instance through one AssetLoader, on a runtime that the
 * command steps itself, then gives them back and reports the counts from either side of that.
 * ReadResVersion fixes the persistent folder and reads the bundle set; only then is the set handed
 * to ResourceManager, the manifest loaded and the mode switched to stream, and the loads come
 * after all of these. CountRes reads process-wide managers as well as this command's own loader
 * and component. A load that gives nothing is counted and the run goes on, while a folder that
 * cannot be used throws before any load starts.
 */
#include "app/cli/res_command.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/lang/exceptions.h"
#include "platform/assets/asset.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "resources/ab_res_version.h"
#include "resources/asset_bundle_data.h"
#include "resources/asset_bundle_manager.h"
#include "resources/asset_loader.h"
#include "resources/game_used_res_comp.h"
#include "resources/resource_config.h"
#include "resources/resource_data_manager.h"
#include "resources/resource_mainfest.h"
#include "resources/resource_manager.h"
#include "resources/resources_components.h"
#include "resources/version_update.h"
#include "tolvane_paths.h"

namespace tolvane {
namespace {

namespace Engine = Platform::Engine;

// A 32nd of a second is exact in binary floating point, so the 64 frames of a full wait add up to
// exactly 2 seconds of runtime time.
constexpr float kResFrame = 1.0f / 32;
constexpr int kResMaxFrames = 64;  // a load over frames that takes longer is reported as none
constexpr const char* kResSprite = "UIAtlas/CommonUI/btn_ok";
constexpr const char* kResText = "Config/Json/Constant";
constexpr const char* kResInstance = "Prefabs/Demo/Box";

// One snapshot of the counts, so that two can be set side by side. Json carries the held bundles'
// names as well, while Text gives numbers only.
struct ResCounts {
  int bundlesHeld = 0;    // bundle records with a reference
  int bundlesLoaded = 0;  // bundles in memory, held or waiting to be unloaded
  int assets = 0;         // asset records
  int atlases = 0;        // shared atlas records
  int loaderEntries = 0;  // the loader's cache
  std::vector<std::string> held;  // the held bundles' names, in the bundle set's order

  nlohmann::json Json() const {
    return {{"bundles", bundlesHeld}, {"bundles_loaded", bundlesLoaded}, {"assets", assets},
            {"atlases", atlases}, {"loader_entries", loaderEntries}, {"held", held}};
  }
  // Just the last count has its plural spelled out: 1 ends in "1 loader entry", 0 in "0 loader
  // entries".
  std::string Text() const {
    return fmt::format("{} bundle(s) held ({} loaded), {} asset(s), {} atlas(es), {} loader entr{}", bundlesHeld,
                       bundlesLoaded, assets, atlases, loaderEntries, loaderEntries == 1 ? "y" : "ies");
  }
};

// Walks the names in the bundle set and asks the manager about each one, so a bundle that the set
// does not list is not counted.
ResCounts CountRes(const ABResVersion& version, const GameUsedResComp& comp, const AssetLoader& loader) {
  ResCounts counts;
  const std::shared_ptr<AssetBundleManager> bundles = ResourceSingleton<AssetBundleManager>::Instance();
  for (const auto& entry : version.allFileInfos) {
    // A listed file without a record in the manager adds to neither bundle count.
    const std::shared_ptr<AssetBundleData> data = bundles->TEST_GetBundleData(entry.Key);
    if (data == nullptr) continue;
    if (data->RefCount() > 0) {
      ++counts.bundlesHeld;
      counts.held.push_back(entry.Key);
    }
    // Tested apart from the reference count, since either can be true alone: a bundle at 0
    // references that is still in memory counts as loaded but not as held.
    if (data->GetAssetBundle() != nullptr) ++counts.bundlesLoaded;
  }
  counts.assets = static_cast<int>(ResourceSingleton<ResourceDataManager>::Instance()->GetResourcePathList().size());
  counts.atlases = comp.AllUsedAtlasRes().Count();
  counts.loaderEntries = loader.LoadedObjCount();
  return counts;
}

// What the command changes in the process, put back however it ends.
class ResScope {
 public:
  // Only the mode is saved and restored. The persistent path and the bundle set given to
  // ResourceManager stay as the command left them.
  ResScope() : mType(ResourceManager::ResourceType) {}
  ~ResScope() { ResourceManager::ResourceType = mType; }
  ResScope(const ResScope&) = delete;
  ResScope& operator=(const ResScope&) = delete;

 private:
  ::ResourceType mType;
};

// The filesystem calls take an error_code, so a folder that cannot be examined ends in the same
// one-line runtime_error as a missing one, not in a filesystem_error.
std::shared_ptr<ABResVersion> ReadResVersion(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error))
    throw std::runtime_error("no persistent folder " + folder.string());
  if (!std::filesystem::is_regular_file(folder / VersionUpdate::ABVersionName, error))
    throw std::runtime_error("no " + std::string(VersionUpdate::ABVersionName) + " in " + folder.string());
  // Resolved so that the comparison below sees one spelling of the folder: "a/../b" and "b" come
  // out the same. If resolving fails, the folder is used as given, both here and in the
  // comparison.
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, error);
  // Has to come before VersionUpdate::Current(), which otherwise would fix its places without this
  // folder.
  Engine::Application::SetPersistentDataPath((error ? folder : canonical).string());
  // The places are fixed at their first use in a process.
  const std::filesystem::path bundles = VersionUpdate::Current().PersistentResourceDir;
  // Catches a second run with another folder. After a first run on /a, a run on /b still gets
  // /a/bundle here, whose parent /a is not /b, so it stops instead of reading the wrong bundles.
  if (bundles.parent_path() != (error ? folder : canonical))
    throw std::runtime_error("this process already reads its bundles from " + bundles.string());
  // Any failure while reading is thrown again as a runtime_error with its causes in the text, so
  // the caller has one type to handle.
  try {
    return ABResVersion::ReadFile(ResourceConfig::ABVersionPath());
  } catch (const std::exception& e) {
    throw std::runtime_error("the bundle set does not read: " + CommonLang::ErrorTextWithCauses(e));
  }
}

// Steps `runtime` until `done`, a bounded number of frames.
bool StepResUntil(Engine::Runtime& runtime, const std::function<bool()>& done) {
  // `done` is asked before each step, so a load that is already complete costs no frame. The call
  // after the loop lets a load that completes in the 64th step still count.
  for (int i = 0; i < kResMaxFrames && !done(); ++i) runtime.Step(kResFrame);
  return done();
}

}  // namespace

std::filesystem::path DefaultResFolder() {
  return std::filesystem::path(TOLVANE_TESTDATA) / "res" / "demo";
}

int RunResCommand(const ResCommandOptions& options, CommandOutput& out) {
  const std::filesystem::path folder = options.folder.empty() ? DefaultResFolder() : options.folder;
  // The first local with something to undo, so it is destroyed after the loader and the runtime:
  // both are torn down while the mode is still stream. It also covers the throws of
  // ReadResVersion.
  ResScope scope;
  const std::shared_ptr<ABResVersion> version = ReadResVersion(folder);
  Engine::LogCapture log;
  Engine::Runtime runtime;
  RegisterResourcesComponents(runtime.Registry());
  ResourceManager::SetABResVersion(version);
  ResourceMainfest::LoadMainfest();
  ResourceManager::ResourceType = ::ResourceType::Stream;
  // The component belongs to an object of `runtime`, so this reference is good only while the
  // runtime lives.
  GameUsedResComp& comp = *runtime.CreateObject("ResMain")->AddComponent<GameUsedResComp>().Get();

  AssetLoader loader("res");
  int missing = 0;
  nlohmann::json& json = out.Json();
  json["folder"] = folder.generic_string();
  json["bundle_files"] = version->allFileInfos.Count();
  out.Line(fmt::format("res: {} bundle file(s) in {}", version->allFileInfos.Count(), folder.generic_string()));

  // The sprite comes back from the call itself, so no frame is stepped for it, unlike the two
  // loads below.
  const std::shared_ptr<Platform::Assets::Sprite> sprite = loader.LoadSpritSync(kResSprite);
  // Nothing else has gone through this loader yet, so the first atlas it lists came with this
  // sprite. The test for empty is needed because front() on an empty container is undefined.
  const std::string atlas = loader.LoadedAtlas().empty() ? std::string() : loader.LoadedAtlas().front();
  json["sprite"] = {{"path", kResSprite}, {"name", sprite ? sprite->GetName() : ""}, {"atlas", atlas}};
  out.Line(sprite ? fmt::format("sprite: {} -> {} of atlas {}", kResSprite, sprite->GetName(), atlas)
                  : fmt::format("sprite: {} -> none", kResSprite));
  missing += sprite ? 0 : 1;

  // An optional tells an empty text that arrived from one that never came: the first counts as
  // loaded with 0 bytes, the second as missing.
  std::optional<std::string> text;
  loader.LoadJsonAsync(kResText, [&text](const std::string& body) { text = body; });
  const bool textCame = StepResUntil(runtime, [&text] { return text.has_value(); });
  json["text"] = {{"path", kResText}, {"bytes", textCame ? text->size() : 0}, {"text", textCame ? *text : ""}};
  out.Line(textCame ? fmt::format("text: {} -> {} byte(s): {}", kResText, text->size(), *text)
                    : fmt::format("text: {} -> none", kResText));
  missing += textCame ? 0 : 1;

  AssetLoader::GameObject instance;
  bool spawned = false;
  loader.LoadGameObjectASync(kResInstance, [&](AssetLoader::GameObject made) {
    instance = std::move(made);
    spawned = true;
  });
  // The callback sets the flag even when it is handed a null instance, so the instance is tested
  // too. Past this line `spawned` means there is an object whose name can be read.
  spawned = StepResUntil(runtime, [&spawned] { return spawned; }) && instance;
  json["instance"] = {{"path", kResInstance}, {"name", spawned ? instance->GetName() : ""}};
  out.Line(spawned ? fmt::format("instance: {} -> {}", kResInstance, instance->GetName())
                   : fmt::format("instance: {} -> none", kResInstance));
  missing += spawned ? 0 : 1;

  // Taken while whatever was loaded is still held; the later count is compared with this one.
  const ResCounts before = CountRes(*version, comp, loader);
  loader.DestroyGameObject(instance, DespawnType::Destroy);
  loader.Destroy();
  runtime.Step(kResFrame);  // the instance goes at the end of the frame
  const ResCounts after = CountRes(*version, comp, loader);
  json["before"] = before.Json();
  json["after"] = after.Json();
  out.Line("before Destroy: " + before.Text());
  out.Line("after Destroy:  " + after.Text());

  // Logged errors are reported but do not change the return value: a run whose three loads all
  // arrive returns 0 even with two errors in the log.
  int errors = 0;
  for (const Engine::LogEntry& entry : log.Entries()) {
    if (entry.type == Engine::LogType::Error || entry.type == Engine::LogType::Exception) ++errors;
  }
  json["errors"] = errors;
  json["missing"] = missing;
  if (errors > 0) out.Line(fmt::format("{} error entr{} in the engine log", errors, errors == 1 ? "y" : "ies"));
  // The 3 is written out, so a load added above needs this text changed along with its own
  // addition to `missing`.
  if (missing > 0) out.Fail(fmt::format("{} of the 3 loads gave nothing", missing));
  return missing;
}

}  // namespace tolvane
