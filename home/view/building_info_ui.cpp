// The building information panel: placement, texts and its two animations.

#include "home/view/building_info_ui.h"

#include <exception>
#include <string>

#include "account/data_main.h"
#include "config/config_params.h"
#include "config/lang_text.h"
#include "game_utils/c_vector.h"
#include "game_utils/format_tools.h"
#include "game_utils/ports/config_tools_hooks.h"
#include "game_utils/transform_helper.h"
#include "home/home_building_de.h"
#include "home/player_home_data.h"
#include "home/view/home_ui.h"
#include "home/view/home_ui_internal.h"
#include "map/frame/map_main.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

using Platform::Engine::CanvasGroup;
using Platform::Engine::Transform;
using Platform::Engine::TweenHandle;
using Platform::Engine::Tweens;

namespace {

constexpr const char* kNameSprite = "UIAtlas/Home/Map/Home_Building_Bg_BuildingNameRibbon";
constexpr const char* kLevelSprite = "UIAtlas/Common_Frame/Common_Bg_FlyWord";
// The fade ends 0.1 s before the move, so the container is already invisible when DoFadeOut's
// callback runs at 0.4 s.
constexpr float kFadeOutTime = 0.3f;
constexpr float kFadeOutMoveTime = 0.4f;
constexpr float kFadeOutY = 50;

// Accepts a null or finished tween, so callers need not track which animation stage was ever
// started.
void BiuKill(TweenHandle& tween) {
  if (tween != nullptr && tween->IsActive()) tween->Kill();
}

// Parks `panel` under the cache root on its layer.
void BiuPark(Transform& panel) {
  if (!MapMain::CacheRoot) return;
  TransformHelper::SetLayer(panel, MapMain::CacheRoot->GetLayer());
  panel.SetParent(&MapMain::CacheRoot->GetTransform());
}

}  // namespace

// Falls back in two steps: with no text for `lang` the bare number is shown (7 gives "7"), and a
// text the formatter throws on is returned unformatted. The caller therefore gets something to
// display in both cases.
std::string HomeUILangFormat(int32_t lang, int32_t value) {
  const CommonLang::Str format = ConfigToolsHooks::GetLanguageValue(lang);
  if (format.IsNull()) return std::to_string(value);
  try {
    return FormatTools::FormatString(format.str(), CommonLang::Dyn(value));
  } catch (const std::exception&) {
    return format.str();  // a malformed text shows as it stands
  }
}

// Uses the component the template carries, or adds one if it has none. The Hide call finds
// showStatus false on a new panel, so it plays no animation and the panel stays under the cache
// root where it was loaded.
BuildingInfoUI* BuildingInfoUI::Create(IHomeUIHost* homeMapObject) {
  Transform* cache = MapMain::CacheRoot ? &MapMain::CacheRoot->GetTransform() : nullptr;
  auto object = HomeUI::LoadTemplate(PrefabPath, cache);
  if (!object) return nullptr;
  auto panel = object->GetComponent<BuildingInfoUI>();
  if (!panel) panel = object->AddComponent<BuildingInfoUI>();
  panel->homeMapObject = homeMapObject;
  panel->Hide();
  return panel.Get();
}

void BuildingInfoUI::OnCreate() {
  LifecycleComp::OnCreate();
  Bind();
}

void BuildingInfoUI::Bind() {
  Transform& root = GetTransform();
  // The Name and Level nodes each supply both an image and a canvas group. SetBuildingInfo tests a
  // handle before using it, so an empty one only skips its own part of the panel.
  canvasGroup_Container = HomeUIGet<CanvasGroup>(root, {"Container"});
  img_Name = HomeUIGet<Platform::Engine::Image>(root, {"Container", "Name"});
  canvasGroup_Name = HomeUIGet<CanvasGroup>(root, {"Container", "Name"});
  text_NameValue = HomeUIGet<LangText>(root, {"Container", "Name", "ValueText"});
  img_Level = HomeUIGet<Platform::Engine::Image>(root, {"Container", "Level"});
  canvasGroup_Level = HomeUIGet<CanvasGroup>(root, {"Container", "Level"});
  text_LvValue = HomeUIGet<LangText>(root, {"Container", "Level", "ValueText"});
  text_TotalCount = HomeUIGet<LangText>(root, {"Container", "TotalCountText"});
  if (img_Name) img_Name->SetSprite(kNameSprite);
  if (img_Level) img_Level->SetSprite(kLevelSprite);
}

// Because showStatus blocks a second call, switching to another building needs a Hide first. Hide
// clears the flag at once, so Show may follow while the fade-out is still running.
void BuildingInfoUI::Show(HomeBuildingDE* building, Transform* trans_Menus) {
  if (building == nullptr || trans_Menus == nullptr || building == homeBuildingDE || showStatus) return;
  showStatus = true;
  SetBuildingInfo(building);
  Transform& panel = GetTransform();
  panel.SetParent(trans_Menus);
  panel.SetLocalPosition({0, 0, 0});
  panel.SetLocalScale({1, 1, 1});
  TransformHelper::SetLayer(panel, MapMain::Layer());
  DoSelectedAni();
}

void BuildingInfoUI::SetBuildingInfo(HomeBuildingDE* building) {
  homeBuildingDE = building;
  // Undoes DoFadeOut, which leaves the container at alpha 0 and y 50. This comes before the null
  // check, so passing null also restores the container and drops the held building.
  if (CanvasGroup* group = canvasGroup_Container.Get()) {
    group->SetAlpha(1);
    group->GetTransform().SetLocalPosition({0, 0, 0});
  }
  if (building == nullptr) return;
  const auto& base = building->BaseConfig();
  const auto& pos = building->FunPosConfig();
  // A missing config position leaves the node where it was, which may be the place set for the
  // previous building.
  const auto place = [](Transform& node, const CommonLang::Ref<CVector2>& at) {
    if (at != nullptr) node.SetLocalPosition({at->x, at->y, 0});
  };
  if (LangText* name = text_NameValue.Get())
    name->SetText(ConfigToolsHooks::GetLanguageValue(base != nullptr ? base->BuildingName : 0));
  if (img_Name && pos != nullptr) place(img_Name->GetTransform(), pos->NamePosition);
  // The level node is hidden through alpha, not disabled, so the other branch must set alpha back
  // to 1 when the panel moves on from a top-level building.
  if (!building->IsMaxLv()) {
    if (LangText* lv = text_LvValue.Get()) lv->SetText(CommonLang::Str(HomeUILangFormat(kLvLang, building->Lv())));
    if (img_Level && pos != nullptr) place(img_Level->GetTransform(), pos->LvPosition);
    if (CanvasGroup* level = canvasGroup_Level.Get()) level->SetAlpha(1);
  } else if (CanvasGroup* level = canvasGroup_Level.Get()) {
    level->SetAlpha(0);
  }
  LangText* total = text_TotalCount.Get();
  if (total == nullptr) return;
  if (base != nullptr && base->MaxNum == 1) {
    total->SetEnabled(false);
    return;
  }
  const auto& data = DataMain::playerHomeData;
  // Missing home data counts as owning none, so the text is formatted with 0.
  const int32_t count = data != nullptr ? data->GetBuildingCountByBuildingBaseCid(building->BuildingBaseCid()) : 0;
  total->SetText(CommonLang::Str(HomeUILangFormat(kCountLang, count)));
  if (pos != nullptr) place(total->GetTransform(), pos->CountsPosition);
  total->SetEnabled(true);
}

// Returns null without a container group; callers must test for that before chaining a completion.
// Alpha runs on the container, while ScaleTo and MoveTo act on the panel's own transform.
TweenHandle BuildingInfoUI::FadeTo(float alpha, float duration) {
  CanvasGroup* group = canvasGroup_Container.Get();
  if (group == nullptr) return nullptr;
  auto handle = canvasGroup_Container;
  TweenHandle tween = Tweens::To([handle] { return handle->GetAlpha(); },
                                 [handle](float a) { handle->SetAlpha(a); }, alpha, duration);
  tween->SetTarget(Platform::Engine::HandleOf(group));
  return tween;
}

TweenHandle BuildingInfoUI::ScaleTo(const Vector3& scale, float duration) {
  Transform* self = &GetTransform();
  TweenHandle tween = Tweens::To([self] { return self->GetLocalScale(); },
                                 [self](Vector3 v) { self->SetLocalScale(v); }, scale, duration);
  tween->SetTarget(Platform::Engine::HandleOf(self));
  return tween;
}

TweenHandle BuildingInfoUI::MoveTo(const Vector3& position, float duration) {
  Transform* self = &GetTransform();
  TweenHandle tween = Tweens::To([self] { return self->GetLocalPosition(); },
                                 [self](Vector3 v) { self->SetLocalPosition(v); }, position, duration);
  tween->SetTarget(Platform::Engine::HandleOf(self));
  return tween;
}

// With the default values, stage one takes 0.1 s from alpha 0, y -15 and scale (0.9, 0.95) to
// alpha 0.8, y 0 and an overshoot of (1.1, 1.05). Stage two takes another 0.1 s to reach alpha 1
// and scale 1. Setting isSelect first tells a fade-out still under way that it has been overtaken.
void BuildingInfoUI::DoSelectedAni() {
  isSelect = true;
  BiuKill(canvasGroupTweener);
  if (CanvasGroup* group = canvasGroup_Container.Get()) group->SetAlpha(static_cast<float>(InitFade));
  GetTransform().SetLocalPosition(InitPos);
  GetTransform().SetLocalScale(InitScale);
  canvasGroupTweener = FadeTo(StageFade_1, StageTime_1);
  localMoveTweener = MoveTo(StagePos_1, StageTime_1);
  scaleTweener2 = ScaleTo(StageScale_1, StageTime_1);
  if (canvasGroupTweener == nullptr) return;
  canvasGroupTweener->OnComplete([this] {
    fadeTweener = FadeTo(StageFade_2, StageTime_2);
    scaleTweener1 = ScaleTo(StageScale_2, StageTime_2);
  });
}

void BuildingInfoUI::Hide() {
  if (showStatus) {
    showStatus = false;
    // Parking waits for the callback, since re-parenting at once would take the panel off the map
    // before its fade-out was seen.
    DoUnselectedAni([this] { BiuPark(GetTransform()); });
  }
  // Cleared only after DoUnselectedAni, which reads the building's type to choose the decoration
  // shortcut. Once it is null, Show accepts the same building again.
  homeBuildingDE = nullptr;
}

// Mirrors the pop-in: 0.1 s to y -15, scale (1.1, 1.05) and alpha 0.8, then 0.1 s to alpha 0 and
// scale (0.9, 0.95). The callback runs at the end of stage two, or at once for decorations and
// when there is no container group to fade.
void BuildingInfoUI::DoUnselectedAni(Callback callBack) {
  isSelect = false;
  if (homeBuildingDE != nullptr && homeBuildingDE->BuildingType() == kDecorationType) {
    if (callBack) callBack();
    return;  // decorations hide without animation
  }
  // Both first stages share canvasGroupTweener, so starting either animation stops the other's
  // fade.
  BiuKill(canvasGroupTweener);
  localMoveTweener = MoveTo(InitPos, StageTime_1);
  scaleTweener2 = ScaleTo(StageScale_1, StageTime_1);
  canvasGroupTweener = FadeTo(StageFade_1, StageTime_1);
  if (canvasGroupTweener == nullptr) {
    if (callBack) callBack();
    return;
  }
  canvasGroupTweener->OnComplete([this, callBack = std::move(callBack)] {
    if (isSelect) {  // shown again meanwhile
      if (CanvasGroup* group = canvasGroup_Container.Get()) group->SetAlpha(static_cast<float>(InitFade));
      GetTransform().SetLocalPosition(InitPos);
      GetTransform().SetLocalScale(InitScale);
      return;
    }
    fadeTweener = FadeTo(static_cast<float>(InitFade), StageTime_2);
    scaleTweener1 = ScaleTo(InitScale, StageTime_2);
    if (fadeTweener == nullptr) return;
    // isSelect is tested a second time because a Show can also arrive during stage two; without
    // the test the callback would park a panel that is on display again.
    fadeTweener->OnComplete([this, callBack] {
      if (!isSelect && callBack) callBack();
    });
  });
}

// Moves the container, not the panel, to local y 50, an absolute height and not an offset; x and z
// stay as they are. showStatus and the held building are untouched, so this does not replace Hide.
void BuildingInfoUI::DoFadeOut(Callback callBack) {
  CanvasGroup* group = canvasGroup_Container.Get();
  if (group == nullptr) {
    if (callBack) callBack();
    return;
  }
  FadeTo(0, kFadeOutTime);
  Transform* container = &group->GetTransform();
  Vector3 end = container->GetLocalPosition();
  end.y = kFadeOutY;
  TweenHandle move = Tweens::To([container] { return container->GetLocalPosition(); },
                                [container](Vector3 v) { container->SetLocalPosition(v); }, end, kFadeOutMoveTime);
  move->SetTarget(Platform::Engine::HandleOf(container));
  move->OnComplete([callBack = std::move(callBack)] {
    if (callBack) callBack();
  });
}

// The handles are nulled after the kill, so calling this again does nothing further.
void BuildingInfoUI::Dispose() {
  for (TweenHandle* tween : {&fadeTweener, &scaleTweener1, &localMoveTweener, &scaleTweener2}) {
    BiuKill(*tween);
    *tween = nullptr;
  }
}
