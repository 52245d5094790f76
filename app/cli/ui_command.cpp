/*
 * Plays a scripted list of UI steps in a fixture world and reports, for each step, the forms
 * opened and closed, any fault and an optional picture. ParseScreenSize fills the size the world
 * is built with; RunUiCommand hands over to the rewards scenario or loads the step table into Lua
 * and walks it. C++ and the script share the Lua globals UiDemoHooks and UiDemoSteps, which are
 * read back as text. A failing step is counted and the next one still runs, while an error outside
 * a step's own run and check ends the loop, with the tree and totals still written.
 */
#include "app/cli/ui_command.h"

#include <charconv>
#include <exception>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/cli/picture_folder.h"
#include "app/cli/ui_scenario.h"
#include "app/start/scene_tree.h"
#include "platform/engine/scene_object.h"
#include "platform/snapshot/widget_snapshot.h"
#include "ui/testing/ui_fixture_world.h"

namespace tolvane {

namespace {

// Splits the recorder's comma-joined names.
std::vector<std::string> UiNames(const std::string& joined) {
  // "A,B" gives A and B, and an empty string gives no names. A trailing comma adds nothing, but
  // "A,,B" keeps an empty name in the middle.
  std::vector<std::string> names;
  size_t start = 0;
  while (start < joined.size()) {
    const size_t comma = joined.find(',', start);
    const size_t end = comma == std::string::npos ? joined.size() : comma;
    names.push_back(joined.substr(start, end - start));
    // Without a further comma this lands one past the end of the string, which ends the loop.
    start = end + 1;
  }
  return names;
}

}  // namespace

bool ParseScreenSize(const std::string& text, UiCommandOptions& options) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  int32_t w = 0, h = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  // from_chars skips no blanks and takes no plus sign, and the pointer checks below demand that
  // each number fills its part. "1080x1920" passes; "1080x" has no second number, and "10x20x30"
  // stops at the second x, so both are refused.
  const auto rw = std::from_chars(begin, begin + x, w);
  const auto rh = std::from_chars(begin + x + 1, end, h);
  if (rw.ec != std::errc() || rw.ptr != begin + x || rh.ec != std::errc() || rh.ptr != end) return false;
  // Also catches negative numbers, which from_chars accepts. The options are written after this
  // last test, so a refused text leaves them untouched.
  if (w < 1 || h < 1 || w > 16384 || h > 16384) return false;
  options.width = w;
  options.height = h;
  return true;
}

int32_t RunUiCommand(const UiCommandOptions& options, CommandOutput& out) {
  if (options.scenario == "rewards") return RunUiRewardsScenario(options, out);
  // The tablet frame's side bars take their size from this built-in
  // sprite, as the shipped client's resources have it.
  UiTesting::WorldFolder builtins;
  // Written before the world is built, whose settings name this folder. The folder is declared
  // ahead of the world and so outlives it.
  UiTesting::WriteTabletSprite(builtins.Path());

  UiTesting::WorldSettings settings;
  settings.builtins = builtins.Path();
  settings.screenWidth = options.width;
  settings.screenHeight = options.height;
  UiTesting::UiFixtureWorld world(settings);
  UIManager& manager = *world.manager;

  const Platform::Engine::Rect view = manager.CameraViewRect();
  out.Line(fmt::format("screen {}x{}, {}, viewport ({:g}, {:g}, {:g}, {:g}), UI {:g}x{:g}", options.width,
                       options.height, manager.IsTablet() ? "tablet" : "phone", view.x, view.y, view.width,
                       view.height, manager.ScreenW(), manager.ScreenH()));
  // In nlohmann's brace lists, pairs that start with a string become object members, while plain
  // numbers such as the viewport's four become an array.
  out.Json()["screen"] = {{"width", options.width},
                          {"height", options.height},
                          {"tablet", manager.IsTablet()},
                          {"viewport", {view.x, view.y, view.width, view.height}},
                          {"ui", {manager.ScreenW(), manager.ScreenH()}}};

  Platform::Snapshot::SnapshotFrame snapshotFrame;
  snapshotFrame.width = options.width;
  snapshotFrame.height = options.height;
  snapshotFrame.viewport = view;
  snapshotFrame.safeArea = Platform::Engine::Screen::SafeArea();
  PictureFolder pictures(options.pngFolder.string());

  int32_t failures = 0;
  nlohmann::json steps = nlohmann::json::array();
  std::vector<std::string> opened, closed;
  try {
    // Kept as Lua globals because the later DoString and Eval calls reach them by name. The hooks
    // table becomes the manager's script before any step runs.
    world.lua->DoString(
        "UiDemoHooks = require('UI.UIManagerHooks')\n"
        "Game.UI.UIManager.Instance.LuaScript = UiDemoHooks\n"
        "UiDemoSteps = require('UI.UiDemo')");
    // Lua lists start at 1, hence the loop bounds. Text that is not a number makes stoi throw,
    // which the outer handler reports as a stopped run.
    const int32_t count = std::stoi(world.Eval("#UiDemoSteps"));
    for (int32_t i = 1; i <= count; ++i) {
      const std::string step = fmt::format("UiDemoSteps[{}]", i);
      const std::string name = world.Eval(step + ".name");
      std::string fault;
      try {
        // Both lists are emptied first, so the names read below belong to this step alone. An
        // error in run() skips the frames and the check.
        world.lua->DoString("UiDemoHooks.opened = {}; UiDemoHooks.closed = {}; " + step + ".run()");
        // A step without a "frames" field plays one frame.
        world.Step(std::stoi(world.Eval(step + ".frames or 1")));
        // The check is optional and runs after the frames; a missing check, or one that returns
        // nil or false, gives an empty text, which means no fault.
        const std::string said = world.Eval("(" + step + ".check and " + step + ".check()) or ''");
        if (!said.empty() && said != "nil") fault = said;
      } catch (const std::exception& e) {
        fault = e.what();
      }
      // Read outside the inner try, so a failed step still lists the forms it opened or closed
      // before the error.
      const std::vector<std::string> stepOpened = UiNames(world.Eval("table.concat(UiDemoHooks.opened, ',')"));
      const std::vector<std::string> stepClosed = UiNames(world.Eval("table.concat(UiDemoHooks.closed, ',')"));
      opened.insert(opened.end(), stepOpened.begin(), stepOpened.end());
      closed.insert(closed.end(), stepClosed.begin(), stepClosed.end());
      std::string line = fmt::format("step {} {}:", i, name);
      if (!stepOpened.empty()) line += fmt::format(" OnOpenUI {}", fmt::join(stepOpened, ", "));
      if (!stepClosed.empty()) line += fmt::format(" OnCloseUI {}", fmt::join(stepClosed, ", "));
      if (!fault.empty()) {
        ++failures;
        line += " FAILED: " + fault;
        out.Fail(fmt::format("step {} {} failed: {}", i, name, fault));
      }
      std::string png;
      // A step with a fault is drawn too. It can count as two failures, one for the fault and one
      // for a picture that could not be written.
      if (pictures.On()) {
        const std::filesystem::path file = pictures.Next(name);
        std::string why;
        if (Platform::Snapshot::WriteWidgetPng(*world.uiRoot, snapshotFrame, file, &why)) {
          png = file.string();
        } else {
          pictures.Drop();
          ++failures;
          line += " snapshot FAILED: " + why;
          out.Fail(fmt::format("the picture of step {} was not written ({}), {}", i, why, file.string()));
        }
      }
      out.Line(line);
      nlohmann::json entry = {{"name", name}, {"opened", stepOpened}, {"closed", stepClosed}};
      if (!png.empty()) entry["png"] = png;
      if (!fault.empty()) entry["failure"] = fault;
      steps.push_back(std::move(entry));
    }
  } catch (const std::exception& e) {
    // Adds one failure for the whole stop; the steps recorded before it stay in the report.
    ++failures;
    out.Line(std::string("the run stopped: ") + e.what());
    out.Fail(std::string("the run stopped: ") + e.what());
  }

  nlohmann::json tree = nlohmann::json::array();
  out.Line("tree:");
  for (const char* rootName : {"MainNode", "UICacheNode"}) {
    const auto root = world.runtime.FindObject(rootName);
    // A root that does not exist is skipped, so the JSON tree may hold fewer than two entries.
    if (!root) continue;
    for (const std::string& line : SceneTreeLines(*root)) out.Line("  " + line);
    tree.push_back(SceneTreeJson(*root));
  }
  out.Line(fmt::format("OnOpenUI: {}", fmt::join(opened, ", ")));
  out.Line(fmt::format("OnCloseUI: {}", fmt::join(closed, ", ")));
  pictures.Report(out);
  out.Line(fmt::format("failures: {}", failures));
  out.Json()["steps"] = std::move(steps);
  out.Json()["hooks"] = {{"opened", opened}, {"closed", closed}};
  out.Json()["tree"] = std::move(tree);
  out.Json()["failures"] = failures;
  return failures;
}

}  // namespace tolvane
