#pragma once

// ConstructionMenu: the confirm and cancel buttons over the building being
// placed, with the count of that building already placed. Idle (no
// building) under the cache root; shown under the building view's menu
// node on the map layer.
//
// Confirming asks the home model to build; a placement the model refuses
// is cancelled with a warning and nothing is sent. In the local tutorial
// home the cancel button ignores touches.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>

#include "config/lang_text.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/selectable.h"
#include "game_utils/lifecycle_comp.h"
#include "platform/engine/engine_object.h"

namespace Platform::Engine {
class Button;
class Image;
class Transform;
}  // namespace Platform::Engine

class HomeBuildingDE;
class HomeBuildingObj;
class IHomeUIHost;
class LangText;

class ConstructionMenu final : public LifecycleComp {
 public:
  static constexpr const char* PrefabPath = "Prefabs/Map/Home/ConstructionMenu";
  static constexpr int32_t kCountLang = 920510051;
  static constexpr int32_t kRefusedLang = 950510111;

  // The menu loaded under the cache root and hidden; null when nothing
  // loads.
  static ConstructionMenu* Create(IHomeUIHost* homeMapObject);

  void Show(HomeBuildingObj* buildingObj, bool isLocal);
  void Hide();
  void SetCount();
  void CancelConstruction(bool isConstruction);
  void SubmitConstruction(std::function<void()> callback);
  void Dispose() override { homeBuildingDE = nullptr; }

  HomeBuildingDE* GetHomeBuildingDE() const noexcept { return homeBuildingDE; }
  void SetHomeBuildingDE(HomeBuildingDE* building) noexcept { homeBuildingDE = building; }
  // The confirm button's node (the tutorial points at it); null without.
  Platform::Engine::Transform* ConfirmBtnTrans() const;
  Platform::Engine::Button* CancelButton() const { return btn_Cancel.Get(); }
  Platform::Engine::Button* ConfirmButton() const { return btn_Confirm.Get(); }
  Platform::Engine::Image* CancelImage() const;
  Platform::Engine::Image* ContainerImage() const { return img_Container.Get(); }
  LangText* BuildingCountText() const { return text_BuildingCount.Get(); }

  IHomeUIHost* homeMapObject = nullptr;

 protected:
  void OnCreate() override;

 private:
  HomeBuildingDE* homeBuildingDE = nullptr;
  Platform::Engine::Handle<Platform::Engine::Image> img_Container;
  Platform::Engine::Handle<Platform::Engine::Button> btn_Cancel;
  Platform::Engine::Handle<Platform::Engine::Image> img_CancalIcon;
  Platform::Engine::Handle<Platform::Engine::Button> btn_Confirm;
  Platform::Engine::Handle<Platform::Engine::Image> img_ConfirmIcon;
  Platform::Engine::Handle<LangText> text_BuildingCount;
  // Scratch for a configured position; nothing reads it yet.
  [[maybe_unused]] float tempPosX = 0;
  [[maybe_unused]] float tempPosY = 0;
};
