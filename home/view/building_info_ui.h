#pragma once

// BuildingInfoUI: the ribbon shown over the selected building: its name,
// its level (hidden at the top level) and how many of it the player owns
// (hidden for single-count buildings). Shown under a building's menu node
// on the map layer, parked under the cache root otherwise.
//
// Show runs a two-stage pop-in; Hide a two-stage fade-out that re-parents
// the panel when it ends. A Show during the fade-out wins: the overtaken
// fade-out snaps the panel to its initial values and never re-parents it.
// Decorations hide at once.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>

#include "config/lang_text.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/render/graphic.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/tween.h"

namespace Platform::Engine {
class CanvasGroup;
class Image;
class Transform;
}  // namespace Platform::Engine

class HomeBuildingDE;
class IHomeUIHost;
class LangText;

class BuildingInfoUI final : public LifecycleComp {
 public:
  using Vector3 = Platform::Engine::Vector3;
  using Callback = std::function<void()>;

  static constexpr const char* PrefabPath = "Prefabs/Map/Home/BuildingInfoPanel";
  static constexpr int32_t kLvLang = 920512061;
  static constexpr int32_t kCountLang = 920510051;
  static constexpr int32_t kDecorationType = 2;

  // The panel loaded under the cache root and hidden; null when nothing
  // loads.
  static BuildingInfoUI* Create(IHomeUIHost* homeMapObject);

  // Nothing for a null building or node, the building already held, or
  // while shown.
  void Show(HomeBuildingDE* homeBuildingDE, Platform::Engine::Transform* trans_Menus);
  void Hide();
  void SetBuildingInfo(HomeBuildingDE* homeBuildingDE);
  void DoSelectedAni();
  void DoUnselectedAni(Callback callBack);
  void DoFadeOut(Callback callBack);
  // Kills the second-stage and move tweens.
  void Dispose() override;

  bool IsShow() const noexcept { return showStatus; }
  HomeBuildingDE* GetHomeBuildingDE() const noexcept { return homeBuildingDE; }
  bool IsSelect() const noexcept { return isSelect; }
  Platform::Engine::CanvasGroup* ContainerGroup() const { return canvasGroup_Container.Get(); }
  Platform::Engine::CanvasGroup* LevelGroup() const { return canvasGroup_Level.Get(); }
  LangText* NameText() const { return text_NameValue.Get(); }
  LangText* LvText() const { return text_LvValue.Get(); }
  LangText* TotalCountText() const { return text_TotalCount.Get(); }
  Platform::Engine::Image* NameImage() const { return img_Name.Get(); }
  Platform::Engine::Image* LevelImage() const { return img_Level.Get(); }

  IHomeUIHost* homeMapObject = nullptr;
  Vector3 InitPos{0, -15, 0};
  Vector3 StagePos_1{0, 0, 0};
  int32_t InitFade = 0;
  float StageFade_1 = 0.8f;
  float StageFade_2 = 1;
  Vector3 InitScale{0.9f, 0.95f, 1};
  Vector3 StageScale_1{1.1f, 1.05f, 1};
  Vector3 StageScale_2{1, 1, 1};
  float StageTime_1 = 0.1f;
  float StageTime_2 = 0.1f;

 protected:
  void OnCreate() override;

 private:
  Platform::Engine::Handle<Platform::Engine::CanvasGroup> canvasGroup_Container;
  Platform::Engine::Handle<Platform::Engine::Image> img_Name;
  Platform::Engine::Handle<Platform::Engine::CanvasGroup> canvasGroup_Name;
  Platform::Engine::Handle<LangText> text_NameValue;
  Platform::Engine::Handle<Platform::Engine::Image> img_Level;
  Platform::Engine::Handle<Platform::Engine::CanvasGroup> canvasGroup_Level;
  Platform::Engine::Handle<LangText> text_LvValue;
  Platform::Engine::Handle<LangText> text_TotalCount;
  HomeBuildingDE* homeBuildingDE = nullptr;
  float tempPosX = 0;
  float tempPosY = 0;
  bool showStatus = false;
  bool isSelect = false;
  Platform::Engine::TweenHandle canvasGroupTweener;
  Platform::Engine::TweenHandle fadeTweener;
  Platform::Engine::TweenHandle scaleTweener1;
  Platform::Engine::TweenHandle localMoveTweener;
  Platform::Engine::TweenHandle scaleTweener2;

  void Bind();
  Platform::Engine::TweenHandle FadeTo(float alpha, float duration);
  Platform::Engine::TweenHandle ScaleTo(const Vector3& scale, float duration);
  Platform::Engine::TweenHandle MoveTo(const Vector3& position, float duration);
};
