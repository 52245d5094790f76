#pragma once

// HomeUI: the small world-space panels over the player's home map. It
// owns the building information panel, the construction menu and the
// registry of function-menu bubbles (one a building uid); the chest
// progress bars are UIHomeCleanChestProgress's own (static).
//
// The home map view reaches the UI through its forwarding calls and the
// UI reaches the view through IHomeUIHost, the few things it needs of it.
//
// Templates: each panel is loaded through HomeUI::TemplateLoader, whose
// default builds the template's shape in code (no template files ship).
//
// Ownership: the host is not owned and outlives the UI; the panels live
// under the map frame's cache root and survive Dispose.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <string_view>

#include "game_utils/lifecycle_comp.h"
#include "platform/engine/engine_object.h"
#include "platform/engine/placement.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/routine.h"

namespace Platform::Engine {
class Canvas;
class CanvasGroup;
class ComponentRegistry;
class SceneObject;
class Transform;
}  // namespace Platform::Engine

class BuildingFunMenusUI;
class BuildingInfoUI;
class ConstructionMenu;
class CustomGameObjectPool;
class HomeBuildingObj;
class PlayerHome;

// What the home UI needs of the home map view. Defaults: a live view
// without bubbles, building views or a cancel hook.
class IHomeUIHost {
 public:
  virtual ~IHomeUIHost() = default;
  virtual bool IsHostDestroyed() const { return false; }
  // The pool of function-menu bubble objects; null for none.
  virtual CustomGameObjectPool* BuildingFuncMenusUIObjPool() const { return nullptr; }
  // The building view under `buildingUid`, or null.
  virtual HomeBuildingObj* GetHomeBuildingObj(int64_t /*buildingUid*/) { return nullptr; }
  // The home model the view shows; null for none.
  virtual PlayerHome* GetPlayerHome() const { return nullptr; }
  // The script layer's cancel-build hook; empty while unset.
  virtual const std::function<void(bool isConstruction)>& Delegate_CancelBuild() const {
    static const std::function<void(bool)> none;
    return none;
  }
};

// The component on the node "HomeUI": the world-space canvas and the node
// the script layer puts home UI elements under. On creation the canvas
// takes the map camera as its event camera.
class HomeUIObj final : public LifecycleComp {
 public:
  Platform::Engine::Handle<Platform::Engine::Canvas> canvas;
  Platform::Engine::Handle<Platform::Engine::Transform> UITrans;

 protected:
  void OnCreate() override;
};

class HomeUI {
 public:
  using ObjectHandle = Platform::Engine::Handle<Platform::Engine::SceneObject>;
  using Routine = Platform::Engine::Routine;
  // Loads template `path` under `parent` synchronously; empty when
  // nothing loads.
  using Loader = std::function<ObjectHandle(std::string_view path, Platform::Engine::Transform* parent)>;

  static constexpr const char* kHomeUIChild = "HomeUI";

  // Scale of home UI elements; only the script layer reads and writes it.
  static inline Platform::Engine::Vector3 UI_Scale{0.0015f, 0.0015f, 0.0015f};
  // The panels' template loader; empty builds the shapes in code
  // (LoadTemplate).
  static inline Loader TemplateLoader;
  // Loads `path` under `parent` through TemplateLoader, or builds its
  // shape; empty for an unknown path or without a runtime.
  static ObjectHandle LoadTemplate(std::string_view path, Platform::Engine::Transform* parent);

  // Finds the child "HomeUI" of `transform` (made with its canvas, canvas
  // group, "UITrans" node and HomeUIObj when missing).
  HomeUI(IHomeUIHost* homeMapObject, Platform::Engine::Transform* transform);
  ~HomeUI();
  HomeUI(const HomeUI&) = delete;
  HomeUI& operator=(const HomeUI&) = delete;

  // Loads the two panels and the chest-bar pool, then waits one frame.
  Routine Load();
  // Fades the whole UI in from 0 over 0.5 s.
  void Show();
  // Only clears the visible flag: panels and alpha stay.
  void Hide();
  void SyncUIPos() {}
  void OnMapCameraLayerChanged(int32_t /*layer*/) {}
  void Dispose();
  void ChangeCanvasGroupAlpha(float alphaValue);
  Platform::Engine::Transform* UITrans() const;

  void ShowConstructionMenu(HomeBuildingObj* buildingObj, bool isLocal);
  void HideConstructionMenu();
  void CancelConstruction(bool isConstruction);

  // ---- function-menu bubbles ----
  void OnAppendBuildingFunMenus(HomeBuildingObj* homeBuildingObj);
  void OnRemoveBuildingFunMenus(int64_t buildingUid);
  void OnBuildingFunMenusValid(int64_t tempBuildingUid, int64_t buildingUid);
  BuildingFunMenusUI* GetBuildingFunMenusUI(int64_t buildingUid) const;
  Platform::Engine::Transform* GetBuildingRewardsTrans(int64_t buildingUid) const;
  // Always null: the bubbles offer no function buttons natively.
  Platform::Engine::Transform* GetBuildingMenusBtnByFunction(int64_t buildingUid, int32_t functionEnum) const;
  void OnChangeBubbleDragStatus(int64_t buildingUid, bool isDrag);
  // Logs only; `viewCallback` is not invoked.
  void OnChangeBubbleSelectStatus(int64_t buildingUid, bool isSelect, const std::function<void()>& viewCallback);

  bool IsVisible() const noexcept { return isVisible; }
  const std::map<int64_t, Platform::Engine::Handle<BuildingFunMenusUI>>& AllBuildingFunMenus() const noexcept {
    return allBuildingFunMenus;
  }
  HomeUIObj* UIObj() const { return uiObj.Get(); }
  Platform::Engine::CanvasGroup* GetCanvasGroup() const { return canvasGroup.Get(); }

  Platform::Engine::Handle<BuildingInfoUI> infoUI;
  Platform::Engine::Handle<ConstructionMenu> constructionMenu;

 private:
  IHomeUIHost* homeMapObject = nullptr;
  Platform::Engine::Handle<HomeUIObj> uiObj;
  Platform::Engine::Handle<Platform::Engine::CanvasGroup> canvasGroup;
  bool isVisible = false;
  std::map<int64_t, Platform::Engine::Handle<BuildingFunMenusUI>> allBuildingFunMenus;
};

// Registers HomeUIObj, BuildingInfoUI, ConstructionMenu, BuildingFunMenusUI
// and UIHomeCleanChestProgress (and LangText when missing).
void RegisterHomeUIComponents(Platform::Engine::ComponentRegistry& registry);
