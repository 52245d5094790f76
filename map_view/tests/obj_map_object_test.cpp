// The map object's script bridge and its show, hide and background steps.

#include <functional>
#include <string>
#include <vector>

#include "anim/effects/named_map_effect_play.h"
#include "game_utils/fun.h"
#include "game_utils/lifecycle_comp.h"
#include "map_view/tests/obj_fixture.h"
#include "platform/engine/engine_log.h"

namespace ObjTesting {
namespace {

using Platform::Engine::LogCapture;
using Platform::Engine::LogType;

// Map objects with a demo script are shown, hidden, loaded and sent to the background, and the
// resulting journal, placement, flags and log lines are checked. The fixture leaves a loaded but
// hidden map and an empty journal. Script notices enter that journal with the prefix "script ",
// next to lines the tests add themselves, so one list proves the order across both. TakeJournal
// empties it, which keeps successive checks apart. Tests that need a changed script build a second
// map object and edit its table before its first frame.
bool ObjLogHas(const LogCapture& log, LogType type, const std::string& part) {
  for (const auto& entry : log.Entries())
    if (entry.type == type && entry.text.find(part) != std::string::npos) return true;
  return false;
}

// Matches a line of any log type, for checks where only the text matters.
bool ObjLogHasText(const LogCapture& log, const std::string& part) {
  for (const auto& entry : log.Entries())
    if (entry.text.find(part) != std::string::npos) return true;
  return false;
}

class ObjScriptTest : public ObjMapObjectTest {
 protected:
  // A second map object whose script table `chunk` changes (as `env`)
  // before the map object's first frame; then woken and bound.
  ObjTestMapObject& MakeScripted(const std::string& chunk) {
    auto made = MakeMapObject(true);
    ObjTestMapObject* other = made->GetComponent<ObjTestMapObject>().Get();
    {
      // The lock covers the push and the matching lua_setglobal, which have to use the same raw
      // stack without another user in between.
      auto& state = world.frameWorld.Lua().LuaEnv();
      auto lock = state.Lock();
      lua_State* L = other->Script()->Table().Push();
      lua_setglobal(L, "env");
    }
    world.frameWorld.Lua().DoString(chunk);
    // The first frame is when the map object looks up its script functions, so the chunk must have
    // run by now; a later change would not show which functions are found at binding.
    world.Step();
    made->GetComponent<MapBasicLayer>()->InitMapData(other, &ctrl.map, nullptr);
    // Notices from the build are dropped, so callers see only what their own actions cause.
    journal.clear();
    return *other;
  }
};

// Lua consults __index only for keys missing from the table itself, so the chunk must remove the
// functions with rawset for their reads to be recorded. Other keys go on to the old __index,
// keeping the rest of the script working.
TEST_F(ObjScriptTest, TheScriptFunctionsAreLookedUpInTheirOrderBeforeTheFirstFrame) {
  // The table's functions move behind its __index, which records each read.
  ObjTestMapObject& other = MakeScripted(R"(
    local names = {"OnLateUpdate", "OnUpdate", "OnShow", "OnHide", "InitMap", "LateUpdateMap",
                   "DisposeMap", "LoadMap"}
    local hidden = {}
    for _, name in ipairs(names) do
      hidden[name] = rawget(env, name)
      rawset(env, name, nil)
    end
    local old = getmetatable(env).__index
    lookups = {}
    setmetatable(env, {__index = function(t, k)
      if hidden[k] ~= nil then
        lookups[#lookups + 1] = k
        return hidden[k]
      end
      if type(old) == "function" then return old(t, k) end
      return old[k]
    end})
  )");
  // The list travels through the notice function, which is why the expected line begins with
  // "script ". Each of the eight names appears once, so a second lookup of any would fail the
  // check too.
  world.frameWorld.Lua().DoString(R"(OnMapObjectNotice(table.concat(lookups, " ")))");
  EXPECT_EQ(TakeJournal(), (std::vector<std::string>{
                               "script LoadMap DisposeMap LateUpdateMap InitMap OnHide OnShow "
                               "OnUpdate OnLateUpdate"}));
  // Bound: each call reaches the script.
  other.Show([] {});
  // The functions still live only behind __index, so these notices show that the lookup results
  // were really bound, each to its own call.
  other.Hide(false);
  other.Dispose();
  EXPECT_EQ(TakeJournal(),
            (std::vector<std::string>{"script OnShow", "script OnHide", "script DisposeMap"}));
}

TEST_F(ObjScriptTest, LoadAndBaseMapCallTheScriptWithTheMapObject) {
  auto made = MakeMapObject(true);
  ObjTestMapObject* other = made->GetComponent<ObjTestMapObject>().Get();
  world.Step();
  // Load is a routine: it is started on the controller and needs frames to finish, so the sorting
  // layer is checked only after two more steps.
  world.Ctrl().StartRoutine(other->Load(), "ObjTestLoadOther");
  world.Step(2);
  ASSERT_NE(other->SortingLayer(), nullptr);
  EXPECT_EQ(other->SortingLayer()->MapSortingLayer(), other->MapSortingLayerComp());
  // Handing over the base map is what triggers the script's InitMap, hence its place after LoadMap
  // in the journal.
  other->SetBaseMap(&ctrl.map);
  EXPECT_EQ(other->BaseMap(), &ctrl.map);
  EXPECT_EQ(TakeJournal(),
            (std::vector<std::string>{"script LoadMap true", "script InitMap true"}));
  // The camera layer binds on the first frame and brings the effect player.
  ASSERT_NE(other->MapEffectPlay(), nullptr);
  EXPECT_EQ(other->MapEffectPlay()->SortingLayerName(), "MapSorting");
  EXPECT_EQ(other->MapEffectPlay()->SortingOrder(), MapObject::LAYER_EFFECT);
}

// A script fault in OnShow must not stop the native part of a show: the callback still runs, the
// map is visible and it hangs under the map root. A missing function and a raised error are both
// covered, as they fail at different points.
TEST_F(ObjScriptTest, AShowWhoseScriptFailsIsLoggedAndCompletes) {
  struct Case {
    const char* name;
    const char* chunk;
    const char* logged;
  };
  const Case cases[] = {
      {"no OnShow", "env.OnShow = nil", "missing function 'OnShow'"},
      {"OnShow raises", "function env.OnShow() error('show broke') end", "show broke"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ObjTestMapObject& other = MakeScripted(c.chunk);
    // Capture starts after the object is built, so log lines from its setup cannot satisfy the
    // checks.
    const LogCapture log;
    bool loaded = false;
    other.Show([&loaded] { loaded = true; });
    EXPECT_TRUE(ObjLogHas(log, LogType::Error, "MapObject.Show"));
    EXPECT_TRUE(ObjLogHas(log, LogType::Error, c.logged));
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(other.IsVisible());
    EXPECT_EQ(other.GetTransform().GetParent().Get(), &MapMain::Root->GetTransform());
    other.Hide(false);
  }
}

TEST_F(ObjMapObjectTest, ShowHideAndBackgroundPlaceTheMapAndCallTheScript) {
  // The level is process-wide, so it is saved here and put back at the end. The checks in between
  // are EXPECTs, which do not leave the test, so a failed one still reaches the restore.
  const int32_t noticeLevel = Fun::NoticeLv.load();
  Fun::NoticeLv = 0;
  struct Case {
    const char* name;
    bool startShown;
    std::function<void(MapObject&, const MapObject::Callback&)> op;
    bool underRoot;
    bool visible;
    std::vector<std::string> journal;
    bool showLine;
  };
  // In both show rows "loaded" comes before "script OnShow": the callback runs ahead of the
  // script. Showing a visible map repeats both and is the only row that logs the extra line. Going
  // to the background neither moves the map nor calls the script, and IsForeground stays true.
  const Case cases[] = {
      {"show a hidden map",
       false,
       [](MapObject& m, const MapObject::Callback& done) { m.Show(done); },
       true,
       true,
       {"loaded", "script OnShow"},
       false},
      {"show a visible map",
       true,
       [](MapObject& m, const MapObject::Callback& done) { m.Show(done); },
       true,
       true,
       {"loaded", "script OnShow"},
       true},
      {"hide",
       true,
       [](MapObject& m, const MapObject::Callback&) { m.Hide(false); },
       false,
       false,
       {"script OnHide"},
       false},
      {"to background",
       true,
       [](MapObject& m, const MapObject::Callback&) { m.ToBackGround(); },
       true,
       true,
       {},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.startShown) mapObject->Show([] {});
    // A row that starts shown has just journaled its own OnShow, which must not count towards the
    // result.
    journal.clear();
    const LogCapture log;
    c.op(*mapObject, [this] { journal.push_back("loaded"); });
    EXPECT_EQ(TakeJournal(), c.journal);
    EXPECT_EQ(mapObject->IsVisible(), c.visible);
    EXPECT_EQ(mapObject->IsForeground(), c.visible);
    Platform::Engine::Transform& parent =
        c.underRoot ? MapMain::Root->GetTransform() : world.CacheRoot();
    EXPECT_EQ(mapObject->GetTransform().GetParent().Get(), &parent);
    EXPECT_EQ(object->GetLayer(), parent.GetSceneObject().GetLayer());
    // A hidden map keeps its own active flag; it is out of sight because its parent, the cache
    // root, is inactive.
    EXPECT_TRUE(object->ActiveSelf());
    EXPECT_EQ(layer->IsHide, !c.visible);
    EXPECT_EQ(ObjLogHasText(log, MapObject::kShowVisibleLine), c.showLine);
    // Every row begins with a hidden map, whatever the operation left behind.
    mapObject->Hide(false);
  }
  Fun::NoticeLv = noticeLevel;
}

// This form of Show places the camera on the given cell, and does so only for a hidden map: the
// second call with (5, 5) leaves column 3. The empty journal shows that OnShow is not called here.
TEST_F(ObjMapObjectTest, ShowOnACellNeedsAReadyHiddenMapAndCallsNoScript) {
  mapObject->Show(3, 4);
  EXPECT_TRUE(mapObject->IsVisible());
  EXPECT_EQ(mapObject->GetTransform().GetParent().Get(), &MapMain::Root->GetTransform());
  EXPECT_EQ(layer->CameraCol(), 3);
  EXPECT_EQ(layer->CameraRow(), 4);
  mapObject->Show(5, 5);  // visible already: the camera stays
  EXPECT_EQ(layer->CameraCol(), 3);
  EXPECT_TRUE(TakeJournal().empty());
}

class ObjTestHomeMapObject final : public MapObject {
 public:
  float DeltaTime() override { return 0; }
  ::GameBaseMap* GameBaseMap() override { return nullptr; }
  Platform::Engine::Transform* UITrans() override { return nullptr; }
  bool IsHomeMapObject() const override { return true; }
};

TEST_F(ObjMapObjectTest, TheFrameAsksTheMapObjectWhetherItIsTheHomeMapObject) {
  world.Runtime().Registry().Register<ObjTestHomeMapObject, Platform::Engine::Behaviour>(
      "ObjTestHomeMapObject", "Test.ObjTestHomeMapObject");
  // The frame asks through a function slot, which has to be filled before the calls below.
  InstallMapObjectSlots();
  auto home = world.Runtime().CreateObject("HomeMap");
  const MapViewObjectHandle homeHandle = home->AddComponent<ObjTestHomeMapObject>();
  EXPECT_TRUE(MapMainSlots::IsHomeMapObject(homeHandle));
  EXPECT_FALSE(MapMainSlots::IsHomeMapObject(mapObject->ViewObject()));
  // A handle to a component that is not a map object must be answered with false, even though a
  // map object sits on the same scene object.
  EXPECT_FALSE(
      MapMainSlots::IsHomeMapObject(layer->GetSceneObject().GetComponent<MapBasicLayer>()));
}

TEST_F(ObjMapObjectTest, AWorkerMoodBubbleReachesTheHookUnlessAVisibleOneHasNoWorker) {
  auto worker = world.Runtime().CreateObject("Worker");
  const auto live = worker->AddComponent<LifecycleComp>();
  auto goneObject = world.Runtime().CreateObject("GoneWorker");
  const auto gone = goneObject->AddComponent<LifecycleComp>();
  // The object is destroyed while the handle is kept, giving a handle whose worker no longer
  // exists.
  world.Runtime().DestroyImmediate(goneObject.Get());
  std::vector<std::string> heard;
  MapObject::OnVisibleWorkerMoodBubbleDelegate =
      [&heard](int64_t uid, bool visible, Platform::Engine::Handle<LifecycleComp>,
               const std::string& res, MapObject::TransformHandle) {
        heard.push_back(std::to_string(uid) + (visible ? " shown " : " hidden ") + res);
      };
  MapObject::OnVisibleWorkerMoodBubble(1, true, live, "Mood_A", {});
  // A bubble to be shown needs a living worker, so uid 2 is dropped; hiding needs none, so uid 3
  // passes with the same dead handle.
  MapObject::OnVisibleWorkerMoodBubble(2, true, gone, "Mood_B", {});
  MapObject::OnVisibleWorkerMoodBubble(3, false, gone, "Mood_C", {});
  // The delegate is static and captures the local list by reference, so it must be cleared before
  // the test returns.
  MapObject::OnVisibleWorkerMoodBubbleDelegate = nullptr;
  EXPECT_EQ(heard, (std::vector<std::string>{"1 shown Mood_A", "3 hidden Mood_C"}));
}

TEST_F(ObjMapObjectTest, AHiddenMapNeitherMovesTheCameraNorCallsBack) {
  bool called = false;
  const auto before = layer->CameraPos();
  mapObject->SetCameraMapLocation(ctrl.grid->ToIndex(6, 6), [&called] { called = true; });
  // At 1/32 second a frame, 40 steps give the map object 1.25 seconds, enough frames for a late
  // move or callback to show up.
  world.Step(40);
  EXPECT_FALSE(called);
  EXPECT_EQ(layer->CameraPos().x, before.x);
  EXPECT_EQ(layer->CameraPos().y, before.y);
  EXPECT_TRUE(mapObject->GridIsExplore(3));  // no explore component: all explored
}

}  // namespace
}  // namespace ObjTesting
