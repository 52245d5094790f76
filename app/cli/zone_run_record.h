#pragma once

// What `tolvane zone run` and `tolvane zone duel` share: loading an XML
// data root with one of its scenes, the event log every run keeps (one
// readable line per delivered event, counts by class, a digest of the
// lines), running a job on a worker thread, and the check that a run
// gives one digest on this thread, on a worker and again.

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/cli/command_output.h"
#include "app/cli/line_digest.h"
#include "base/lang/object.h"
#include "zone/instance/instance_zone_listener.h"

namespace CommonAI::Zone {
class Event;
namespace Instance {
class InstanceZone;
}
namespace ZoneEditor {
class EditorTemplates;
class SceneData;
}  // namespace ZoneEditor
}  // namespace CommonAI::Zone

namespace tolvane {

// Records every event a zone hands over. Only simulation values go into
// the lines (no serial numbers, which depend on what else the process has
// loaded), so equal runs give equal lines.
class ZoneEventLog : public CommonAI::Zone::Instance::InstanceZoneListener {
 public:
  void onEventHandler(const CommonLang::Ref<CommonAI::Zone::Event>& e) override;
  // The zone whose tick number starts each line.
  void Watch(CommonAI::Zone::Instance::InstanceZone* zone) { mZone = zone; }

  std::vector<std::string> lines;
  // Events by class name.
  std::map<std::string, int32_t> counts;
  uint64_t digest = kLineDigestStart;  // over the lines (line_digest.h)

 private:
  CommonAI::Zone::Instance::InstanceZone* mZone = nullptr;
};

// A data root read in its XML form, and one of its scenes.
struct XmlRootScene {
  std::unique_ptr<CommonAI::Zone::ZoneEditor::EditorTemplates> loader;
  CommonLang::Ref<CommonAI::Zone::ZoneEditor::SceneData> scene;
};

// Loads every template of `root` (then runs `more`, if given, while the XML
// forms are still selected) and the scene `sceneID`. Throws
// std::runtime_error naming the first file (and member) that failed to
// read, on one line, or the missing scene.
XmlRootScene LoadXmlRootScene(
    const std::filesystem::path& root, int32_t sceneID,
    const std::function<void(CommonAI::Zone::ZoneEditor::EditorTemplates&)>& more = {});

// Runs `job` on a new thread and returns its result; a failure there is
// thrown here.
template <class Job>
auto RunOnWorker(Job&& job) -> decltype(job()) {
  decltype(job()) result{};
  std::exception_ptr failure;
  std::thread worker([&] {
    try {
      result = job();
    } catch (...) {
      failure = std::current_exception();
    }
  });
  worker.join();
  if (failure) std::rethrow_exception(failure);
  return result;
}

// After a run on the worker (`onWorker`) or on this thread that gave
// `digest`, runs again on the other thread and once more on the first
// (`run(worker)` gives the digest of one run) and reports the three
// digests as the "check" member and a line. Returns whether all agree.
bool CheckDigests(bool onWorker, uint64_t digest, const std::function<uint64_t(bool worker)>& run,
                  CommandOutput& out);

}  // namespace tolvane
