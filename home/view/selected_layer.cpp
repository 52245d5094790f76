/*
 * Marks a selected building with four arrows, one at each edge of its area, that swell and shrink
 * until hidden. Selecting positions the arrows, starts an endless tween for each and then
 * activates them; hiding deactivates them, stops the tweens and restores the scale. Arrows are
 * held as handles, and an absent one is skipped at each step.
 */
#include "home/view/selected_layer.h"

#include "config/config_params.h"
#include "home/building_location_comp.h"
#include "home/home_building_de.h"
#include "home/view/home_prop_host.h"
#include "map/element_area.h"
#include "map_data/map_basic_data.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace {

Platform::Engine::Handle<Platform::Engine::Transform> Child(Platform::Engine::Transform* parent, const char* name) {
  return parent != nullptr ? parent->Find(name) : Platform::Engine::Handle<Platform::Engine::Transform>();
}

void SetActive(Platform::Engine::Transform* arrow, bool active) {
  if (arrow != nullptr) arrow->GetSceneObject().SetActive(active);
}

}  // namespace

SelectedLayer::SelectedLayer(IHomePropHost* map, Platform::Engine::Transform* trans)
    : arrow_T(Child(trans, "Arrow_T")),
      arrow_L(Child(trans, "Arrow_L")),
      arrow_R(Child(trans, "Arrow_R")),
      arrow_B(Child(trans, "Arrow_B")),
      mapObject(map),
      transform(trans) {}

std::array<Platform::Engine::Transform*, 4> SelectedLayer::Arrows() const {
  return {arrow_T.Get(), arrow_L.Get(), arrow_R.Get(), arrow_B.Get()};
}

Platform::Engine::TweenHandle SelectedLayer::Pulse(Platform::Engine::Transform* arrow, float start, float end) {
  if (arrow == nullptr) return nullptr;
  arrow->SetLocalScale({start, start, start});
  // The tween's callbacks capture a handle, not the raw pointer, because the tween loops without
  // end and may outlast the arrow; once the handle is empty they touch nothing.
  const auto handle = Platform::Engine::HandleOf(arrow);
  Platform::Engine::TweenHandle tween = Platform::Engine::Tweens::To(
      [handle] { return handle ? handle->GetLocalScale() : Vector3{}; },
      [handle](Vector3 s) {
        if (handle) handle->SetLocalScale(s);
      },
      Vector3{end, end, end}, kPulseTime);
  tween->SetTarget(handle).SetLoops(-1, Platform::Engine::LoopType::Yoyo);
  return tween;
}

void SelectedLayer::SetSelectedBuilding(HomeBuildingDE* building) {
  if (building == nullptr) return;
  const auto& config = building->FunPosConfig();
  // Config scales are percentages: 80 becomes 0.8. Without a config both ends are 0, so the arrows
  // are active but scaled to nothing.
  const float start = config != nullptr ? static_cast<float>(config->DirectArrowMinScale) / 100.0f : 0.0f;
  const float end = config != nullptr ? static_cast<float>(config->DirectArrowScale) / 100.0f : 0.0f;
  // Without a location, or without a grid in ShowArrows, the arrows keep their last position but
  // still pulse and show.
  if (const BuildingLocationComp* location = building->Location()) ShowArrows(location->GetElementArea());
  tw_T = Pulse(arrow_T.Get(), start, end);
  tw_L = Pulse(arrow_L.Get(), start, end);
  tw_R = Pulse(arrow_R.Get(), start, end);
  tw_B = Pulse(arrow_B.Get(), start, end);
  for (Platform::Engine::Transform* arrow : Arrows()) SetActive(arrow, true);
}

void SelectedLayer::ShowArrows(const ElementArea& area) {
  const std::shared_ptr<const MapBasicData> grid = mapObject != nullptr ? mapObject->BasicData() : nullptr;
  if (grid == nullptr) return;
  const auto at = [&grid](int32_t col, int32_t row) { return Vector3{grid->PosX(col, row), grid->PosY(col, row), 0}; };
  const Vector3 lt = at(area.LTCol(), area.LTRow());
  const Vector3 rt = at(area.RTCol(), area.RTRow());
  const Vector3 rb = at(area.RBCol(), area.RBRow());
  const Vector3 lb = at(area.LBCol(), area.LBRow());
  const float dx = grid->viewTiledHW / kEdgeOffset;
  const float dy = grid->viewTiledHH / kEdgeOffset;
  const auto place = [](Platform::Engine::Transform* arrow, const Vector3& a, const Vector3& b, float ox, float oy) {
    if (arrow != nullptr) arrow->SetPosition({(a.x + b.x) / 2 + ox, (a.y + b.y) / 2 + oy, 0});
  };
  // Each arrow sits at the middle of its edge, shifted by its own pair of signs. With lt (0, 0),
  // rt (40, 20), dx 10 and dy 5, arrow_T lands at (30, 15). When all four corners share a cell,
  // the offsets alone keep the arrows apart.
  place(arrow_T.Get(), lt, rt, dx, dy);
  place(arrow_R.Get(), rt, rb, dx, -dy);
  place(arrow_B.Get(), rb, lb, -dx, -dy);
  place(arrow_L.Get(), lb, lt, -dx, dy);
}

void SelectedLayer::HideSelectedBuilding() {
  HideArrows();
  KillTween();
}

void SelectedLayer::HideArrows() {
  for (Platform::Engine::Transform* arrow : Arrows()) SetActive(arrow, false);
  KillTween();
}

void SelectedLayer::KillTween() {
  for (Platform::Engine::TweenHandle* tween : {&tw_T, &tw_L, &tw_R, &tw_B}) {
    if (*tween) (*tween)->Kill(false);
    *tween = nullptr;
  }
  // Resetting comes after the kill, since a running tween would overwrite the scale. Null tween
  // handles are skipped above, so a repeated call only rewrites the scale.
  for (Platform::Engine::Transform* arrow : Arrows())
    if (arrow != nullptr) arrow->SetLocalScale(Scale);
}
