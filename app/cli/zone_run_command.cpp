/*
 * Runs one scene for a fixed number of frames, with no early end, and reports its event log and
 * digest. RunZoneScene builds, steps and disposes the scene on the calling thread, and
 * RunZoneSceneOnWorker wraps the same call in a worker. RunZoneRunCommand chooses between them,
 * prints the result and, when asked, repeats the run to compare digests.
 */
#include "app/cli/zone_run_command.h"

#include <fmt/format.h>

#include <stdexcept>

#include "app/cli/data_folder.h"
#include "app/cli/zone_run_record.h"
#include "app/cli/zone_run_units.h"
#include "app/cli/number_option.h"
#include "zone/editor/editor_templates.h"
#include "zone/editor/scene_data.h"

namespace tolvane {

using namespace CommonAI::Zone;

ZoneRunResult RunZoneScene(const std::filesystem::path& root, const ZoneRunOptions& options) {
  // All three limits are tested before the root is loaded, so a bad option costs no file reading.
  if (options.frames < 1 || options.frames > kMaxZoneRunFrames)
    throw std::invalid_argument(WholeNumberRefusal("--frames", 1, kMaxZoneRunFrames, std::to_string(options.frames)));
  if (options.intervalMS < 1) throw std::invalid_argument("--interval must be at least 1 ms");
  if (options.castIntervalMS < 1)
    throw std::invalid_argument("--cast-interval must be at least 1 ms");

  const XmlRootScene loaded = LoadXmlRootScene(root, options.scene);

  // The loaded root, listener and result sit outside the block, so the catalogue and the log that
  // the scene was given outlive it.
  ZoneEventLog listener;
  ZoneRunResult result;
  {
    CasterSettings settings;
    settings.castIntervalMS = options.castIntervalMS;
    const auto scene =
        MakeRunScene(loaded.loader->Templates(), &listener, loaded.scene, options.seed, settings);
    // Watching starts before the objects are placed, so the placing itself is covered.
    listener.Watch(scene.get());
    result.units = PlaceSceneObjects(*scene);
    for (int32_t f = 0; f < options.frames; ++f) scene->Update(options.intervalMS);
    // Casts and living units are read while the scene still holds them, before Dispose.
    result.spellsLaunched = scene->Casts();
    result.unitsAlive = AliveUnitCount(*scene);
    scene->Dispose();
  }
  // Moved out once the scene is gone and can add no more lines; the digest is a separate member,
  // so the move leaves it intact.
  result.events = std::move(listener.lines);
  result.digest = listener.digest;
  return result;
}

ZoneRunResult RunZoneSceneOnWorker(const std::filesystem::path& root,
                                   const ZoneRunOptions& options) {
  // The lambda can capture by reference because RunOnWorker returns the finished result, so root
  // and options last as long as the run.
  return RunOnWorker([&] { return RunZoneScene(root, options); });
}

int RunZoneRunCommand(const std::filesystem::path& dataFolder, const ZoneRunOptions& options,
                      CommandOutput& out) {
  const std::string rootName = options.root.empty() ? "editor_min" : options.root;
  const auto root = ResolveDataDir(dataFolder, rootName);
  const ZoneRunResult result =
      options.thread ? RunZoneSceneOnWorker(root, options) : RunZoneScene(root, options);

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
  out.Line(fmt::format("scene {} of {}: {} units, {} frames of {} ms, seed {}, on the {} thread",
                       options.scene, rootName, result.units, options.frames, options.intervalMS,
                       options.seed, options.thread ? "worker" : "main"));
  out.Line(fmt::format("events {}, spells launched {}, units alive {}", result.events.size(),
                       result.spellsLaunched, result.unitsAlive));
  out.Line(fmt::format("digest {}", DigestText(result.digest)));
  if (!options.check) return 0;

  // The first run's thread and digest go in as the reference; the callback gives the digest of a
  // fresh run on whichever thread is asked for.
  const bool same = CheckDigests(
      options.thread, result.digest,
      [&](bool worker) {
        return (worker ? RunZoneSceneOnWorker(root, options) : RunZoneScene(root, options)).digest;
      },
      out);
  // A mismatch counts as one failure, however many digests differ.
  return same ? 0 : 1;
}

}  // namespace tolvane
