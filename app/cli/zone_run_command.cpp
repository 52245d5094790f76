#include "app/cli/zone_run_command.h"

#include <fmt/format.h>

#include <exception>
#include <stdexcept>
#include <thread>

#include "app/cli/data_folder.h"
#include "app/cli/zone_run_units.h"
#include "base/binding/type_of.h"
#include "zone/data/template_manager.h"
#include "zone/editor/editor_scene.h"
#include "zone/editor/editor_templates.h"
#include "zone/editor/scene_data.h"
#include "zone/instance/instance_zone_listener.h"
#include "zone/messages/message_bases.h"
#include "zone/messages/unit_events.h"
#include "zone/messages/zone_events.h"

namespace tolvane {
namespace {

using namespace CommonAI::Zone;
using CommonAI::Zone::ZoneEditor::EditorTemplates;
using CommonAI::Zone::ZoneEditor::SceneData;
using CommonLang::Ref;

constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

void Fnv(uint64_t& h, std::string_view text) {
  for (const char c : text) {
    h ^= static_cast<uint8_t>(c);
    h *= kFnvPrime;
  }
}

// One readable line per event: the tick it was delivered in, the class and
// what the run's reader cares about. Only simulation values go in (no
// serial numbers, which depend on what else the process has loaded).
std::string Describe(uint64_t tick, const Event& e) {
  std::string line = fmt::format("{:5} {}", tick, CommonLang::TypeOf(e).Name());
  if (const auto* oe = dynamic_cast<const ObjectEvent*>(&e)) line += fmt::format(" obj={}", oe->object_id);
  if (const auto* pos = dynamic_cast<const SyncPosEvent*>(&e)) {
    line += fmt::format(" t={}", pos->pass_time_ms);
    if (pos->units_pos != nullptr)
      for (int32_t i = 0; i < pos->units_pos->Length(); ++i) {
        const auto& p = (*pos->units_pos)[i];
        line += fmt::format(" [{} {} {} {}]", p.m_ID, p.m_X, p.m_Y, p.m_Direction);
      }
  } else if (const auto* hit = dynamic_cast<const UnitHitEvent*>(&e)) {
    line += fmt::format(" from={} hp={}{}", hit->senderId, hit->hp, hit->isDead() ? " dead" : "");
  } else if (const auto* spell = dynamic_cast<const AddSpellEvent*>(&e)) {
    line += fmt::format(" id={} from={} target={} at=({} {})", spell->spell_id, spell->launcher_unit_id,
                        spell->target_obj_id, spell->x, spell->y);
  } else if (const auto* removed = dynamic_cast<const RemoveObjectEvent*>(&e)) {
    line += fmt::format(" obj={}", removed->object_id);
  } else if (const auto* add = dynamic_cast<const AddUnitEvent*>(&e)) {
    if (add->Sync != nullptr)
      line += fmt::format(" unit={}{} force={} at=({} {})", add->Sync->Name.str(),
                          add->Sync->Alias.IsNullOrEmpty() ? "" : " alias=" + add->Sync->Alias.str(), add->Sync->Force,
                          add->Sync->x, add->Sync->y);
  }
  return line;
}

class RecordingListener : public Instance::InstanceZoneListener {
 public:
  void onEventHandler(const Ref<Event>& e) override {
    if (e == nullptr) return;
    std::string line = Describe(mZone != nullptr ? mZone->Tick() : 0, *e);
    Fnv(digest, line);
    Fnv(digest, "\n");
    lines.push_back(std::move(line));
  }
  void Watch(Instance::InstanceZone* zone) { mZone = zone; }

  std::vector<std::string> lines;
  uint64_t digest = kFnvOffset;

 private:
  Instance::InstanceZone* mZone = nullptr;
};

// Switches the loader to the XML forms for one load.
class XmlFormScope {
 public:
  XmlFormScope() : mSaved(EditorTemplates::DEFAULT_LOAD_FROM_BIN) { EditorTemplates::DEFAULT_LOAD_FROM_BIN = false; }
  ~XmlFormScope() { EditorTemplates::DEFAULT_LOAD_FROM_BIN = mSaved; }
  XmlFormScope(const XmlFormScope&) = delete;
  XmlFormScope& operator=(const XmlFormScope&) = delete;

 private:
  bool mSaved;
};

}  // namespace

std::string DigestText(uint64_t digest) { return fmt::format("{:016x}", digest); }

ZoneRunResult RunZoneScene(const std::filesystem::path& root, const ZoneRunOptions& options) {
  if (options.frames < 0) throw std::invalid_argument("--frames must not be negative");
  if (options.intervalMS < 1) throw std::invalid_argument("--interval must be at least 1 ms");
  if (options.castIntervalMS < 1) throw std::invalid_argument("--cast-interval must be at least 1 ms");

  Ref<SceneData> data;
  EditorTemplates loader(Str(root.string()), &TemplateManager::MessageCodec());
  {
    XmlFormScope form;
    const auto& summary = loader.LoadAllTemplates();
    if (!summary.Failures.empty())
      throw std::runtime_error(fmt::format("{}: {}", summary.Failures[0].path.str(), summary.Failures[0].message.str()));
    data = loader.LoadScene(options.scene, false, false, true);
  }
  if (data == nullptr) throw std::runtime_error(fmt::format("scene {} not found in {}", options.scene, root.string()));

  RecordingListener listener;
  ZoneRunResult result;
  {
    CasterSettings settings;
    settings.castIntervalMS = options.castIntervalMS;
    const auto scene = MakeRunScene(loader.Templates(), &listener, data, options.seed, settings);
    listener.Watch(scene.get());
    result.units = PlaceSceneObjects(*scene);
    for (int32_t f = 0; f < options.frames; ++f) scene->Update(options.intervalMS);
    result.spellsLaunched = scene->Casts();
    result.unitsAlive = AliveUnitCount(*scene);
    scene->Dispose();
  }
  result.events = std::move(listener.lines);
  result.digest = listener.digest;
  return result;
}

ZoneRunResult RunZoneSceneOnWorker(const std::filesystem::path& root, const ZoneRunOptions& options) {
  ZoneRunResult result;
  std::exception_ptr failure;
  std::thread worker([&] {
    try {
      result = RunZoneScene(root, options);
    } catch (...) {
      failure = std::current_exception();
    }
  });
  worker.join();
  if (failure) std::rethrow_exception(failure);
  return result;
}

int RunZoneRunCommand(const std::filesystem::path& dataFolder, const ZoneRunOptions& options, CommandOutput& out) {
  const std::string rootName = options.root.empty() ? "editor_min" : options.root;
  const auto root = ResolveDataDir(dataFolder, rootName);
  const ZoneRunResult result = options.thread ? RunZoneSceneOnWorker(root, options) : RunZoneScene(root, options);

  auto& json = out.Json();
  json["root"] = rootName;
  json["scene"] = options.scene;
  json["frames"] = options.frames;
  json["seed"] = options.seed;
  json["thread"] = options.thread ? "worker" : "main";
  json["units"] = result.units;
  json["spells_launched"] = result.spellsLaunched;
  json["units_alive"] = result.unitsAlive;
  json["events"] = result.events;
  json["event_count"] = result.events.size();
  json["digest"] = DigestText(result.digest);
  for (const auto& line : result.events) out.Line(line);
  out.Line(fmt::format("scene {} of {}: {} units, {} frames of {} ms, seed {}, on the {} thread", options.scene,
                       rootName, result.units, options.frames, options.intervalMS, options.seed,
                       options.thread ? "worker" : "main"));
  out.Line(fmt::format("events {}, spells launched {}, units alive {}", result.events.size(), result.spellsLaunched,
                       result.unitsAlive));
  out.Line(fmt::format("digest {}", DigestText(result.digest)));
  if (!options.check) return 0;

  // The same run again on the other thread, and once more here.
  const ZoneRunResult other = options.thread ? RunZoneScene(root, options) : RunZoneSceneOnWorker(root, options);
  const ZoneRunResult again = options.thread ? RunZoneSceneOnWorker(root, options) : RunZoneScene(root, options);
  const bool same = other.digest == result.digest && again.digest == result.digest;
  json["check"] = {{"digests", {DigestText(result.digest), DigestText(other.digest), DigestText(again.digest)}},
                   {"same", same}};
  out.Line(fmt::format("check: {} on the other thread, {} again: {}", DigestText(other.digest),
                       DigestText(again.digest), same ? "same" : "DIFFERENT"));
  return same ? 0 : 1;
}

}  // namespace tolvane
