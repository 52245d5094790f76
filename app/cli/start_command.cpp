#include "app/cli/start_command.h"

#include <fmt/format.h>

#include <chrono>
#include <utility>

namespace tolvane {

int32_t RunStartCommand(const StartDemoOptions& options, CommandOutput& out) {
  const auto began = std::chrono::steady_clock::now();
  StartDemoResult r = RunStartDemo(options);
  const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();

  nlohmann::json lines = nlohmann::json::array();
  for (StartLine& line : r.lines) {
    out.Line(fmt::format("f{:03} {}: {}", line.frame, line.source, line.text));
    lines.push_back({{"frame", line.frame}, {"source", std::move(line.source)}, {"text", std::move(line.text)}});
  }
  nlohmann::json& json = out.Json();
  json["scenario"] = StartScenarioName(options.scenario);
  json["refuse"] = options.refuse;
  json["lines"] = std::move(lines);
  json["frames"] = r.frames;
  json["shown"] = r.shown;
  json["quit"] = r.quit;
  json["errors"] = r.errors;
  json["wall_ms"] = wallMs;
  out.Line(fmt::format("start ({}): {} frames, login panel {}, application {}, {} errors",
                       StartScenarioName(options.scenario), r.frames, r.shown ? "shown" : "not shown",
                       r.quit ? "ended" : "running", r.errors));
  if (options.tree) {
    for (std::string& line : r.treeLines) out.Line(std::move(line));
    for (const nlohmann::json& item : r.recycled)
      out.Line(fmt::format("recycled item {}: line {} -> {} \"{}\"", item["item"].get<int32_t>(),
                           item["from"].get<std::string>(), item["to"].get<std::string>(),
                           item["text"].get<std::string>()));
    json["tree"] = std::move(r.tree);
    json["scroll"] = options.scroll;
    json["recycled"] = std::move(r.recycled);
  }
  out.Line(fmt::format("wall time {:.1f} ms", wallMs));
  if (r.errors != 0) out.Fail("start: " + r.firstError);
  return r.errors;
}

}  // namespace tolvane
