/*
 * Turns the events a zone hands over into text lines and folds each line into a running digest, so
 * that two runs can be compared by one number. A scene is loaded with the loader switched to its
 * XML forms, and a failed load ends in an exception. The log takes the tick from the zone it
 * watches, so that zone has to be set before the first event, or the lines start with tick 0. The
 * digest check repeats a run on the other thread and then on the first.
 */
#include "app/cli/zone_run_record.h"

#include <fmt/format.h>

#include <stdexcept>

#include "base/binding/type_of.h"
#include "zone/data/template_manager.h"
#include "zone/editor/editor_templates.h"
#include "zone/editor/scene_data.h"
#include "zone/instance/instance_zone.h"
#include "zone/messages/message_bases.h"
#include "zone/messages/object_events.h"
#include "zone/messages/unit_events.h"
#include "zone/messages/zone_events.h"

namespace tolvane {
namespace {

using namespace CommonAI::Zone;
using CommonAI::Zone::ZoneEditor::EditorTemplates;

// One readable line per event: the tick it was delivered in, the class and
// what a reader of the run cares about.
std::string Describe(uint64_t tick, const std::string& type, const Event& e) {
  // The tick is right-aligned to five places, so tick 42 starts the line as three spaces and 42; a
  // longer tick widens the line and is not cut.
  std::string line = fmt::format("{:5} {}", tick, type);
  if (const auto* oe = dynamic_cast<const ObjectEvent*>(&e))
    line += fmt::format(" obj={}", oe->object_id);
  // The first class that matches ends the chain, so at most one branch describes an event. A class
  // not named here keeps the tick, the class and, for an object event, the object id.
  if (const auto* pos = dynamic_cast<const SyncPosEvent*>(&e)) {
    line += fmt::format(" t={}", pos->pass_time_ms);
    if (pos->units_pos != nullptr)
      for (int32_t i = 0; i < pos->units_pos->Length(); ++i) {
        const auto& p = (*pos->units_pos)[i];
        line += fmt::format(" [{} {} {} {}]", p.m_ID, p.m_X, p.m_Y, p.m_Direction);
      }
  } else if (const auto* hit = dynamic_cast<const UnitHitEvent*>(&e)) {
    line += fmt::format(" from={} hp={}{}", hit->senderId, hit->hp, hit->isDead() ? " dead" : "");
  } else if (const auto* launch = dynamic_cast<const UnitLaunchSkillEvent*>(&e)) {
    line += fmt::format(" skill={} target={}", launch->skill_id(), launch->target_object_id());
  } else if (const auto* chant = dynamic_cast<const UnitChantSkillEvent*>(&e)) {
    line += fmt::format(" skill={} chant={}", chant->skill_id, chant->chant_ms);
  } else if (const auto* buff = dynamic_cast<const UnitLaunchBuffEvent*>(&e)) {
    line += fmt::format(" buff={} from={} ms={}", buff->buffTemplateID, buff->senderID,
                        buff->buffTimeMS);
  } else if (const auto* stop = dynamic_cast<const UnitStopBuffEvent*>(&e)) {
    line += fmt::format(" buff={} from={}", stop->buffTemplateID, stop->senderID);
  } else if (const auto* dead = dynamic_cast<const UnitDeadEvent*>(&e)) {
    line += fmt::format(" attacker={}", dead->attacker_id);
  } else if (const auto* spell = dynamic_cast<const AddSpellEvent*>(&e)) {
    line += fmt::format(" id={} from={} target={} at=({} {})", spell->spell_id,
                        spell->launcher_unit_id, spell->target_obj_id, spell->x, spell->y);
  } else if (const auto* removed = dynamic_cast<const RemoveObjectEvent*>(&e)) {
    line += fmt::format(" obj={}", removed->object_id);
  } else if (const auto* over = dynamic_cast<const GameOverEvent*>(&e)) {
    line += fmt::format(" win={} message={}", over->WinForce,
                        over->message.IsNull() ? std::string() : over->message.str());
  } else if (const auto* add = dynamic_cast<const AddUnitEvent*>(&e)) {
    if (add->Sync != nullptr)
      line +=
          fmt::format(" unit={}{} force={} at=({} {})", add->Sync->Name.str(),
                      add->Sync->Alias.IsNullOrEmpty() ? "" : " alias=" + add->Sync->Alias.str(),
                      add->Sync->Force, add->Sync->x, add->Sync->y);
  }
  return line;
}

// Switches the loader to the XML forms for one load.
class XmlFormScope {
 public:
  // Keeps the earlier value instead of assuming one, so a scope opened inside another puts back
  // the XML choice; an exception during the load restores it too.
  XmlFormScope() : mSaved(EditorTemplates::DEFAULT_LOAD_FROM_BIN) {
    EditorTemplates::DEFAULT_LOAD_FROM_BIN = false;
  }
  ~XmlFormScope() { EditorTemplates::DEFAULT_LOAD_FROM_BIN = mSaved; }
  XmlFormScope(const XmlFormScope&) = delete;
  XmlFormScope& operator=(const XmlFormScope&) = delete;

 private:
  bool mSaved;
};

}  // namespace

void ZoneEventLog::onEventHandler(const CommonLang::Ref<Event>& e) {
  if (e == nullptr) return;
  const std::string type = CommonLang::TypeOf(*e).Name();
  std::string line = Describe(mZone != nullptr ? mZone->Tick() : 0, type, *e);
  // Has to run before the move below, which leaves the string's contents unspecified.
  AddLineToDigest(digest, line);
  lines.push_back(std::move(line));
  ++counts[type];
}

XmlRootScene LoadXmlRootScene(const std::filesystem::path& root, int32_t sceneID,
                              const std::function<void(EditorTemplates&)>& more) {
  XmlRootScene out;
  out.loader =
      std::make_unique<EditorTemplates>(Str(root.string()), &TemplateManager::MessageCodec());
  XmlFormScope form;
  // Called after each stage of template loading, since failures are read from the loader's summary
  // and not from the load calls.
  const auto failed = [&] {
    const auto& summary = out.loader->LastLoadSummary();
    if (!summary.Ok()) throw std::runtime_error(summary.Describe());
  };
  out.loader->LoadAllTemplates();
  failed();
  if (more) {
    more(*out.loader);
    failed();
  }
  // Comes after `more`, so that whatever it loads is in the loader by the time the scene is read.
  out.scene = out.loader->LoadScene(sceneID, false, false, true);
  if (out.scene == nullptr)
    throw std::runtime_error(fmt::format("scene {} not found in {}", sceneID, root.string()));
  return out;
}

bool CheckDigests(bool onWorker, uint64_t digest, const std::function<uint64_t(bool worker)>& run,
                  CommandOutput& out) {
  // The repeats run one after the other. With onWorker false the order is worker, then this
  // thread: the first repeat shows a dependence on the thread, the second a dependence on state
  // left behind by earlier runs.
  const uint64_t other = run(!onWorker);
  const uint64_t again = run(onWorker);
  const bool same = other == digest && again == digest;
  out.Json()["check"] = {{"digests", {DigestText(digest), DigestText(other), DigestText(again)}},
                         {"same", same}};
  out.Line(fmt::format("check: {} on the other thread, {} again: {}", DigestText(other),
                       DigestText(again), same ? "same" : "DIFFERENT"));
  return same;
}

}  // namespace tolvane
