/*
 * Joins the road's parts into one ordered list and gives their steps what they share: a tap on a
 * control once it shows, a label reader, a camera watch and a signature of the screen. The helpers
 * look at the client once per call and return at once, so a step asks again frame after frame
 * until the answer suits it.
 */
#include "app/play/play_road_steps.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "app/play/play_player.h"
#include "frame/ports/map_port.h"
#include "map/frame/map_main.h"
#include "platform/engine/camera.h"
#include "platform/engine/render/text.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace tolvane {

namespace Engine = Platform::Engine;

std::vector<PlayStep> PlayRoadSteps() {
  std::vector<PlayStep> steps;
  // The order is the play's own: the battle starts from a tap on the stage map, and the chat part
  // begins by leaving that stage for the home.
  AddPlayLoginSteps(steps);
  AddPlayHomeSteps(steps);
  AddPlayStageSteps(steps);
  AddPlayBattleSteps(steps);
  AddPlayChatSteps(steps);
  AddPlayMailSteps(steps);
  return steps;
}

bool PlayTapWhenShown(PlayWorld& world, const std::string& path, const std::string& what) {
  world.waiting = what;
  Engine::SceneObject* control = world.player.FindUi(path);
  if (control == nullptr) return false;
  std::string why;
  if (!world.player.Tap(*control, &why)) throw std::runtime_error("tap " + what + ": " + why);
  return true;
}

std::string PlayUiText(PlayWorld& world, const std::string& path) {
  Engine::SceneObject* object = world.player.FindUi(path);
  if (object == nullptr) return {};
  const auto text = object->GetComponent<Engine::Text>();
  return text ? text->GetText() : std::string();
}

bool PlayCameraWatch::Still(int32_t frames) {
  const Engine::Camera* camera = MapMain::MapCamera.Get();
  if (camera == nullptr) return false;
  const Engine::Vector3 at = camera->GetTransform().GetPosition();
  const float size = camera->GetOrthographicSize();
  // Any change, however small, starts the count again. With Still(4), a camera that stops gives 0
  // on the first frame at its new place, then 1, 2, 3, and true comes on the fifth.
  mStill = at.x == mX && at.y == mY && size == mSize ? mStill + 1 : 0;
  mX = at.x;
  mY = at.y;
  mSize = size;
  return mStill >= frames;
}

std::string PlayScreenSignature(PlayWorld& world) {
  std::string screen;
  if (const Engine::Handle<Engine::SceneObject> ui = world.runtime.FindObject("UIRoot")) {
    const Engine::Transform& root = ui->GetTransform();
    for (int32_t i = 0; i < root.ChildCount(); ++i) {
      const Engine::Transform& layer = *root.GetChild(i);
      for (int32_t j = 0; j < layer.ChildCount(); ++j) {
        const Engine::SceneObject& form = layer.GetChild(j)->GetSceneObject();
        if (form.ActiveInHierarchy() && form.GetName() != "Mask") screen += form.GetName() + ",";
      }
    }
  }
  screen += "|map " + std::to_string(static_cast<int32_t>(MapPort::Get()->CurrentShowMap()));
  screen += PlayBattleScreen();
  return screen;
}

}  // namespace tolvane
