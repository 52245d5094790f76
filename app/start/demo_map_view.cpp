/*
 * Draws one loaded map through a map object, with a small controller in the place of the game's
 * own map control. The constructor builds the scene object, wires object, camera layer and
 * controller to each other by bare pointers, then starts the load routine. Once Ready() is true,
 * Show() gives the object its map and sets the camera, and MoveTo() shifts it later. Size changes
 * come back from the camera layer through OnScale, which passes a new zoom layer on to the surface
 * layer. The view owns the controller and must destroy the object before it.
 */
#include "app/start/demo_map_view.h"

#include <stdexcept>
#include <utility>

#include "frame/lua_script.h"
#include "map/base_map.h"
#include "map/frame/game_base_map.h"
#include "map/frame/map_ctrl.h"
#include "map/frame/map_main.h"
#include "map_data/map_basic_data.h"
#include "map_data/map_value_res.h"
#include "map_data/map_view_data.h"
#include "map_view/i_map_ctrl_event.h"
#include "map_view/map_basic_layer.h"
#include "map_view/map_object.h"
#include "map_view/map_suface_layer.h"
#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace tolvane {

namespace Engine = Platform::Engine;

// The logic map stand-in: no exploration, no units.
class DemoMapViewBaseMap final : public BaseMap {
 public:
  ExploreComp* GetExploreComp() override { return nullptr; }
  BaseMapUnit* GetUnitByPos(int32_t /*index*/) override { return nullptr; }
};

// Serves both as the map object's game map and as the camera layer's event sink, so one object
// answers data queries and hears the reports. Apart from OnScale, the event handlers do nothing or
// return a fixed answer.
class DemoMapViewCtrl final : public GameBaseMap, public IMapCtrlEvent {
 public:
  // Dereferences the resource at once, so it must not be null; DemoMapView checks that before
  // making the controller. `object` and `layer` stay unset here, because both are made later and
  // need this controller's address.
  explicit DemoMapViewCtrl(std::shared_ptr<MapValueRes> res) : mRes(std::move(res)) {
    map.SetMapBasicData(mRes->basicData);
    map.SetMapViewData(mRes->viewData);
    CameraLayer = 0;
  }

  ::MapBasicData* BasicData() override { return mRes->basicData.get(); }
  ::MapViewData* ViewData() override { return mRes->viewData.get(); }
  ::BaseMap* BaseMap() override { return &map; }
  MapViewObjectHandle MapObject() override { return object; }
  IMapBasicLayer* MapBasicLayer() override { return layer; }
  void Hide() override {}
  // There is nothing to wait for, so the callback runs before Show returns.
  void Show(Callback callback) override {
    if (callback) callback();
  }
  void Dispose() override {}
  void Update(int64_t /*currentTime*/) override {}
  void DoMapEvent(const std::shared_ptr<BaseMapEvent>& /*mapEvent*/) override {}
  void ClearAllEventListeners() override {}

  // The camera layer's reports: a size in another zoom layer moves the
  // surface layer's nodes to it.
  void OnScale(float size) override {
    const int32_t zoomLayer = MapMain::ViewScaleLayer(size, mRes->basicData->zoomFactor);
    // Many size changes stay inside one zoom layer; leaving here spares the surface layer a change
    // for each of them.
    if (zoomLayer == CameraLayer) return;
    CameraLayer = zoomLayer;
    // The new layer is stored even when no surface layer exists, so CameraLayer() still reports
    // it.
    if (MapSufaceLayer* suface = MapSufaceLayer::Current()) suface->OnCameraLayerChange(zoomLayer);
  }
  void OnClick(int32_t, int32_t, float, float) override {}
  void OnDoubleClick(int32_t, int32_t) override {}
  bool DragTouch(float, float, float) override { return true; }
  void OnDrag(float, float) override {}
  bool ScaleTouch(float) override { return true; }
  void OnTouch(int32_t, int32_t, float, float) override {}
  void OnTouchEnd(int32_t, int32_t, float) override {}
  void OnTwoTouch() override {}
  void OnTwoTouchEnd() override {}
  void OnTouchOnUI() override {}

  DemoMapViewBaseMap map;
  MapViewObjectHandle object;
  ::MapBasicLayer* layer = nullptr;

 private:
  // Shared ownership keeps the grid and view data alive behind the bare pointers that BasicData()
  // and ViewData() hand out.
  std::shared_ptr<MapValueRes> mRes;
};

namespace {

class DemoMapViewObject final : public MapObject {
 public:
  // A fixed step of 0.03125, whatever the real frame time, so the map object's timing does not
  // vary with the machine.
  float DeltaTime() override { return 1.0f / 32; }
  ::GameBaseMap* GameBaseMap() override { return ctrl; }
  Engine::Transform* UITrans() override { return nullptr; }
  bool IsHomeMapObject() const override { return home; }
  // The base update runs first, so the sync sees the view area as this frame left it.
  void OnLateUpdate() override {
    MapObject::OnLateUpdate();
    OnSyncMapViewArea();
  }

  DemoMapViewCtrl* ctrl = nullptr;
  bool home = false;
};

// The parameters are taken by value because the coroutine outlives the constructor that starts it.
// The handle gives null once the object is destroyed, and the shared flag stays valid after the
// view is gone.
Engine::Routine DemoMapViewLoad(Engine::Handle<DemoMapViewObject> object,
                                std::shared_ptr<bool> loaded) {
  if (DemoMapViewObject* mapObject = object.Get()) co_await mapObject->Load();
  *loaded = true;
}

}  // namespace

// May be called again on the same registry: a name already present is left as it is.
void DemoMapView::RegisterTypes(Engine::ComponentRegistry& registry) {
  if (registry.FindFullName("Tolvane.DemoMapViewObject") == nullptr)
    registry.Register<DemoMapViewObject, Engine::Behaviour>("DemoMapViewObject",
                                                          "Tolvane.DemoMapViewObject");
}

DemoMapView::DemoMapView(Engine::Runtime& runtime, std::string key,
                         std::shared_ptr<MapValueRes> res)
    : mKey(std::move(key)), mRes(std::move(res)) {
  // The messages and checks use the members, since the parameters have been moved from by now.
  if (mRes == nullptr || mRes->basicData == nullptr || mRes->viewData == nullptr)
    throw std::invalid_argument("map \"" + mKey + "\" has no grid or view data");
  if (!MapMain::Root || MapCtrl::Instance() == nullptr)
    throw std::logic_error("the map frame is not made");
  // The controller comes before the scene object because the object's components are given its
  // address below.
  mCtrl = std::make_unique<DemoMapViewCtrl>(mRes);
  const MapBasicData& basic = *mRes->basicData;

  mObject = runtime.CreateObject(mKey, &MapMain::Root->GetTransform());
  runtime.CreateObject(MapObject::kSortingLayerChild, &mObject->GetTransform());
  runtime.CreateObject(MapObject::kEffectLayerChild, &mObject->GetTransform());
  MapBasicLayer* layer = mObject->AddComponent<MapBasicLayer>().Get();
  mObject->AddComponent<LuaScript>()->Initialize(kDemoMapViewScript);
  const Engine::Handle<DemoMapViewObject> object = mObject->AddComponent<DemoMapViewObject>();
  DemoMapViewObject& mapObject = *object;
  mapObject.ctrl = mCtrl.get();
  mapObject.home = mKey == "Homeland";
  MapObjectConfigParam& config = mapObject.configParam;
  config.cameraScaleMax = kDemoMapViewScaleMax;
  config.cameraScaleNormal = kDemoMapViewScaleNormal;
  config.cameraScaleMin = kDemoMapViewScaleMin;
  // The zoom factor goes in after the three base sizes and before the camera layer reads its
  // limits back through the config's accessors.
  config.SetZoomFactor(basic.zoomFactor, 0, basic);
  layer->ScaleMax = config.CameraScaleMax();
  layer->ScaleMin = config.CameraScaleMin();
  layer->ScaleNormal = config.CameraScaleNormal();
  layer->CtrlEvent = mCtrl.get();
  layer->InitMapData(&mapObject, &mCtrl->map, mRes->viewData);
  mCtrl->object = mapObject.ViewObject();
  mCtrl->layer = layer;
  // Started last, when the wiring is complete. The routine gets its own reference to the flag, so
  // it can finish after this view has been destroyed.
  MapCtrl::Instance()->StartRoutine(DemoMapViewLoad(object, mLoaded), "DemoMapViewLoad");
}

DemoMapView::~DemoMapView() {
  // The object reaches the controller: it goes first.
  if (Engine::SceneObject* object = mObject.Get()) object->GetRuntime().DestroyImmediate(object);
}

// While the load runs, the flag alone answers. Afterwards Object() is asked, which throws if the
// map object has been destroyed.
bool DemoMapView::Ready() const {
  return *mLoaded && Object().IsReady();
}

void DemoMapView::Show(int32_t col, int32_t row, float size) {
  MapObject& object = Object();
  // Only the first Show finds no map set; later calls skip this and just move to the new cell.
  if (object.BaseMap() == nullptr) {
    object.SetBaseMap(&mCtrl->map);
    object.Hide(false);
  }
  object.Show(col, row);
  MapBasicLayer& layer = Layer();
  // Both calls take the size scaled by the map's factor: a base size of 12 with a zoom factor of
  // 10 gives 120.
  layer.SetCameraScale(size * ZoomFactor());
  layer.CameraScale(size * ZoomFactor());
}

void DemoMapView::MoveTo(int32_t col, int32_t row) {
  const MapBasicData& basic = *mRes->basicData;
  // Without a camera the move is skipped, but the layer is still asked to draw.
  if (Engine::Camera* camera = Layer().Camera())
    camera->GetTransform().SetPosition({basic.PosX(col, row), basic.PosY(col, row), 0});
  Layer().DrawCamera(false);
}

float DemoMapView::ZoomFactor() const {
  return mRes->basicData->zoomFactor;
}

// Looks the component up on each call instead of keeping a pointer, so a destroyed object shows up
// as an exception and not as a stale reference.
MapObject& DemoMapView::Object() const {
  MapObject* object = mObject ? mObject->GetComponent<DemoMapViewObject>().Get() : nullptr;
  if (object == nullptr) throw std::logic_error("the demo map object is gone");
  return *object;
}

MapBasicLayer& DemoMapView::Layer() const {
  MapBasicLayer* layer = mObject ? mObject->GetComponent<MapBasicLayer>().Get() : nullptr;
  if (layer == nullptr) throw std::logic_error("the demo map object has no camera layer");
  return *layer;
}

int32_t DemoMapView::CameraLayer() const {
  return mCtrl->CameraLayer;
}

}  // namespace tolvane
