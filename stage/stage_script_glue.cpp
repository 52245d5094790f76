/*
 * Installs default lambdas in the hooks of a stage map and its view. The entry hooks run
 * StageGlueExploreOpenedAreas, which asks StageGlueIsOpenedArea about each area of the map's data,
 * and the foreground and background hooks reparent the view through SgMoveView.
 */
#include "stage/stage_script_glue.h"

#include <memory>

#include "account/data_main.h"
#include "map/frame/map_main.h"
#include "map_data/map_basic_data.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "protocol/gamepb/venture_records.pb.h"
#include "stage/data/player_personal_stage_data.h"
#include "stage/scene_stage_map.h"
#include "stage/stage_map_object.h"

namespace {

// Relies on the hook converting to false while empty. Scripts may therefore set a hook before
// this, and it is kept, or assign it afterwards and replace the default.
template <class Hook, class Value>
void SgFill(Hook& hook, Value&& value) {
  if (!hook) hook = std::forward<Value>(value);
}

// The view goes under the shown map root in front and back under the
// cache root behind, as the scripts move it.
void SgMoveView(SceneStageMap& map, Platform::Engine::SceneObject* root) {
  StageMapObject* view = map.StageObject();
  // With either side missing the view stays under its present parent.
  if (view == nullptr || root == nullptr) return;
  view->GetTransform().SetParent(&root->GetTransform());
}

}  // namespace

bool StageGlueIsOpenedArea(int32_t areaId) {
  const auto data = DataMain::PlayerPersonalStageData;
  const std::shared_ptr<gamepb::VentureUser> user = data != nullptr ? data->StageInfo() : nullptr;
  if (user == nullptr) return false;
  if (user->has_area() && user->area().id() == areaId) return true;
  for (const gamepb::VentureAreaPassedInfo& passed : user->passedareas())
    if (passed.id() == areaId) return true;
  return false;
}

void StageGlueExploreOpenedAreas(SceneStageMap& map) {
  const MapBasicData* data = map.BasicData();
  if (data == nullptr) return;
  // Passes the address of the table's own set, so no cells are copied.
  for (const auto& [areaId, cells] : data->allAreaGrids)
    if (StageGlueIsOpenedArea(areaId)) map.ViewSetExploreGridsByHashSet(&cells);
}

void GlueSceneStageMap(SceneStageMap& map) {
  // The map stores these lambdas, so a strong pointer in them would keep the map alive for good.
  // The map must already be owned by a shared_ptr, or lock() yields nothing.
  const std::weak_ptr<SceneStageMap> weak = map.weak_from_this();
  SgFill(map.EnterServerMapHandler, [weak](const std::shared_ptr<gamepb::VentureUser>&) {
    if (const auto alive = weak.lock()) StageGlueExploreOpenedAreas(*alive);
  });
  SgFill(map.EnterServerMapStepHandler, [] { return true; });
  SgFill(map.EnterLocalMapHandler, [weak] {
    if (const auto alive = weak.lock()) {
      StageGlueExploreOpenedAreas(*alive);
      // Set after the exploring, so code that sees the flag finds the open areas already handled.
      alive->EnterSuccess = true;
    }
  });
  SgFill(map.StageMapToForeGroundHandler, [weak] {
    if (const auto alive = weak.lock()) SgMoveView(*alive, MapMain::Root.Get());
  });
  SgFill(map.StageMapToBackGroundHandler, [weak] {
    if (const auto alive = weak.lock()) SgMoveView(*alive, MapMain::CacheRoot.Get());
  });
  SgFill(map.ConfigLoadedSuccessHandler, [] {});
  SgFill(map.ChapterAreaIsOpendHandler, [](int32_t areaId) { return StageGlueIsOpenedArea(areaId); });
}

void GlueStageMapObject(StageMapObject& view) {
  SgFill(view.HandlerEnterGameSuccess, [] {});
  SgFill(view.HandlerStageMapUpdateAways, [](float) {});
}
