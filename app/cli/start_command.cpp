/*
 * Runs the client's start once and reports the result twice over, as text lines and as keys of one
 * JSON object, both through the same CommandOutput. The scenario helpers turn a command-line value
 * into a StartScenario; RunStartCommand calls RunStart and walks what it returned section by
 * section. Options decide which extra sections appear, while the timeline, the screens and the
 * totals do not depend on them. The result is used up on the way: strings and arrays are printed
 * first and then moved into the JSON, so within a section the printing has to come before the
 * move.
 */
#include "app/cli/start_command.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <chrono>
#include <string>
#include <vector>
#include <utility>

#include "app/cli/picture_folder.h"
#include "app/cli/login_command.h"
#include "app/start/start_screens.h"

namespace tolvane {
namespace {

// "f012", or "never" when the record has no such frame.
std::string StartFrameText(const nlohmann::json& record, const char* key) {
  // The contains test has to come first, because operator[] on a const json must not be given a
  // missing key. A key that is present must hold a number, as get throws on null. The width is a
  // minimum: 12 gives "f012", 1234 gives "f1234".
  return record.contains(key) ? fmt::format("f{:03}", record[key].get<int64_t>()) : "never";
}

}  // namespace

std::span<const BundledScenario> StartScenarioFiles() {
  // Static storage keeps the table alive after the return, which the span needs since it owns
  // nothing.
  static constexpr BundledScenario kFiles[] = {{"start", "scenarios/start/start.json"},
                                               {"short-pause", "scenarios/start/short-pause.json"},
                                               {"long-pause", "scenarios/start/long-pause.json"},
                                               {"quit", "scenarios/start/quit.json"}};
  return kFiles;
}

StartScenario ChooseStartScenario(const std::string& value) {
  // Two steps: ChooseScenario resolves the value against the bundled table, and ParseStartScenario
  // turns its result into the enum. Whatever either throws passes on to the caller.
  return ParseStartScenario(ChooseScenario(value, "start", StartScenarioFiles()));
}

int32_t RunStartCommand(const StartOptions& options, CommandOutput& out) {
  // Refuses a file up front; the start's screens draw into the folder.
  const PictureFolder pictureFolder(options.pngFolder.string());
  // The clock is monotonic and brackets RunStart alone, so neither opening the folder nor printing
  // counts towards wall_ms.
  const auto began = std::chrono::steady_clock::now();
  StartResult r = RunStart(options);
  const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();

  // Made an array explicitly, so a start without lines gives [] and not null.
  nlohmann::json lines = nlohmann::json::array();
  // Taken by non-const reference because source and text are moved into the JSON once the line has
  // been printed from them.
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
  json["not_enough_sound_ids"] = r.notEnoughSoundIds;
  json["wall_ms"] = wallMs;
  out.Line(fmt::format("start ({}): {} frames, login panel {}, application {}, {} errors",
                       StartScenarioName(options.scenario), r.frames, r.shown ? "shown" : "not shown",
                       r.quit ? "ended" : "running", r.errors));
  if (options.console) {
    out.Line(fmt::format("modules: {}", fmt::join(r.modules, ", ")));
    // A pop-up record must carry "queued"; "played" and "finished" may be absent and then print as
    // "never".
    for (const nlohmann::json& popup : r.popups)
      out.Line(fmt::format("pop-up {}: queued f{:03}, played {}, finished {}", popup["task"].get<std::string>(),
                           popup["queued"].get<int64_t>(), StartFrameText(popup, "played"),
                           StartFrameText(popup, "finished")));
    for (const nlohmann::json& function : r.functions)
      out.Line(fmt::format("function {} ({}) on {}: {}, {}{}", function["name"].get<std::string>(),
                           function["id"].get<int32_t>(), function["element"].get<std::string>(),
                           function["open"].get<bool>() ? "open" : "closed",
                           function["interactable"].get<bool>() ? "interactable" : "not interactable",
                           function["notice"].is_null() ? "" : ", notice " + function["notice"].get<std::string>()));
    for (const nlohmann::json& dot : r.dots)
      out.Line(fmt::format("red dot on {} (types {}): {}", dot["element"].get<std::string>(),
                           fmt::join(dot["types"].get<std::vector<int32_t>>(), ", "),
                           dot["shown"].get<bool>() ? "shown" : "hidden"));
    for (const nlohmann::json& list : r.console) {
      out.Line(fmt::format("console [{}]: {} lines", list["tag"].get<std::string>(), list["count"].get<size_t>()));
      for (const nlohmann::json& line : list["lines"]) out.Line("  " + line.get<std::string>());
    }
    // The moves wait until here because the loops above still read these arrays.
    json["console"] = std::move(r.console);
    json["modules"] = r.modules;
    json["entered"] = r.entered;
    json["popups"] = std::move(r.popups);
    json["functions"] = std::move(r.functions);
    json["dots"] = std::move(r.dots);
  }
  if (options.bundles) {
    const nlohmann::json& u = r.update;
    // Joins an array of strings, so ["a","b"] gives "a, b". An empty array or a null value counts
    // as empty and gives "none".
    const auto list = [](const nlohmann::json& items) {
      return items.empty() ? std::string("none") : fmt::format("{}", fmt::join(items.get<std::vector<std::string>>(), ", "));
    };
    out.Line("update steps: " + list(u["steps"]));
    out.Line("installed from the package: " + list(u["installed"]));
    out.Line("downloaded from the server: " + list(u["downloaded"]));
    out.Line(fmt::format("server requests: {}", u["requests"].size()));
    for (const nlohmann::json& path : u["requests"]) out.Line("  " + path.get<std::string>());
    for (const nlohmann::json& file : u["persistent"])
      out.Line(fmt::format("persistent bundle {}: {} bytes, md5 {}", file["name"].get<std::string>(),
                           file["bytes"].get<uint64_t>(), file["md5"].get<std::string>()));
    out.Line("config requests: " + (u.contains("config") ? u["config"].get<std::string>() : std::string("none")));
    // A copy, since u is a const reference to the result's update record.
    json["update"] = u;
  }
  nlohmann::json screens = nlohmann::json::array();
  std::vector<std::string> pictures;
  for (size_t i = 0; i < r.screens.size(); ++i) {
    StartScreen& screen = r.screens[i];
    out.Line(fmt::format("screen {} at f{:03}: {}{}", i, screen.frame,
                         StartScreenText(screen),
                         screen.png.empty() ? "" : " -> " + screen.png));
    for (const std::string& line : screen.treeLines) out.Line("  " + line);
    nlohmann::json entry = {{"frame", screen.frame}, {"panels", std::move(screen.panels)}};
    if (!screen.png.empty()) {
      // Copied for the report before the next line moves the path away.
      pictures.push_back(screen.png);
      entry["png"] = std::move(screen.png);
    }
    screens.push_back(std::move(entry));
  }
  json["screens"] = std::move(screens);
  if (!options.pngFolder.empty()) ReportPictures(pictures, out);
  // A negative frame means the panel was not asked for, and the text line is left out; with
  // bundles the JSON still gets the raw number.
  if (r.loginFrame >= 0)
    out.Line(fmt::format("login panel asked at f{:03}, {:.1f} ms after the start", r.loginFrame, r.loginMs));
  if (options.bundles) {
    json["login_frame"] = r.loginFrame;
    json["login_ms"] = r.loginMs;
  }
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
  // Depends on whether the start returned a login record, not on an option read here.
  if (r.login) {
    PrintLoginRoad(*r.login, out);
    json["login"] = r.login->Json();
    // Reported before the engine errors, so when both happen this message reaches out.Fail first.
    if (r.login->tokenLines != 0) out.Fail(fmt::format("{} log lines carried a token", r.login->tokenLines));
  }
  out.Line(fmt::format("wall time {:.1f} ms", wallMs));
  if (r.errors != 0) out.Fail("start: " + r.firstError);
  // Token lines add one in total, however many there were: 2 errors and 5 such lines return 3.
  return r.errors + (r.login && r.login->tokenLines != 0 ? 1 : 0);
}

}  // namespace tolvane
