/*
 * Records what a home map session does as text lines stamped with frames, so a run can be read
 * back as a log. It sits between the map and the view's touch rules, and in front of the callbacks
 * of both view and map; each call is written down and then passed on. State changes are found by
 * comparison: a snapshot is taken, set against the last one, and only differences become lines.
 * This happens after most touch calls and on each poll, which also reports the resting camera,
 * frames a watched server received and caller-supplied probes. The log must be detached or
 * destroyed while the map still exists.
 */
#include "home/testing/home_event_log.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <utility>

#include "account/data_main.h"
#include "home/building_location_comp.h"
#include "home/home_building_de.h"
#include "home/home_building_info.h"
#include "home/player_home.h"
#include "home/player_home_data.h"
#include "home/player_home_map.h"
#include "home/view/home_building_obj.h"
#include "home/view/home_map_choice_building_info.h"
#include "home/view/home_map_object.h"
#include "home/view/home_map_touch.h"
#include "map/frame/map_main.h"
#include "map_data/map_basic_data.h"
#include "map_view/choice_map_item_type.h"
#include "map_view/i_choice_map_item.h"
#include "net/message_bridge.h"
#include "net/server_main.h"
#include "net/testing/loopback_game_server.h"
#include "platform/engine/camera.h"
#include "platform/engine/runtime.h"
#include "platform/engine/transform.h"
#include "protocol/gamepb/home_state.pb.h"

namespace HomeTesting {
namespace {

std::string HelItem(const IChoiceMapItem* item) {
  if (item == nullptr) return "ground";
  switch (item->ItemType()) {
    case ChoiceMapItemType::HomeBuilding: return fmt::format("building {}", item->ChoiceMapItemId());
    case ChoiceMapItemType::HomeWorker: return fmt::format("worker {}", item->ChoiceMapItemId());
    case ChoiceMapItemType::HomeFishingSpot: return fmt::format("fishing-spot {}", item->ChoiceMapItemId());
    case ChoiceMapItemType::HomeRewardBox: return fmt::format("box {}", item->ChoiceMapItemId());
    default: return fmt::format("item {} kind {}", item->ChoiceMapItemId(), item->ItemType());
  }
}

// A null building and a building without a record both read "none", so hooks can pass on whatever
// they were given.
std::string HelBuilding(const HomeBuildingObj* building) {
  const HomeBuildingDE* record = building != nullptr ? building->GetHomeBuildingDE() : nullptr;
  return record != nullptr ? std::to_string(record->InstanceId()) : "none";
}

const char* HelYes(bool value) { return value ? "allow" : "refuse"; }

}  // namespace

// Between the controller and the view's touch rules: each call is noted,
// handed on, and what it changed noted after it.
class HomeEventLog::Touch final : public IHomeMapTouch {
 public:
  // Shares ownership of the rules with the log, but holds the log itself by plain reference, so
  // this object must not be called after the log is gone.
  Touch(HomeEventLog& log, std::shared_ptr<HomeMapTouch> rules) : log(log), rules(std::move(rules)) {}

  void OnClick(int32_t col, int32_t row, float x, float y) override {
    log.Line(fmt::format("click {},{}", col, row));
    if (Live()) rules->OnClick(col, row, x, y);
    log.Diff();
  }
  void OnDoubleClick(int32_t col, int32_t row) override {
    log.Line(fmt::format("double-click {},{}", col, row));
    if (Live()) rules->OnDoubleClick(col, row);
    log.Diff();
  }
  // The answer is known only after the rules have run, but lines they set off belong below this
  // one, so its place is taken first and filled in later. With the view gone the drag is allowed
  // and the rules are not asked.
  bool DragTouch(float x, float y, float total) override {
    const size_t at = log.Placeholder();
    const bool go = !Live() || rules->DragTouch(x, y, total);
    log.Fill(at, fmt::format("drag-touch {},{} {}", Round(x), Round(y), HelYes(go)));
    log.Diff();
    return go;
  }
  void OnDrag(float x, float y) override {
    log.Line(fmt::format("drag {},{}", Round(x), Round(y)));
    if (Live()) rules->OnDrag(x, y);
    log.Diff();
  }
  // Written after the rules have answered, without a reserved place, so a line set off by the
  // rules stands above this one. No comparison follows; a state change made here shows up at the
  // next one.
  bool ScaleTouch(float distance) override {
    const bool go = !Live() || rules->ScaleTouch(distance);
    log.Line(fmt::format("scale-touch {} {}", Round(distance), HelYes(go)));
    return go;
  }
  void OnScale(float distance) override {
    log.Line(fmt::format("scale {}", Round(distance)));
    if (Live()) rules->OnScale(distance);
    log.Diff();
  }
  // With the view gone nothing is written at all, unlike the click and drag calls, which still
  // leave their line.
  void OnTouch(int32_t col, int32_t row, float x, float y) override {
    if (!Live()) return;
    // The line goes before what the touch sets off; what it hit is known after.
    const size_t at = log.Placeholder();
    rules->OnTouch(col, row, x, y);
    log.Fill(at, fmt::format("down {},{} {}", col, row,
                             rules->TouchStatus() ? HelItem(rules->TouchChoiceMapItem()) : "ignored"));
    log.Diff();
  }
  void OnTouchEnd(int32_t col, int32_t row, float total) override {
    if (!Live()) return;
    // Read before the rules handle the release, so the line tells whether the touch counted when
    // the finger went up, whatever the rules do to that status afterwards.
    const bool taken = rules->TouchStatus();
    log.Line(fmt::format("up {},{}{}", col, row, taken ? "" : " ignored"));
    rules->OnTouchEnd(col, row, total);
    log.Diff();
  }
  // Neither two-finger call compares state; a change they cause is reported by the next call that
  // does, or by the next poll.
  void OnTwoTouch() override {
    log.Line("two-touch");
    if (Live()) rules->OnTwoTouch();
  }
  void OnTwoTouchEnd() override {
    log.Line("two-touch end");
    if (Live()) rules->OnTwoTouchEnd();
  }
  void OnTouchOnUI() override {
    log.Line("touch on ui");
    if (Live()) rules->OnTouchOnUI();
    log.Diff();
  }
  // A plain query: it leaves no line, and answers false once the view is gone.
  bool IsEditStatus() const override { return Live() && rules->IsEditStatus(); }
  void SetBuildingEdit(bool isConstruction, std::function<void()> closeCallback) override {
    log.Line(fmt::format("set edit{}", isConstruction ? " placing" : ""));
    // The callback is moved on to the rules; when the view is gone it is dropped here without
    // being run.
    if (Live()) rules->SetBuildingEdit(isConstruction, std::move(closeCallback));
    log.Diff();
  }
  void BuildingLongPressFinish() override {
    log.Line("long-press finish");
    if (Live()) rules->BuildingLongPressFinish();
    log.Diff();
  }
  void CancelDrag(bool isConstruction) override {
    log.Line(fmt::format("edit cancel{}", isConstruction ? " placing" : ""));
    if (Live()) rules->CancelDrag(isConstruction);
    log.Diff();
  }
  void ConfirmDrag(bool isConstruction) override {
    log.Line(fmt::format("edit confirm{}", isConstruction ? " placing" : ""));
    if (Live()) rules->ConfirmDrag(isConstruction);
    log.Diff();
  }

 private:
  // The rules were built on this view, so every call into them is guarded by this check. The
  // handle is asked anew each time because the view can go away while the log stays attached.
  bool Live() const { return log.view.Get() != nullptr; }

  HomeEventLog& log;
  std::shared_ptr<HomeMapTouch> rules;
};

// The callbacks that stood in the view and the map before the log put its own there. The hooks
// call through to these, so the object must exist for as long as the hooks are installed. The
// decltype members follow the map's own event types.
struct HomeEventLog::Saved {
  std::function<void()> cameraLayerChanged, infoUI, menusUI;
  std::function<void(bool, HomeBuildingObj*)> longPressUI;
  std::function<void(int32_t)> showConstruction;
  std::function<void(HomeBuildingObj*)> appendReal, pushSelect;
  std::function<void(HomeBuildingObj*, int32_t, int32_t, int32_t)> rewardElement;
  decltype(PlayerHomeMap::OnSelectBuildingEvent) select;
  decltype(PlayerHomeMap::OnCancelSelectBuildingEvent) cancelSelect;
  decltype(PlayerHomeMap::OnFocusGridEvent) focus;
};

// The rules must exist before the first snapshot, which reads their long-press state. That
// snapshot is the baseline: what already holds at this point is not reported, only later changes
// to it. The same goes for the camera, whose starting position counts as already told.
HomeEventLog::HomeEventLog(Platform::Engine::Runtime& engine, PlayerHomeMap& map, HomeMapObject& view)
    : engine(engine), map(map), view(Platform::Engine::HandleOf(&view)), startFrame(engine.FrameCount()) {
  // The view's own rules, made as the view makes them when it binds.
  rules = std::make_shared<HomeMapTouch>(map, view);
  touch = std::make_shared<Touch>(*this, rules);
  map.SetTouch(touch);
  InstallHooks();
  attached = true;
  if (ServerMain* game = ServerMain::Instance()) callsBefore = game->Game().CallCount();
  last = Look();
  cameraPrev = cameraSeen = last.camera;
}

HomeEventLog::~HomeEventLog() { Detach(); }

// May be called more than once, and the destructor calls it too; the flag makes later calls do
// nothing. Once it is cleared, comparing and polling also add no more lines.
void HomeEventLog::Detach() {
  if (!attached) return;
  attached = false;
  const bool live = view.Get() != nullptr;
  // The touch handler is replaced only if it is still the log's own, so one installed since then
  // stays. A live view gets the very rules object the log was wrapping, so a gesture state held in
  // it carries over; otherwise the map is left with no handler.
  if (map.Touch() == touch.get()) map.SetTouch(live ? rules : nullptr);
  RemoveHooks();
}

// Frames count from the log's construction and are padded to four digits: attached at frame 100, a
// line written at frame 112 starts with "f0012 ".
void HomeEventLog::Line(const std::string& text) {
  lines.push_back(fmt::format("f{:04} {}", engine.FrameCount() - startFrame, text));
}

// Reserves a line that has its frame stamp but no text yet. The index stays right while further
// lines are appended behind it, so nested calls may log before it is filled.
size_t HomeEventLog::Placeholder() {
  Line("");
  return lines.size() - 1;
}

void HomeEventLog::Fill(size_t at, const std::string& text) {
  // Appends rather than assigns, which keeps the stamp written when the place was reserved.
  if (at < lines.size()) lines[at] += text;
}

void HomeEventLog::Note(const std::string& text) { Line(text); }

std::string HomeEventLog::Text() const {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Rounds to hundredths so tiny float differences do not count as changes: 1.236 gives "1.24". A
// small negative such as -0.001 rounds to negative zero, which compares equal to 0 and is
// replaced, so it prints "0.00" and not "-0.00".
std::string HomeEventLog::Round(float value) {
  const double rounded = std::round(static_cast<double>(value) * 100) / 100;
  return fmt::format("{:.2f}", rounded == 0 ? 0.0 : rounded);
}

// Blocks the calling thread, looking every 200 microseconds, until something is queued, and gives
// up with false after five seconds. It returns true at once without a server, or when no call was
// made beyond the count in callsBefore. It only looks at the queue and takes nothing from it. The
// steady clock keeps the limit independent of changes to the system time.
bool HomeEventLog::AwaitReplies() const {
  ServerMain* server = ServerMain::Instance();
  if (server == nullptr) return true;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (server->Game().CallCount() > callsBefore && server->Game().QueuedCount() == 0) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

void HomeEventLog::Watch(std::string name, std::function<std::string()> probe) {
  // The probe runs once here, before it is moved into the list, so its present value is the
  // baseline and is not logged. It is kept and run on every poll, so whatever it refers to must
  // live as long as polling goes on.
  std::string value = probe ? probe() : std::string();
  watches.push_back({std::move(name), std::move(probe), std::move(value)});
}

void HomeEventLog::WatchServer(const NetTesting::LoopbackGameServer& watched) {
  // Only the address is kept, so the server must outlive the polling. Frames it has already
  // received are skipped by starting at the current count. A second call replaces the server
  // watched before.
  server = &watched;
  serverSeen = watched.Received().size();
}

// ---- hooks ----

void HomeEventLog::InstallHooks() {
  // REQUIRES: the view is alive. The constructor calls this right after taking the handle from a
  // live reference, so the pointer is used unchecked.
  HomeMapObject* v = view.Get();
  saved = std::make_unique<Saved>();
  Saved& s = *saved;
  s.cameraLayerChanged = std::move(v->Delegate_CameraLayerChanged);
  s.infoUI = std::move(v->Delegate_VisibleBuildingInfoUI);
  s.menusUI = std::move(v->Delegate_VisibleBuildingMenusUI);
  s.longPressUI = std::move(v->Delegate_VisibleBuildingLongPressUI);
  s.showConstruction = std::move(v->Delegate_ShowConstructionBuilding);
  s.appendReal = std::move(v->Delegate_AppendRealBuilding);
  s.pushSelect = std::move(v->Delegate_PushSelectBuilding);
  s.rewardElement = std::move(v->Delegate_ShowBuildingRewardElement);
  s.select = map.OnSelectBuildingEvent;
  s.cancelSelect = map.OnCancelSelectBuildingEvent;
  s.focus = map.OnFocusGridEvent;

  // Each hook writes its line first and calls the saved callback second, so anything that callback
  // sets off is logged below its cause. A callback that was empty before is skipped. The hooks
  // capture the log itself, which is why they must be taken out before it is destroyed.
  v->Delegate_CameraLayerChanged = [this] {
    Line("hook camera-layer-changed");
    if (saved->cameraLayerChanged) saved->cameraLayerChanged();
  };
  v->Delegate_VisibleBuildingInfoUI = [this] {
    Line("hook building-info-ui");
    if (saved->infoUI) saved->infoUI();
  };
  v->Delegate_VisibleBuildingMenusUI = [this] {
    Line("hook building-menus-ui");
    if (saved->menusUI) saved->menusUI();
  };
  v->Delegate_VisibleBuildingLongPressUI = [this](bool visible, HomeBuildingObj* building) {
    Line(visible ? "hook long-press-ui on " + HelBuilding(building) : std::string("hook long-press-ui off"));
    if (saved->longPressUI) saved->longPressUI(visible, building);
  };
  v->Delegate_ShowConstructionBuilding = [this](int32_t cid) {
    Line(fmt::format("hook show-construction {}", cid));
    if (saved->showConstruction) saved->showConstruction(cid);
  };
  v->Delegate_AppendRealBuilding = [this](HomeBuildingObj* building) {
    Line("hook append-real-building " + HelBuilding(building));
    if (saved->appendReal) saved->appendReal(building);
  };
  v->Delegate_PushSelectBuilding = [this](HomeBuildingObj* building) {
    Line("hook push-select " + HelBuilding(building));
    if (saved->pushSelect) saved->pushSelect(building);
  };
  v->Delegate_ShowBuildingRewardElement = [this](HomeBuildingObj* building, int32_t type, int32_t cid, int32_t num) {
    Line(fmt::format("hook reward-element {} type {} item {} x{}", HelBuilding(building), type, cid, num));
    if (saved->rewardElement) saved->rewardElement(building, type, cid, num);
  };
  map.OnSelectBuildingEvent = [this](const std::shared_ptr<HomeBuildingDE>& b, bool isPush,
                                     PlayerHomeMap::Action callback) {
    // -1 stands for a call without a building.
    Line(fmt::format("select {}{}", b != nullptr ? b->InstanceId() : -1, isPush ? " push" : ""));
    if (saved->select) saved->select(b, isPush, std::move(callback));
  };
  map.OnCancelSelectBuildingEvent = [this](const std::shared_ptr<HomeBuildingDE>& b, bool showEffect, bool closeMenu) {
    Line(fmt::format("cancel-select {}", b != nullptr ? b->InstanceId() : -1));
    if (saved->cancelSelect) saved->cancelSelect(b, showEffect, closeMenu);
  };
  map.OnFocusGridEvent = [this](int32_t col, int32_t row) {
    Line(fmt::format("focus {},{}", col, row));
    if (saved->focus) saved->focus(col, row);
  };
}

// Does nothing when the hooks are already out. The view's callbacks go back only if the view still
// exists, while the map's are restored in either case.
void HomeEventLog::RemoveHooks() {
  if (saved == nullptr) return;
  Saved& s = *saved;
  if (HomeMapObject* v = view.Get()) {
    v->Delegate_CameraLayerChanged = std::move(s.cameraLayerChanged);
    v->Delegate_VisibleBuildingInfoUI = std::move(s.infoUI);
    v->Delegate_VisibleBuildingMenusUI = std::move(s.menusUI);
    v->Delegate_VisibleBuildingLongPressUI = std::move(s.longPressUI);
    v->Delegate_ShowConstructionBuilding = std::move(s.showConstruction);
    v->Delegate_AppendRealBuilding = std::move(s.appendReal);
    v->Delegate_PushSelectBuilding = std::move(s.pushSelect);
    v->Delegate_ShowBuildingRewardElement = std::move(s.rewardElement);
  }
  map.OnSelectBuildingEvent = std::move(s.select);
  map.OnCancelSelectBuildingEvent = std::move(s.cancelSelect);
  map.OnFocusGridEvent = std::move(s.focus);
  // The hooks above may still run while the old ones are being moved
  // back; they are kept alive until here.
  saved.reset();
}

// ---- state ----

HomeEventLog::State HomeEventLog::Look() const {
  // Reduces everything compared to strings, so a change is simply unequal text. With the view gone
  // the building maps come back empty, and the next comparison reports the buildings known so far
  // as gone.
  State s;
  HomeMapObject* v = view.Get();
  if (v == nullptr) return s;
  if (v->HasChoiceBuildingInfo()) {
    const HomeMapChoiceBuildingInfo& choice = v->ChoiceBuildingInfo();
    const HomeBuildingDE* chosen = choice.ChoiceBuildingDE().get();
    const int64_t id = chosen != nullptr ? chosen->InstanceId() : 0;
    s.choice = chosen != nullptr ? std::to_string(id) : "none";
    // The uid the choice keeps apart from its record (a drag start sets
    // only the record).
    if (chosen != nullptr && choice.ChoiceBuildingUid() != id)
      s.choice += fmt::format(" uid {}", choice.ChoiceBuildingUid());
    // Suffixes add up: building 7 chosen under uid 3, with its status flag off and being placed,
    // reads "7 uid 3 unflagged placing".
    if (chosen != nullptr && !choice.ChoiceBuildingStatus()) s.choice += " unflagged";
    if (choice.IsConstruction()) s.choice += " placing";
    s.drag = choice.DragBuildingStatus() ? "on " + std::to_string(id) : "off";
  } else {
    s.choice = "none";
    s.drag = "off";
  }
  switch (rules->LongPressStatus()) {
    case 1: s.press = "picked " + HelBuilding(rules->TempHomeBuildingObj()); break;
    case 2: s.press = "edit"; break;
    default: s.press = "none"; break;
  }
  s.breakFlag = v->BreakFingerTouch() ? "on" : "off";
  s.layer = std::to_string(map.CameraLayer);
  const PlayerHome* home = map.GetPlayerHome();
  const MapBasicData* data = home != nullptr ? home->GetMapBasicData().get() : nullptr;
  const auto& store = DataMain::playerHomeData;
  // A copy, so the building being placed can be added without touching the view's own list.
  // emplace leaves an existing entry alone, so a building found under the same id in both places
  // is looked at once, through the view's entry.
  std::map<int64_t, HomeBuildingObj*> shown(v->AllBuildings().begin(), v->AllBuildings().end());
  // The building being placed, while it stands for one.
  if (HomeBuildingObj* placing = v->ConstructionBuildingObj(); placing != nullptr && placing->GetHomeBuildingDE())
    shown.emplace(placing->GetHomeBuildingDE()->InstanceId(), placing);
  // Three positions are kept apart for each building: the cell in its own record, the place of its
  // object in the scene, and the cell in the stored player data. They can change at different
  // moments, and separate entries let the log show which one moved. A missing source simply leaves
  // its entry out.
  for (const auto& [uid, obj] : shown) {
    if (obj == nullptr) continue;
    const HomeBuildingDE* record = obj->GetHomeBuildingDE();
    if (record != nullptr && record->Location() != nullptr)
      s.cells[uid] = fmt::format("{},{}", record->Location()->PivotCol(), record->Location()->PivotRow());
    const Platform::Engine::Vector3 p = obj->GetTransform().GetPosition();
    s.views[uid] = Round(p.x) + "," + Round(p.y);
    if (store != nullptr)
      if (const auto info = store->GetBuildingInfo(uid); info != nullptr && data != nullptr)
        s.records[uid] = fmt::format("{},{}", data->Col(info->MapGridIndex), data->Row(info->MapGridIndex));
  }
  if (const Platform::Engine::Camera* camera = MapMain::MapCamera.Get()) {
    const Platform::Engine::Vector3 p = camera->GetTransform().GetPosition();
    s.camera = fmt::format("{},{} size {}", Round(p.x), Round(p.y), Round(camera->GetOrthographicSize()));
  }
  return s;
}

// Lines come out in a fixed order, whatever order the changes happened in since the last look. The
// camera is left out, since it would give a line for each step of a movement; polling reports it
// once it rests.
void HomeEventLog::Diff() {
  if (!attached) return;
  State now = Look();
  if (now.choice != last.choice) Line("choice " + now.choice);
  if (now.drag != last.drag) Line("building-drag " + now.drag);
  if (now.press != last.press) Line("press " + now.press);
  if (now.breakFlag != last.breakFlag) Line("break-finger " + now.breakFlag);
  if (now.layer != last.layer) Line("zoom layer " + now.layer);
  // New or changed entries first, then those that vanished. From {5: "3,4"} to {5: "3,5", 8:
  // "1,1"} it writes "building 5 at 3,5" and "building 8 at 1,1"; going back, it writes "building
  // 5 at 3,4" and "building 8 gone".
  const auto each = [this](const std::map<int64_t, std::string>& was, const std::map<int64_t, std::string>& is,
                           const char* what) {
    for (const auto& [uid, text] : is)
      if (auto it = was.find(uid); it == was.end() || it->second != text)
        Line(fmt::format("{} {} at {}", what, uid, text));
    for (const auto& [uid, text] : was)
      if (is.find(uid) == is.end()) Line(fmt::format("{} {} gone", what, uid));
  };
  each(last.cells, now.cells, "building");
  each(last.views, now.views, "view");
  each(last.records, now.records, "record");
  last = std::move(now);
}

void HomeEventLog::Poll() {
  if (!attached) return;
  // Must come first: it refreshes the snapshot from which the camera is read below.
  Diff();
  // The camera once it rests: the same two looks in a row, not yet told.
  const std::string camera = last.camera;
  // Rest is measured in polls. If A was last told and polls then see B, C, C, only the second C is
  // logged: B and the first C differ from the look before. A camera that returns to A before
  // resting gives no line.
  if (camera == cameraPrev && camera != cameraSeen) {
    Line("camera " + camera);
    cameraSeen = camera;
  }
  cameraPrev = camera;
  if (server != nullptr) {
    // A copy of the received list, so the loop works on a fixed set of frames; later arrivals wait
    // for the next poll because the position reached is kept.
    const auto frames = server->Received();
    for (; serverSeen < frames.size(); ++serverSeen) {
      const auto& frame = frames[serverSeen];
      // rfind with position 0 tests for a prefix only. Other frames are passed over but still
      // counted as seen.
      if (frame.type.rfind("gamepb.Home", 0) != 0) continue;
      gamepb::HomeBuildingMoveReq move;
      if (frame.type == "gamepb.HomeBuildingMoveReq" && move.ParseFromString(frame.body)) {
        const PlayerHome* home = map.GetPlayerHome();
        const MapBasicData* data = home != nullptr ? home->GetMapBasicData().get() : nullptr;
        // The target is shown as column and row when map data is there to convert it, otherwise as
        // the raw index.
        Line(data != nullptr ? fmt::format("server got HomeBuildingMoveReq {} to {},{}", move.id(),
                                           data->Col(move.pos()), data->Row(move.pos()))
                             : fmt::format("server got HomeBuildingMoveReq {} to {}", move.id(), move.pos()));
      } else {
        // Cuts the seven characters of "gamepb.", which the prefix test above guarantees are
        // there. A move request whose body does not parse also ends up here, logged by type alone.
        Line("server got " + frame.type.substr(7));
      }
    }
  }
  for (Watched& w : watches) {
    // A probe is logged only when its text differs from the previous poll, so a value that changes
    // and changes back between two polls leaves no trace.
    std::string value = w.probe ? w.probe() : std::string();
    if (value != w.value) Line(w.name + " " + value);
    w.value = std::move(value);
  }
}

}  // namespace HomeTesting
