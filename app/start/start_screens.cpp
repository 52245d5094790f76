/*
 * Keeps a list of the distinct screens a start goes through, found by comparing the panel names
 * under the UI root with those of the last recorded screen. Look does the work: it collects the
 * names, stops early if nothing changed, and otherwise adds the scene tree and, when a folder is
 * set, a picture. A screen joins the list only after its picture is written.
 */
#include "app/start/start_screens.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <stdexcept>
#include <utility>

#include "app/cli/picture_folder.h"
#include "app/start/scene_tree.h"
#include "platform/engine/camera.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/screen.h"
#include "platform/snapshot/widget_snapshot.h"

namespace tolvane {
namespace {

namespace Engine = Platform::Engine;

// "Layer/Form" for each active object on each layer, the layers' dimming
// masks left out: what a player would name as the screen.
std::vector<std::string> StartScreenPanels(const Engine::SceneObject& uiRoot) {
  std::vector<std::string> panels;
  const Engine::Transform& root = uiRoot.GetTransform();
  for (int32_t i = 0; i < root.ChildCount(); ++i) {
    const Engine::Transform& layer = *root.GetChild(i);
    for (int32_t j = 0; j < layer.ChildCount(); ++j) {
      const Engine::SceneObject& object = layer.GetChild(j)->GetSceneObject();
      if (object.ActiveSelf() && object.GetName() != "Mask")
        panels.push_back(layer.GetSceneObject().GetName() + "/" + object.GetName());
    }
  }
  return panels;
}

}  // namespace

std::string StartScreenText(const StartScreen& screen) {
  return screen.panels.empty() ? std::string("nothing") : fmt::format("{}", fmt::join(screen.panels, ", "));
}

StartScreens::StartScreens(std::filesystem::path pngFolder) : mPngFolder(std::move(pngFolder)) {
  // An empty path means no pictures, and Look tests the same thing. The error code form does not
  // throw if the folder cannot be made; a picture that then fails to write is reported from Look.
  if (mPngFolder.empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(mPngFolder, ec);
}

const StartScreen* StartScreens::Look(Engine::Runtime& runtime) {
  const Engine::Handle<Engine::SceneObject> uiRoot = runtime.FindObject("UIRoot");
  if (!uiRoot) return nullptr;
  std::vector<std::string> panels = StartScreenPanels(*uiRoot);
  // The first look records a screen even when no panel is shown, since there is no earlier one to
  // compare with. Afterwards only a change in the names or their order counts.
  if (!mScreens.empty() && mScreens.back().panels == panels) return nullptr;
  StartScreen screen{runtime.FrameCount(), std::move(panels), SceneTreeLines(*uiRoot), {}};
  if (!mPngFolder.empty()) {
    Platform::Snapshot::SnapshotFrame frame;
    frame.width = Engine::Screen::Width();
    frame.height = Engine::Screen::Height();
    if (const auto camera = uiRoot->GetComponent<Engine::Camera>()) frame.viewport = camera->GetRect();
    frame.safeArea = Engine::Screen::SafeArea();
    // The number is one more than the screens recorded so far, so pictures count from 1. The name
    // is what follows the last slash of the last panel: "UILayer/UILogin" gives "UILogin".
    const std::filesystem::path file =
        mPngFolder / PictureFileName(static_cast<int32_t>(mScreens.size()) + 1,
                                     screen.panels.empty() ? std::string("nothing")
                                                           : screen.panels.back().substr(screen.panels.back().rfind('/') + 1));
    std::string why;
    // Throwing here leaves the list as it was, because the screen is added further down.
    if (!Platform::Snapshot::WriteWidgetPng(*uiRoot, frame, file, &why))
      throw std::runtime_error(fmt::format("snapshot {}: {}", file.string(), why));
    screen.png = file.string();
  }
  mScreens.push_back(std::move(screen));
  // The pointer leads into the vector, so it holds only until the next screen is added or the list
  // is taken.
  return &mScreens.back();
}

}  // namespace tolvane
