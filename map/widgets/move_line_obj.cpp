/*
 * Shows a move-direction line and fades it out, reusing the same object. ResetPos puts it on the
 * map layer, turns and stretches it, and Hide fades it before moving it to the cache root's layer.
 * Visibility is the layer, not the active flag, so IsVisable stays true during the fade. Both
 * share tweener and stop a running fade before starting their own change.
 */
#include "map/widgets/move_line_obj.h"

#include <array>
#include <memory>
#include <utility>

#include "game_utils/transform_helper.h"
#include "map/frame/map_main.h"
#include "map/widgets/map_widget_templates_internal.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/asset_loader.h"
#include "resources/resource_manager.h"

namespace {

// The z rotation in degrees, and the factor that multiplies the zoom to give the x scale.
struct MoveLineTurn {
  float rotation;
  float factor;
};

// Forces 1 to 6 in order.
constexpr std::array<MoveLineTurn, 6> kMoveLineTurns{{
    {26, 0.032f}, {206, 0.032f}, {124, 0.026f}, {-9, 0.043f}, {304, 0.026f}, {171, 0.043f}}};

}  // namespace

void MoveLineObj::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<MoveLineObj, Platform::Engine::Behaviour>("MoveLineObj", "Game.Map.MoveLineObj");
}

void MoveLineObj::RegisterTemplate() {
  Platform::Engine::ObjectDescription line = MapWidgetTemplates::Object("MoveLineObj", "MoveLineObj", false);
  Platform::Engine::ComponentDescription sprite;
  sprite.type = "SpriteRenderer";
  // Placed before the MoveLineObj component, whose Awake looks for a SpriteRenderer on this same
  // object.
  line.components.insert(line.components.begin(), sprite);
  line.children.push_back(MapWidgetTemplates::Object("FinishPoint", "SpriteRenderer", false));
  ResourceManager::SetCodeTemplate(
      PrefabPath, std::make_shared<const Platform::Engine::ObjectDescription>(std::move(line)));
}

void MoveLineObj::Awake() { FindParts(); }

void MoveLineObj::Start() { FindParts(); }

void MoveLineObj::FindParts() {
  // Each sprite is looked up only while its handle is empty, so Awake, Start and Create can all
  // call this, and a part missed once is tried again.
  if (!render) render = GetSceneObject().GetComponent<Platform::Engine::SpriteRenderer>();
  if (!finishPoint) {
    if (auto point = GetTransform().Find("FinishPoint"))
      finishPoint = point->GetSceneObject().GetComponent<Platform::Engine::SpriteRenderer>();
  }
}

Platform::Engine::Handle<MoveLineObj> MoveLineObj::Create(Platform::Engine::Transform* parent,
                                                          MapViewObjectHandle mapObject) {
  MapMain* frame = MapMain::Instance();
  AssetLoader* loader = frame != nullptr ? frame->FrameAssetLoader() : nullptr;
  if (loader == nullptr) return {};
  const auto object = loader->LoadGameObjectSync(PrefabPath, Platform::Engine::HandleOf(parent));
  if (!object) return {};
  Platform::Engine::Handle<MoveLineObj> line = object->GetComponent<MoveLineObj>();
  if (line) {
    line->FindParts();
    line->mapObject = std::move(mapObject);
  }
  return line;
}

bool MoveLineObj::ForceTurn(ForceEnum force, float& turn, float& factor) {
  const int32_t code = static_cast<int32_t>(force);
  if (code < 1 || code > 6) return false;
  // Force 3 reads index 2: 124 degrees, factor 0.026. When the result is false, both outputs are
  // left untouched.
  turn = kMoveLineTurns[static_cast<size_t>(code - 1)].rotation;
  factor = kMoveLineTurns[static_cast<size_t>(code - 1)].factor;
  return true;
}

bool MoveLineObj::IsVisable() const {
  return GetSceneObject().GetLayer() == kShownLayer;
}

MoveLineObj::ViewScale MoveLineObj::Scales() const {
  // The defaults apply both when no port is installed and when it returns no value for this
  // mapObject.
  if (ViewScales) {
    if (auto scales = ViewScales(mapObject)) return *scales;
  }
  return {};
}

void MoveLineObj::SetAlpha(float alpha) {
  if (Platform::Engine::SpriteRenderer* sprite = render.Get()) {
    Platform::Engine::Color color = sprite->GetColor();
    color.a = alpha;
    sprite->SetColor(color);
  }
}

void MoveLineObj::StopFade() {
  if (tweener != nullptr) tweener->Kill();
  tweener = nullptr;
}

void MoveLineObj::ResetPos(const Vector3& pos, ForceEnum force) {
  if (!IsVisable()) TransformHelper::SetLayer(GetTransform(), MapMain::Layer());
  const ViewScale scales = Scales();
  float xScale = scales.scaleMoveLine.x;
  float turn = 0;
  float factor = 0;
  // Force 4 at zoom 2 gives -9 degrees and x scale 0.086. For other forces the last rotation stays
  // and x comes from scaleMoveLine.
  if (ForceTurn(force, turn, factor)) {
    rotation = turn;
    xScale = scales.zoomFactor * factor;
  }
  GetTransform().SetLocalEulerAngles({0, 0, rotation});
  // Has to come before the alpha is restored; a fade left running would lower it again and, on
  // completion, move the line to the cache root's layer.
  StopFade();
  SetAlpha(1);
  GetTransform().SetLocalPosition({pos.x, pos.y, 0});
  GetTransform().SetLocalScale({xScale, scales.scaleMoveLine.y, scales.scaleMoveLine.z});
}

void MoveLineObj::Hide() {
  if (!IsVisable()) return;
  // A second Hide during a fade gets this far, since the layer has not changed yet; the new fade
  // starts from the current alpha and takes the full kFadeTime.
  StopFade();
  Platform::Engine::SpriteRenderer* sprite = render.Get();
  if (sprite == nullptr) return;
  // The tween callbacks hold handles instead of pointers, because the sprite or the line may be
  // destroyed before the fade ends; each callback tests its handle first.
  const auto target = Platform::Engine::HandleOf(sprite);
  const auto self = Platform::Engine::HandleOf(this);
  tweener = Platform::Engine::Tweens::To(
      [target] { return target ? target->GetColor().a : 0.0f; },
      [target](float alpha) {
        if (!target) return;
        Platform::Engine::Color color = target->GetColor();
        color.a = alpha;
        target->SetColor(color);
      },
      0.0f, kFadeTime);
  tweener->SetTarget(Platform::Engine::Handle<Platform::Engine::EngineObject>(target));
  tweener->OnComplete([self] {
    MoveLineObj* line = self.Get();
    if (line != nullptr && MapMain::CacheRoot)
      TransformHelper::SetLayer(line->GetTransform(), MapMain::CacheRoot->GetLayer());
  });
}
