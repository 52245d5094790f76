/*
 * Builds a map object with its camera layer under the running frame's root and drives it without
 * the game's own map controller. DemoMapView wires the scene objects to a DemoMapViewCtrl, which
 * answers the map object's questions and hears the camera layer's events, then starts the load as
 * a routine that Ready polls. Late updates run the base update, the unit's walk and the view area
 * sync, in that order. A click goes through the controller to the caller's callback, and
 * WalkUnitTo turns a cell into queued move points. The object and the layer hold raw pointers to
 * the controller, so it must outlive them.
 */
#include "app/cli/map_show_view.h"

#include <fmt/format.h>

#include <deque>
#include <stdexcept>
#include <utility>

#include "anim/unit_animation_interface.h"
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
#include "map_view/base_unit_obj.h"
#include "map_view/map_suface_layer.h"
#include "map_view/sorting_layer.h"
#include "map_view/unit_obj_pos_comp.h"
#include "platform/engine/camera.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"

namespace tolvane {

namespace Engine = Platform::Engine;

// The bounds check comes first so that no layer value is asked for a cell off the map. A block
// value of 1 closes a cell; any other value leaves it open.
bool DemoMapOpen(const MapBasicData& data, int32_t cell) {
  return data.IsInMap(cell) && data.GetLayerValue("BlockLayer", cell) != 1;
}

// Breadth-first search, so the chain has the fewest steps and holds both ends. It is empty when
// either end is closed or no way exists, and holds one cell when from equals to.
std::vector<int32_t> DemoMapWalk(const MapBasicData& data, int32_t from, int32_t to) {
  if (!DemoMapOpen(data, from) || !DemoMapOpen(data, to)) return {};
  // Holds for each cell the one it was reached from, and -1 for cells not reached yet, so it
  // serves as the visited mark too.
  std::vector<int32_t> came(static_cast<size_t>(data.TotalCells()), -1);
  // The start is its own predecessor: this marks it visited and gives the walk back its end.
  came[static_cast<size_t>(from)] = from;
  std::deque<int32_t> open{from};
  while (!open.empty() && came[static_cast<size_t>(to)] < 0) {
    const int32_t cell = open.front();
    open.pop_front();
    for (const int32_t next : MapBasicData::GetAllOutSideGrids(data.Col(cell), data.Row(cell), 1, data)) {
      if (came[static_cast<size_t>(next)] >= 0 || !DemoMapOpen(data, next)) continue;
      came[static_cast<size_t>(next)] = cell;
      open.push_back(next);
    }
  }
  if (came[static_cast<size_t>(to)] < 0) return {};
  // The chain is read backwards from the goal and then reversed. With from 5, to 7 and a way
  // through 6, came[7] is 6 and came[6] is 5, so walk is 7, 6, 5 and the result 5, 6, 7.
  std::vector<int32_t> walk{to};
  while (walk.back() != from) walk.push_back(came[static_cast<size_t>(walk.back())]);
  return {walk.rbegin(), walk.rend()};
}

// The viewer's bare logic map: no exploration, no units.
class DemoMapViewBaseMap final : public BaseMap {
 public:
  ExploreComp* GetExploreComp() override { return nullptr; }
  BaseMapUnit* GetUnitByPos(int32_t /*index*/) override { return nullptr; }
};

// Plays two parts: the controller the map object asks for its data, and the event sink of the
// camera layer. What it hears goes out as text through notice, and clicks also through onClick.
class DemoMapViewCtrl final : public GameBaseMap, public IMapCtrlEvent {
 public:
  // Reads the grid and view data at once, so res must not be null; DemoMapView checks that before
  // it makes the controller.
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
  // Nothing has to open here, so the callback runs before Show returns and a caller waiting on it
  // can go on.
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
    // The first report only sets the starting size, since reportedSize is still -1. Reports of 12,
    // 12 and 15 give one note, for 15.
    if (size != reportedSize && reportedSize >= 0) Note(fmt::format("camera size {}", size));
    reportedSize = size;
    const int32_t zoomLayer = MapMain::ViewScaleLayer(size, mRes->basicData->zoomFactor);
    if (zoomLayer == CameraLayer) return;
    // Stored before the surface layer is told, and also when there is no current surface layer.
    CameraLayer = zoomLayer;
    if (MapSufaceLayer* suface = MapSufaceLayer::Current()) suface->OnCameraLayerChange(zoomLayer);
  }
  void OnClick(int32_t col, int32_t row, float mapPosX, float mapPosY) override {
    Note(fmt::format("click {},{} at ({}, {})", col, row, mapPosX, mapPosY));
    if (onClick) onClick(col, row);
  }
  void OnDoubleClick(int32_t col, int32_t row) override {
    Note(fmt::format("double click {},{}", col, row));
  }
  bool DragTouch(float, float, float) override {
    // DragTouch may come many times in one drag; the flag keeps the trace to one line until the
    // next OnTouch clears it.
    if (!dragging) Note("drag starts");
    dragging = true;
    return true;
  }
  void OnDrag(float, float) override {}
  bool ScaleTouch(float) override { return true; }
  void OnTouch(int32_t col, int32_t row, float, float) override {
    dragging = false;
    Note(fmt::format("touch on {},{}", col, row));
  }
  // The camera's cell is read when the touch ends, so the trace shows where the drag has brought
  // it; without a layer it reads -1,-1.
  void OnTouchEnd(int32_t col, int32_t row, float totalDragDis) override {
    Note(fmt::format("touch ends on {},{} after a drag of {}; camera on {},{}", col, row, totalDragDis,
                     layer != nullptr ? layer->CameraCol() : -1, layer != nullptr ? layer->CameraRow() : -1));
  }
  void OnTwoTouch() override { Note("pinch starts"); }
  void OnTwoTouchEnd() override { Note("pinch ends"); }
  void OnTouchOnUI() override { Note("touch on the UI"); }

  void Note(const std::string& text) const {
    if (notice) notice(text);
  }

  DemoMapView::Notice notice;
  DemoMapView::Click onClick;
  // Negative until the camera layer has reported a size.
  float reportedSize = -1;
  bool dragging = false;
  DemoMapViewBaseMap map;
  MapViewObjectHandle object;
  ::MapBasicLayer* layer = nullptr;

 private:
  std::shared_ptr<MapValueRes> mRes;
};

namespace {

class DemoMapViewObject final : public MapObject {
 public:
  // A fixed step makes a run independent of the wall clock. 1/32 is exact in a float, so 32 steps
  // add up to exactly 1 with no rounding drift.
  float DeltaTime() override { return 1.0f / 32; }
  ::GameBaseMap* GameBaseMap() override { return ctrl; }
  Engine::Transform* UITrans() override { return nullptr; }
  bool IsHomeMapObject() const override { return home; }
  // The walk steps before the view area is synced, so the sync comes after the unit's move of the
  // same frame.
  void OnLateUpdate() override {
    MapObject::OnLateUpdate();
    if (lateStep) lateStep(DeltaTime());
    OnSyncMapViewArea();
  }

  // Not owned; DemoMapView sets it before the load starts and destroys this object before the
  // controller.
  DemoMapViewCtrl* ctrl = nullptr;
  bool home = false;
  // The units' walk, stepped after the objects' updates.
  std::function<void(float deltaTime)> lateStep;
};

// The demo unit's body: one sprite, named after the act it plays.
class DemoMapViewBody final : public ActorAnimation {
 public:
  // Every use of the renderer tests the handle first, so without one the setters do nothing and
  // the getters give empty or zero values.
  explicit DemoMapViewBody(Engine::Handle<Engine::SpriteRenderer> renderer)
      : mRenderer(std::move(renderer)) {}

  ActorAnimationResType ResType() const override { return ActorAnimationResType::Frames; }
  std::string CurrentPlayActName() const override { return mAct; }
  Engine::Handle<Engine::SceneObject> GameObject() const override {
    return mRenderer ? Engine::HandleOf(&mRenderer->GetSceneObject()) : Engine::Handle<Engine::SceneObject>{};
  }
  void PlayIdle(ActFinished, ActKeyFrame) override { Play("Idle"); }
  void PlayRun(ActFinished, ActKeyFrame) override { Play(RunActionName); }
  // No act has a length here: finished is called as soon as the sprite is set, so code waiting for
  // the act's end does not hang. The key frame callback is never called.
  void PlaySignalAct(const std::string& actName, bool, ActFinished finished, ActKeyFrame) override {
    Play(actName);
    if (finished) finished();
  }
  void PlaySignalActOnce(const std::string& actName, ActFinished finished, ActKeyFrame keyFrame) override {
    PlaySignalAct(actName, false, std::move(finished), std::move(keyFrame));
  }
  void SetTimeScale(float) override {}
  void SetOrderIndex(int32_t index) override {
    if (mRenderer) mRenderer->SetSortingOrder(index);
  }
  void SetOrderLayer(const std::string& name) override {
    if (mRenderer) mRenderer->SetSortingLayerName(name);
  }
  int32_t SortingOrder() const override { return mRenderer ? mRenderer->GetSortingOrder() : 0; }
  Engine::Handle<Engine::Renderer> GetRenderer() const override { return mRenderer; }
  bool RenderEnabled() const override { return mRenderer && mRenderer->IsEnabled(); }
  void SetRenderEnabled(bool enabled) override {
    if (mRenderer) mRenderer->SetEnabled(enabled);
  }

 private:
  // The act is kept even without a renderer. Playing "Idle" shows the sprite "DemoUnit_Idle".
  void Play(const std::string& act) {
    mAct = act;
    if (mRenderer) mRenderer->SetSprite("DemoUnit_" + act);
  }
  Engine::Handle<Engine::SpriteRenderer> mRenderer;
  std::string mAct;
};

// Takes the handle and the flag by value, so the routine's frame keeps its own copies and needs
// nothing of the DemoMapView that started it.
Engine::Routine DemoMapViewLoad(Engine::Handle<DemoMapViewObject> object,
                                std::shared_ptr<bool> loaded) {
  if (DemoMapViewObject* mapObject = object.Get()) co_await mapObject->Load();
  *loaded = true;
}

}  // namespace

// The lookup by full name makes repeated calls harmless: the type is registered once per registry.
void DemoMapView::RegisterTypes(Engine::ComponentRegistry& registry) {
  if (registry.FindFullName("Tolvane.DemoMapViewObject") == nullptr)
    registry.Register<DemoMapViewObject, Engine::Behaviour>("DemoMapViewObject",
                                                          "Tolvane.DemoMapViewObject");
}

DemoMapView::DemoMapView(Engine::Runtime& runtime, std::string key,
                         std::shared_ptr<MapValueRes> res)
    : mKey(std::move(key)), mRes(std::move(res)) {
  // Both checks run before any scene object is made, so a throw leaves nothing behind in the
  // scene. They read the members because the parameters have been moved from.
  if (mRes == nullptr || mRes->basicData == nullptr || mRes->viewData == nullptr)
    throw std::invalid_argument("map \"" + mKey + "\" has no grid or view data");
  if (!MapMain::Root || MapCtrl::Instance() == nullptr)
    throw std::logic_error("the map frame is not made");
  mCtrl = std::make_unique<DemoMapViewCtrl>(mRes);
  const MapBasicData& basic = *mRes->basicData;

  mObject = runtime.CreateObject(mKey, &MapMain::Root->GetTransform());
  // The two children carry the names MapObject declares for them and stand before the map object
  // component is added.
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
  // The zoom factor goes into the config before the camera limits below are read from it.
  config.SetZoomFactor(basic.zoomFactor, 0, basic);
  layer->ScaleMax = config.CameraScaleMax();
  layer->ScaleMin = config.CameraScaleMin();
  layer->ScaleNormal = config.CameraScaleNormal();
  // Set before InitMapData, so an event raised from there on has its receiver.
  layer->CtrlEvent = mCtrl.get();
  layer->InitMapData(&mapObject, &mCtrl->map, mRes->viewData);
  mCtrl->object = mapObject.ViewObject();
  mCtrl->layer = layer;
  // Started last, when the controller, the map data and the layer are wired. The routine runs on
  // MapCtrl and shares mLoaded, which Ready reads.
  MapCtrl::Instance()->StartRoutine(DemoMapViewLoad(object, mLoaded), "DemoMapViewLoad");
}

// Destroys at once rather than at a later frame: mCtrl is freed after this body ends, and by then
// no object may still point to it.
DemoMapView::~DemoMapView() {
  // The unit reaches the map object, the object the controller: they go
  // first, in that order.
  if (Engine::SceneObject* unit = mUnit.Get()) unit->GetRuntime().DestroyImmediate(unit);
  if (Engine::SceneObject* object = mObject.Get()) object->GetRuntime().DestroyImmediate(object);
}

// False until the load routine has ended; after that a map object that is gone makes Object throw.
bool DemoMapView::Ready() const {
  return *mLoaded && Object().IsReady();
}

// The first call gives the object its logic map and hides it once; later calls only show the new
// cell and size. The size is the base size: 12 on a map with zoom factor 1.5 sets the camera to
// 18.
void DemoMapView::Show(int32_t col, int32_t row, float size) {
  MapObject& object = Object();
  if (object.BaseMap() == nullptr) {
    object.SetBaseMap(&mCtrl->map);
    object.Hide(false);
  }
  object.Show(col, row);
  MapBasicLayer& layer = Layer();
  layer.SetCameraScale(size * ZoomFactor());
  layer.CameraScale(size * ZoomFactor());
}

// Places the camera first and then has the layer draw, so the layer works from the new position.
// Without a camera only the draw call is made.
void DemoMapView::MoveTo(int32_t col, int32_t row) {
  const MapBasicData& basic = *mRes->basicData;
  if (Engine::Camera* camera = Layer().Camera())
    camera->GetTransform().SetPosition({basic.PosX(col, row), basic.PosY(col, row), 0});
  Layer().DrawCamera(false);
}

// Either callback may be empty; the controller tests each before calling it. A new call replaces
// both.
void DemoMapView::SetNotice(Notice notice, Click onClick) {
  mCtrl->notice = std::move(notice);
  mCtrl->onClick = std::move(onClick);
}

// One unit per view; a second call throws. The unit hangs under the frame's root and not under the
// map object, which is why the destructor removes it separately.
void DemoMapView::AddUnit(int64_t unitId, int32_t cell, int32_t msPerCell) {
  if (mUnit) throw std::logic_error("the demo map already has its unit");
  Engine::Runtime& runtime = mObject->GetRuntime();
  mUnit = runtime.CreateObject(fmt::format("Unit{}", unitId), &MapMain::Root->GetTransform());
  const Engine::Handle<Engine::SceneObject> body = runtime.CreateObject("Body", &mUnit->GetTransform());
  const Engine::Handle<Engine::SpriteRenderer> renderer = body->AddComponent<Engine::SpriteRenderer>();
  renderer->SetSortingLayerName(std::string(MapObject::LAYER_SORTING_MAPSORTING));
  BaseUnitObj& view = *mUnit->AddComponent<BaseUnitObj>();
  view.SetMapUnit(&Object(), std::make_shared<DemoMapViewBody>(renderer), unitId, cell);
  // The sorting layer files it as a sort item, as map units are.
  if (::SortingLayer* sorting = Object().SortingLayer())
    sorting->AppendSortItem(std::shared_ptr<ISortItem>(view.shared_from_this(), &view));
  UnitObjPosComp* pos = view.PosComp();
  if (pos == nullptr) throw std::logic_error("the demo unit has no walk");
  pos->SetUnitObj(&view);
  pos->SetSpeedTime(static_cast<float>(msPerCell));
  const Engine::Handle<UnitObjPosComp> walk = Engine::HandleOf(pos);
  // Captures a handle and not the pointer, so a step after the unit is destroyed finds nothing and
  // does nothing.
  static_cast<DemoMapViewObject&>(Object()).lateStep = [walk](float deltaTime) {
    if (UnitObjPosComp* p = walk.Get()) p->UpdateMovePos(deltaTime);
  };
}

// Returns the route from the unit's current cell, that cell included. An empty route (no way, or
// no unit) or a single cell (already there) queues no move.
std::vector<int32_t> DemoMapView::WalkUnitTo(int32_t cell) {
  BaseUnitObj* view = Unit();
  UnitObjPosComp* pos = view != nullptr ? view->PosComp() : nullptr;
  if (pos == nullptr) return {};
  std::vector<int32_t> route = DemoMapWalk(*mRes->basicData, pos->CurPoint(), cell);
  if (route.size() < 2) return route;
  // Starts at 1 because the unit stands on route[0]: the route 5, 6, 7 queues 6 and 7 and has 7 as
  // its complete point.
  for (size_t i = 1; i < route.size(); ++i) pos->AppendMovePoint(route[i], 1);
  pos->SetCompletePoint(route.back());
  return route;
}

BaseUnitObj* DemoMapView::Unit() const {
  return mUnit ? mUnit->GetComponent<BaseUnitObj>().Get() : nullptr;
}

// Gives -1 when there is no unit or it has no position component.
int32_t DemoMapView::UnitCell() const {
  BaseUnitObj* view = Unit();
  const UnitObjPosComp* pos = view != nullptr ? view->PosComp() : nullptr;
  return pos != nullptr ? pos->CurPoint() : -1;
}

// Queued points count as walking too, so a unit that has been given a route but has not begun to
// move is not taken for standing.
bool DemoMapView::UnitWalking() const {
  BaseUnitObj* view = Unit();
  const UnitObjPosComp* pos = view != nullptr ? view->PosComp() : nullptr;
  return pos != nullptr && (pos->IsMove() || pos->QueuedCount() > 0);
}

float DemoMapView::ZoomFactor() const {
  return mRes->basicData->zoomFactor;
}

// Looked up through the handle on every call and not cached, so a destroyed object ends in a
// logic_error instead of a stale pointer.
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

// The zoom layer of the last size OnScale heard; 0 before the first report.
int32_t DemoMapView::CameraLayer() const {
  return mCtrl->CameraLayer;
}

}  // namespace tolvane
