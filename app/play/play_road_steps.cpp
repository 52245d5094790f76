#include "app/play/play_road_steps.h"

#include <string>
#include <vector>

#include "frame/ports/map_port.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace tolvane {

namespace Engine = Platform::Engine;

std::vector<PlayStep> PlayRoadSteps() {
  std::vector<PlayStep> steps;
  AddPlayLoginSteps(steps);
  AddPlayHomeSteps(steps);
  AddPlayStageSteps(steps);
  return steps;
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
  return screen;
}

}  // namespace tolvane
