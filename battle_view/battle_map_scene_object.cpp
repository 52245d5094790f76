/*
 * Holds one battle map's data for its view and passes tile work to the surface layer that Awake
 * adds to the same object. SetMapData comes first: it derives the centre and corners, builds the
 * touch camera from them and binds the layer to this object. ShowMap can then wait for the tiles,
 * while EnterMap and OuterMap switch them. Border effects are separate and take their places from
 * the battle's scene.
 */
#include "battle_view/battle_map_scene_object.h"

#include <utility>

#include "battle_rules/scenes/map_battle_scene.h"
#include "battle_rules/scenes/map_scene_bord.h"
#include "battle_rules/scenes/scene_tools.h"
#include "battle_flow/battle_main.h"
#include "battle_rules/rules/halvo_scene_prop.h"
#include "battle_view/battle_map_suface_layer.h"
#include "battle_view/map_battle_object.h"
#include "game_utils/particels_order_set.h"
#include "game_utils/transform_helper.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_view_data.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

BattleMapSceneConfigParam BattleMapSceneConfigParam::defaultParam{0.356f, 0.48f, 0.48f, 0.063f};

// Repeats the four values of the initializer above, so the two lists must change together. Scene
// objects that already exist keep their own copy.
void BattleMapSceneConfigParam::ResetForTests() { defaultParam = {0.356f, 0.48f, 0.48f, 0.063f}; }

void BattleMapSceneObject::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<BattleMapSceneObject, Platform::Engine::Behaviour>("BattleMapSceneObject",
                                                                      "Game.Battle.BattleMapSceneObject");
}

BattleMapSceneObject::BattleMapSceneObject() : configParam(BattleMapSceneConfigParam::defaultParam) {}
BattleMapSceneObject::~BattleMapSceneObject() = default;

void BattleMapSceneObject::Awake() {
  sufaceLayer = GetSceneObject().AddComponent<BattleMapSufaceLayer>();
  Success = false;
}

void BattleMapSceneObject::Update() {
  // There is no touch camera until SetMapData has received basic data.
  if (fingerTouch != nullptr) fingerTouch->Update();
}

void BattleMapSceneObject::OnDestroy() {
  IsDestroy = true;
  assetLoader.Destroy();
}

void BattleMapSceneObject::SetMapData(MapBattleObject* view, std::shared_ptr<MapBasicData> basic,
                                      std::shared_ptr<MapViewData> viewMap) {
  battleObject = view;
  basicData = std::move(basic);
  viewData = std::move(viewMap);
  // With null basic data the three pointers are already replaced, but the centre, the corners, the
  // touch camera and the layer's binding stay as they were.
  if (basicData == nullptr) return;
  const MapBasicData& map = *basicData;
  const int32_t cols = map.MaxCols();
  const int32_t rows = map.MaxRows();
  // Integer division picks the centre cell: a map of 9 columns and 8 rows gives cell (4, 4), and
  // one of 10 columns and 8 rows gives (5, 4).
  CenterX = map.PosX(cols / 2, rows / 2, true);
  CenterY = map.PosY(cols / 2, rows / 2, true);
  // The corners go round the map, so neighbouring entries are the ends of one edge.
  // LineMapGridIntersect depends on this order.
  vixPos = {map.Pos(0, 0, true), map.Pos(cols - 1, 0, true), map.Pos(cols - 1, rows - 1, true),
            map.Pos(0, rows - 1, true)};
  // Later calls refresh vixPos but keep the existing camera with the settings it was built with.
  // The corners are computed above because the constructor takes them.
  if (fingerTouch == nullptr) {
    const HalvoCommon::HalvoSceneProp* prop = battleObject != nullptr ? battleObject->SceneProp() : nullptr;
    // Without the scene's properties, their default.
    const bool enable = prop != nullptr ? prop->OpenTouchDrag : HalvoCommon::HalvoSceneProp().OpenTouchDrag;
    fingerTouch = std::make_unique<MapFingerTouch>(this, enable, BattleMain::BattleCameraComp, 1.7f, 0.5f,
                                                   map.viewTiledW, 0.07f, vixPos);
  }
  if (BattleMapSufaceLayer* layer = sufaceLayer.Get()) layer->SetMapObject(this);
}

Platform::Engine::Routine BattleMapSceneObject::ShowMap() {
  bool done = false;
  if (BattleMapSufaceLayer* layer = sufaceLayer.Get()) {
    // The callback writes to a local of this routine, so the routine must stay alive until the
    // layer has called it. The loop below checks the flag once a frame and does not wait at all if
    // it is already set.
    layer->TaskCreateAllMap([&done] { done = true; });
  } else {
    // With no layer there is nothing to build, and the map counts as shown at once.
    done = true;
  }
  while (!done) co_await Platform::Engine::NextFrame{};
  Success = true;
}

void BattleMapSceneObject::EnterMap() {
  if (BattleMapSufaceLayer* layer = sufaceLayer.Get()) layer->EnterMap();
}

void BattleMapSceneObject::OuterMap() {
  if (BattleMapSufaceLayer* layer = sufaceLayer.Get()) layer->OuterMap();
}

bool BattleMapSceneObject::LineMapGridIntersect(float ux, float uy, float tx, float ty, float& ox, float& oy) const {
  ox = 0;
  oy = 0;
  for (size_t i = 0; i < vixPos.size(); ++i) {
    const Platform::Engine::Vector2& a = vixPos[i];
    // The remainder closes the outline: for i = 3 the next corner is 0, which gives the edge 3→0.
    const Platform::Engine::Vector2& b = vixPos[(i + 1) % vixPos.size()];
    float x = 0;
    float y = 0;
    // Goes by corner order, not by distance: a segment that crosses both 1→2 and 3→0 reports the
    // point on 1→2, even if it starts nearer to 3→0. The locals keep the result at (0, 0) when an
    // edge test fails.
    if (HalvoCommon::SceneTools::LineLineIntersect(ux, uy, tx, ty, a.x, a.y, b.x, b.y, x, y)) {
      ox = x;
      oy = y;
      return true;
    }
  }
  return false;
}

Platform::Engine::Handle<Platform::Engine::SceneObject> BattleMapSceneObject::LoadBorderEffect(int32_t order) {
  Platform::Engine::Handle<Platform::Engine::SceneObject> effect =
      assetLoader.LoadGameObjectSync(Path_BorderEffect, Platform::Engine::HandleOf(&GetTransform()));
  // An empty handle goes back to the caller, which has to test it before use.
  if (!effect) return effect;
  TransformHelper::SetLayer(effect->GetTransform(), GetSceneObject().GetLayer());
  if (auto orders = ParticelsOrderSet::AddParticelsOrderSet(&effect->GetTransform())) orders->SetSortingOrder(order);
  return effect;
}

void BattleMapSceneObject::CreateBorderEffects() {
  HalvoCommon::MapBattleScene* scene = battleObject != nullptr ? battleObject->BattleScene() : nullptr;
  HalvoCommon::MapSceneBord* bord = scene != nullptr ? scene->MapBorder() : nullptr;
  if (bord == nullptr) return;
  struct Placement {
    // Points into the border object, so a placement is valid only while that border lives; the
    // array does not outlast this call.
    const CommonLang::Vector::Vector2* pos;
    int32_t order;
    Platform::Engine::Vector3 euler;
  };
  // The posMT and posMB effects share one set of angles, posMR and posML the other. Orders 42 and
  // 40 make the posMR and posMB effects draw over the other two where they overlap.
  const Placement placements[] = {{&bord->posMT, 40, {-45, 45.5f, -36}},
                                  {&bord->posMR, 42, {45, 45.5f, 36}},
                                  {&bord->posMB, 42, {-45, 45.5f, -36}},
                                  {&bord->posML, 40, {45, 45.5f, 36}}};
  for (const Placement& p : placements) {
    Platform::Engine::Handle<Platform::Engine::SceneObject> effect = LoadBorderEffect(p.order);
    // A failed load skips this place only; the remaining ones are still tried.
    if (!effect) continue;
    Platform::Engine::Transform& node = effect->GetTransform();
    // The place is set in world space, while scale and angles below are relative to this object,
    // the effect's parent.
    node.SetPosition({p.pos->x, p.pos->y, 0});
    node.SetLocalScale({-0.00001298f, 0.0000088f, 0});
    node.SetLocalEulerAngles(p.euler);
  }
}
