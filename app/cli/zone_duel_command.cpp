/*
 * Steps a scene of duellists frame by frame until a script declares the game over, fewer than two
 * sides stand or the frame limit is reached. RunZoneDuel does the work and fills a ZoneDuelResult;
 * RunZoneDuelCommand picks the thread, prints the result and may rerun the duel to compare
 * digests. Order matters within a run: the log and game-over handler come first, then scripts,
 * units and frames, and the results are read before Dispose.
 */
#include "app/cli/zone_duel_command.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <stdexcept>

#include "app/cli/data_folder.h"
#include "app/cli/zone_duel_units.h"
#include "app/cli/zone_run_units.h"
#include "app/cli/number_option.h"
#include "app/cli/zone_run_command.h"
#include "zone/data/template_manager.h"
#include "zone/data/unit_info.h"
#include "zone/data/unit_trigger_template.h"
#include "zone/editor/editor_templates.h"
#include "zone/editor/scene_data.h"
#include "zone/messages/zone_events.h"
#include "zone/triggers/zone_event_trigger_collection.h"

namespace tolvane {

using namespace CommonAI::Zone;
using CommonAI::Zone::Instance::InstanceUnit;
using CommonAI::Zone::ZoneEditor::EditorTemplates;
using CommonAI::Zone::ZoneEditor::EventTrigger::ZoneEventTriggerCollection;
using CommonLang::New;
using CommonLang::Ref;

namespace {

// The loader reads no unit triggers; the duel root lists its own.
void LoadUnitTriggers(EditorTemplates& loader) {
  // One listed file that does not load as a unit trigger ends the whole load, with that file named
  // in the message.
  const auto files = loader.LoadList("/unit_triggers");
  for (int32_t i = 0; i < files->Length(); ++i) {
    const Str& file = (*files)[i];
    const Ref<UnitTriggerTemplate> trigger = loader.LoadTemplate<UnitTriggerTemplate>(file);
    if (trigger == nullptr)
      throw std::runtime_error(fmt::format("{}: not a unit trigger", file.str()));
    loader.Templates().addUnitTrigger(trigger);
  }
}

// Maps a null Str to an empty string, so callers need no null check of their own.
std::string Text(const Str& s) {
  return s.IsNull() ? std::string() : s.str();
}

}  // namespace

XmlRootScene LoadDuelRoot(const std::filesystem::path& root, int32_t sceneID) {
  return LoadXmlRootScene(root, sceneID, LoadUnitTriggers);
}

ZoneDuelResult RunZoneDuel(const std::filesystem::path& root, const ZoneDuelOptions& options) {
  // Options are checked before the root is loaded, so a bad value is refused without reading
  // files.
  if (options.frames < 1 || options.frames > kMaxZoneRunFrames)
    throw std::invalid_argument(WholeNumberRefusal("--frames", 1, kMaxZoneRunFrames, std::to_string(options.frames)));
  if (options.intervalMS < 1) throw std::invalid_argument("--interval must be at least 1 ms");

  const XmlRootScene loaded = LoadDuelRoot(root, options.scene);
  // Declared outside the block because the scene is given a pointer to the log and the handler
  // writes to the result; both must outlive the scene.
  ZoneEventLog log;
  ZoneDuelResult result;
  {
    const auto scene = MakeDuelScene(loaded.loader->Templates(), &log, loaded.scene, options.seed);
    log.Watch(scene.get());
    bool over = false;
    // Keeps the first game over, so a second one in the same frame cannot change the winner or the
    // message. The handler just notes the outcome; the loop stops once Update has returned.
    scene->OnGameOver().Add([&](Instance::InstanceZone&, GameOverEvent& e) {
      if (over) return;
      over = true;
      result.winner = e.WinForce;
      result.gameOverMessage = Text(e.message);
    });
    const auto scripts = New<ZoneEventTriggerCollection>(scene.get());
    scene->SetZoneEvents(scripts);
    scripts->Bind(loaded.scene->Events);
    PlaceSceneObjects(*scene);
    // Held from the start: a fallen unit may leave the zone.
    const std::vector<Ref<InstanceUnit>> placed(scene->AllUnits().begin(), scene->AllUnits().end());
    int32_t side = -1;
    // With fewer than two sides the duel would end on its first frame without a fight, so the
    // scene is disposed and refused.
    if (SidesStanding(*scene, side) < 2) {
      scene->Dispose();
      throw std::runtime_error(
          fmt::format("scene {} has no units of two sides to fight", options.scene));
    }
    // A frame and its time are counted before the end is tested, so the deciding frame is
    // included. With the default options, 10000 frames of 33 ms cap the duel at 330000 ms. Game
    // over is tested first, so a script's winner stands even if the last foe fell in the same
    // frame.
    while (result.frames < options.frames) {
      scene->Update(options.intervalMS);
      ++result.frames;
      result.zoneTimeMS += options.intervalMS;
      if (over) {
        result.ended = result.gameOver = true;
        break;
      }
      const int32_t standing = SidesStanding(*scene, side);
      // With one side standing, SidesStanding has just written it to side. With none, side keeps
      // the value of an earlier frame, hence the explicit -1.
      if (standing < 2) {
        result.ended = true;
        result.winner = standing == 1 ? side : -1;
        break;
      }
    }
    for (const Ref<InstanceUnit>& u : placed) {
      DuelFighter f;
      f.name = Text(u->Name());
      f.templateName = u->Info() != nullptr ? Text(u->Info()->Name) : std::string();
      f.side = u->Force();
      f.hp = u->CurrentHP();
      f.maxHP = u->MaxHP();
      if (const auto* d = dynamic_cast<const DuelUnit*>(u.get())) f.launches = d->Launches();
      result.fighters.push_back(std::move(f));
    }
    // Comes after the fighters are read, since their hit points and launches are taken from the
    // unit objects themselves.
    scene->Dispose();
  }
  // Taken after the scene is gone, so anything logged during Dispose is in the lines, counts and
  // digest alike.
  result.events = std::move(log.lines);
  result.eventCounts = std::move(log.counts);
  result.digest = log.digest;
  return result;
}

ZoneDuelResult RunZoneDuelOnWorker(const std::filesystem::path& root,
                                   const ZoneDuelOptions& options) {
  return RunOnWorker([&] { return RunZoneDuel(root, options); });
}

int RunZoneDuelCommand(const std::filesystem::path& dataFolder, const ZoneDuelOptions& options,
                       CommandOutput& out) {
  const std::string rootName = options.root.empty() ? "duel" : options.root;
  const auto root = ResolveDataDir(dataFolder, rootName);
  const ZoneDuelResult r =
      options.thread ? RunZoneDuelOnWorker(root, options) : RunZoneDuel(root, options);

  std::vector<std::string> winners;
  // A game over may name a side that has lost units, so hit points count too: with two winning
  // units at 40 and 0 hp, one name is listed.
  for (const auto& f : r.fighters)
    if (r.winner >= 0 && f.side == r.winner && f.hp > 0) winners.push_back(f.name);

  auto& json = out.Json();
  json["root"] = rootName;
  json["scene"] = options.scene;
  json["seed"] = options.seed;
  json["interval_ms"] = options.intervalMS;
  json["frame_limit"] = options.frames;
  json["thread"] = options.thread ? "worker" : "main";
  json["frames"] = r.frames;
  json["zone_time_ms"] = r.zoneTimeMS;
  json["ended"] = r.ended;
  json["game_over"] =
      r.gameOver ? nlohmann::json{{"win_force", r.winner}, {"message", r.gameOverMessage}}
                 : nlohmann::json();
  // Null stands for no winner, because side 0 is a valid side and passes the test.
  json["winner"] =
      r.winner >= 0 ? nlohmann::json{{"side", r.winner}, {"units", winners}} : nlohmann::json();
  auto& fighters = json["fighters"] = nlohmann::json::array();
  for (const auto& f : r.fighters)
    fighters.push_back({{"name", f.name},
                        {"template", f.templateName},
                        {"side", f.side},
                        {"hp", f.hp},
                        {"max_hp", f.maxHP},
                        {"launches", f.launches}});
  json["event_count"] = r.events.size();
  json["events_by_type"] = r.eventCounts;
  json["digest"] = DigestText(r.digest);

  out.Line(fmt::format("duel in scene {} of {}, seed {}, frames of {} ms, on the {} thread",
                       options.scene, rootName, options.seed, options.intervalMS,
                       options.thread ? "worker" : "main"));
  for (const auto& f : r.fighters)
    out.Line(fmt::format("  {} ({}, side {}): {}/{} hp, {} skill launches", f.name, f.templateName,
                         f.side, f.hp, f.maxHP, f.launches));
  // Milliseconds are padded to three digits: 40 frames of 33 ms make 1320 ms, shown as 1.320 s,
  // and 1005 ms would be 1.005 s.
  out.Line(fmt::format("frames {}, zone time {}.{:03} s", r.frames, r.zoneTimeMS / 1000,
                       r.zoneTimeMS % 1000));
  if (r.gameOver)
    out.Line(fmt::format("game over: side {} wins ({})", r.winner, r.gameOverMessage));
  if (r.winner >= 0)
    out.Line(fmt::format("winner: side {} ({})", r.winner, fmt::join(winners, ", ")));
  else
    out.Line(r.ended ? "no winner: every side fell"
                     : fmt::format("no winner: frame limit {} reached", options.frames));
  out.Line(fmt::format("events {}:", r.events.size()));
  for (const auto& [type, n] : r.eventCounts) out.Line(fmt::format("  {} {}", type, n));
  out.Line(fmt::format("digest {}", DigestText(r.digest)));
  if (!options.check) return 0;

  // The callback reruns the duel on the thread it is asked for, with the same root and options,
  // and hands back the digest alone.
  const bool same = CheckDigests(
      options.thread, r.digest,
      [&](bool worker) {
        return (worker ? RunZoneDuelOnWorker(root, options) : RunZoneDuel(root, options)).digest;
      },
      out);
  return same ? 0 : 1;
}

}  // namespace tolvane
