// The engine's, the packages' and the runtime library's types that
// scripts reach beside the core groups: each found under its script path
// with one member at work, the native paths that call back into scripts
// (scene loads, event triggers, skeleton completion, named invokes, the
// developer GUI), and the members never exposed.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/binding/type_meta.h"
#include "base/lang/object.h"
#include "platform/assets/builtin_resources.h"
#include "platform/assets/bundle_container.h"
#include "platform/engine/event_trigger.h"
#include "platform/engine/gui.h"
#include "platform/engine/layer_mask.h"
#include "platform/engine/layout.h"
#include "platform/engine/physics.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/render/dropdown.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/light.h"
#include "platform/engine/render/line_renderer.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/playable_director.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/selectable.h"
#include "platform/engine/render/text.h"
#include "platform/engine/render/ui_mask_package.h"
#include "platform/engine/resource_root.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/scripted_behaviour.h"
#include "platform/lua/app_lua_state.h"
#include "platform/lua/base_lua_types.h"
#include "platform/lua/engine_camera_lua_types.h"
#include "platform/lua/engine_render_lua_types.h"
#include "platform/lua/engine_tween_lua_types.h"
#include "platform/lua/lua_error.h"
#include "platform/lua/lua_marshal.h"
#include "platform/lua/lua_type_registry.h"
#include "platform/lua/platform_lua_types.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/skeleton/skeleton_data.h"

namespace Platform::Lua {
namespace {

using Engine::Handle;
using Engine::Runtime;
using Engine::SceneObject;

// One thirty-second of a second is exact in binary floating point, so stepped time adds up without
// rounding: two frames are exactly 0.0625 s. The delay checks below lean on this, since 0.05 s
// falls between the first and the second frame.
constexpr float kPlatformLuaFrame = 1.0f / 32;

// The smallest skeleton that can play: one animation, "Wave", turns the root bone from 0 to 90
// over one second. The attachment "arm" must match a region name in the atlas text that
// PlatformLuaWorld builds. The duration of 1 is what lets two updates of 0.5 finish the animation
// exactly.
constexpr const char* kPlatformLuaSkeleton = R"({"skeleton": {"name": "s"},
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root"}],
  "skins": [{"name": "default", "attachments": ["arm"]}],
  "animations": [{"name": "Wave", "duration": 1,
    "timelines": [{"bone": "root", "type": "rotate", "keys": [[0, 0], [1, 90]]}]}]})";

// A game behaviour whose named operations record their names.
class PlatformLuaProbe final : public Engine::ScriptedBehaviour {
 public:
  // Names in the order they ran, so a test can compare the whole list and notice an extra or
  // repeated call as well as a missing one.
  std::vector<std::string> ran;

 protected:
  // Stands in for a game's own dispatch by name: nothing is executed, the arrival of the name is
  // the result that tests look at.
  void RunNamed(const std::string& name) override { ran.push_back(name); }
};

// Builds a resource root held in memory, so the tests need no files on disk. Keys carry the file
// extension while scripts load without it: 'UIAtlas/Login/Login' finds the entry ending in
// ".asset", and its texture gives back the height of 32 set here.
std::shared_ptr<Assets::BuiltinResources> PlatformLuaBuiltins() {
  auto root = std::make_shared<Engine::MemoryResourceRoot>();
  const std::vector<uint8_t> atlas = Assets::BundleBuilder().AddTexture("Login", 64, 32, {"logo"}).Build();
  // The bundle is binary, so the string is built from an iterator range; building it from a
  // character pointer would stop at the first zero byte.
  root->Add("UIAtlas/Login/Login.asset", std::string(atlas.begin(), atlas.end()));
  root->Add("Texts/Hello.txt", "hello");
  return std::make_shared<Assets::BuiltinResources>(std::move(root));
}

// Everything one test needs: a runtime with scenes and objects, a script state with the bound
// types, and one script global per component under test. The constructor's order matters:
// component types are registered before objects use them, and script types are bound before values
// of those types are pushed as globals. Each test makes its own world, so scenes, listeners and
// globals do not carry over.
struct PlatformLuaWorld {
  PlatformLuaWorld() {
    Engine::RegisterUiMaskPackageComponents(runtime.Registry());
    Engine::RegisterEffectRenderComponents(runtime.Registry());
    Skeleton::RegisterSkeletonComponents(runtime.Registry());
    // The probe is registered with its base class as well, as it is the base that scripts see
    // through the global "mono".
    runtime.Registry().Register<PlatformLuaProbe, Engine::ScriptedBehaviour>("PlatformLuaProbe", "Tests.PlatformLuaProbe");
    Engine::SceneManager& scenes = runtime.Service<Engine::SceneManager>();
    // Scenes are numbered in the order they are added: Home is 0 and Battle is 1, which is where
    // the expected count of 2 and the later "done 1" come from. Home has no build steps.
    scenes.AddScene({"Home", {}});
    // The build step creates an object, so a test can tell that the scene's contents were really
    // made and not just its name switched.
    scenes.AddScene({"Battle", {[](Runtime& r) { r.CreateObject("Arena"); }}});
    // Loaded before any object is created, so there is an active scene from the start and this
    // load has nothing of the fixture's to clear away.
    scenes.LoadScene("Home");

    RegisterEngineLuaTypes(registry);
    RegisterEngineCameraLuaTypes(registry);
    RegisterEngineRenderLuaTypes(registry);
    RegisterEngineTweenLuaTypes(registry);
    // The capture is initialised once, when the lambda is made. Each call therefore returns the
    // same resources object, and the lambda's shared pointer keeps it alive.
    RegisterPlatformLuaTypes(registry, [builtins = PlatformLuaBuiltins()] { return builtins; });
    // Must follow the five registration calls above, because it installs in the script state what
    // they put in the registry.
    registry.RegisterAll(state.State());

    Handle<SceneObject> lampObject = runtime.CreateObject("Lamp");
    // Keeps the lamp and its components through a change of scene. The scene-load test checks this
    // after Battle has replaced Home.
    lampObject->SetPersistent(true);
    lamp = lampObject->AddComponent<Engine::Light>();
    particles = lampObject->AddComponent<Engine::ParticleSystem>();
    trail = lampObject->AddComponent<Engine::TrailRenderer>();
    director = lampObject->AddComponent<Engine::PlayableDirector>();
    mono = lampObject->AddComponent<PlatformLuaProbe>();
    skinned = runtime.CreateObject("Body")->AddComponent<Engine::SkinnedMeshRenderer>();
    // The target for the ray-cast rows. Its centre is at z = 5 and its collider is one unit deep,
    // so a ray from the origin along z meets the front face at 5 - 0.5 = 4.5, the expected
    // distance.
    Handle<SceneObject> wall = runtime.CreateObject("Wall");
    wall->GetTransform().SetLocalPosition({0, 0, 5});
    wall->AddComponent<Engine::BoxCollider>();

    // The panel keeps the default size of a UI object, 100 by 100, which the mask row reads back
    // as a rect width of 100.0.
    Handle<SceneObject> panel = runtime.CreateUIObject("Panel");
    raw = panel->AddComponent<Engine::RawImage>();
    mask = panel->AddComponent<Engine::UIMask>();
    row = panel->AddComponent<Engine::HorizontalLayoutGroup>();
    trigger = panel->AddComponent<Engine::EventTrigger>();
    Handle<SceneObject> item = runtime.CreateUIObject("Item", &panel->GetTransform());
    slider = item->AddComponent<Engine::Slider>();
    label = item->AddComponent<Engine::Text>();
    drop = runtime.CreateUIObject("Drop", &panel->GetTransform())->AddComponent<Engine::Dropdown>();

    auto material = std::make_shared<Engine::Material>(nullptr, "m");
    // The region name "arm" answers the attachment of the skeleton text. No textures are passed,
    // as no test here draws the skeleton.
    auto atlas = std::make_shared<Skeleton::Atlas>("page p\narm\n", std::vector<std::shared_ptr<Assets::Texture>>{}, material);
    skel = Skeleton::SkeletonAnimation::NewSkeletonAnimationGameObject(
        runtime, Skeleton::SkeletonDataAsset::CreateRuntimeInstance(kPlatformLuaSkeleton, {atlas}, false, 1));

    Set("lamp", lamp);
    Set("particles", particles);
    Set("trail", trail);
    Set("director", director);
    // Converted to a handle of the base class before the push, because the static type given to
    // Push decides how scripts see the value, and the probe is a test type with no script binding
    // of its own.
    Set("mono", Handle<Engine::ScriptedBehaviour>(mono));
    Set("skinned", skinned);
    Set("raw", raw);
    Set("mask", mask);
    Set("row", row);
    Set("trigger", trigger);
    Set("slider", slider);
    Set("label", label);
    Set("drop", drop);
    Set("skel", skel);
    // The GUI's records are static and shared by all tests in the process, so they are cleared
    // here and again in the destructor. Otherwise the test that counts drawn controls could start
    // with somebody else's.
    Engine::Gui::Reset();
  }
  ~PlatformLuaWorld() { Engine::Gui::Reset(); }

  template <class T>
  void Set(const char* name, const T& value) {
    // The lambda holds a reference to the caller's value, so it must not be kept beyond this call.
    state.SetField(state.Globals(), name, [&value](lua_State* L) { Push(L, value); });
  }
  // Runs a chunk and returns its first result as text. A chunk that returns nothing has no element
  // 0, which is why chunks run just for their effect end in "return 0". Number kinds stay visible
  // in the text: an integer reads "2" and a float "2.0".
  std::string Eval(const std::string& chunk) { return state.ToText(state.DoString(chunk, "platform").at(0)); }

  // Members are destroyed in reverse order of declaration: the handles first, then the script
  // state, then the registry, and the runtime last. Keep the state below the other two, so that
  // whatever it releases on closing still finds them alive.
  Runtime runtime;
  LuaTypeRegistry registry;
  // The callback answers each name with nothing, so chunks can draw on no script modules, just on
  // the bound types and the globals set above.
  AppLuaState state{[](const std::string&) { return std::nullopt; }};
  Handle<Engine::Light> lamp;
  Handle<Engine::ParticleSystem> particles;
  Handle<Engine::TrailRenderer> trail;
  Handle<Engine::PlayableDirector> director;
  // Kept as the concrete type, unlike the global of the same name, so that tests can read the list
  // of names that ran.
  Handle<PlatformLuaProbe> mono;
  Handle<Engine::SkinnedMeshRenderer> skinned;
  Handle<Engine::RawImage> raw;
  Handle<Engine::UIMask> mask;
  Handle<Engine::HorizontalLayoutGroup> row;
  Handle<Engine::EventTrigger> trigger;
  Handle<Engine::Slider> slider;
  Handle<Engine::Text> label;
  Handle<Engine::Dropdown> drop;
  Handle<Skeleton::SkeletonAnimation> skel;
};

TEST(PlatformLuaTypesTest, ListedTypesAreFoundUnderTheirPathsAndWork) {
  // One world serves all rows, which run from top to bottom. A row may leave state behind, and the
  // checks after the loop depend on that, so a new row must not undo what an earlier one set.
  PlatformLuaWorld w;
  // Asked from the runtime library instead of being written out, so the row for the universal
  // object compares against the name the library itself reports.
  const std::string objectType = CommonLang::Object().GetTypeMeta().FullName();
  struct Row {
    const char* entry;
    // Often joins several results into one string without separators, so that one comparison
    // covers them all. "482" is the mask 48 (32 for UI plus 16 for Water) followed by layer number
    // 2, and "3150" is the field 3, the call result 3 * 5 = 15 and the length 0 of a table without
    // array items.
    std::string chunk;
    // Written exactly as Lua prints the value, including ".0" on floats. "02.0" for the light is
    // the integer enum value 0 followed by the float intensity 2.0.
    std::string expected;
  };
  // Some results need working out. The 2D ray's direction (3, 4) is normalised to (0.6, 0.8), so y
  // at distance 5 is 1 + 4 = 5. The bounds run from -1 to 1 and grow to 3, giving a width of 4.
  // RoundToInt(2.5) goes to the even neighbour, 2, so the math row reads 3, 2 and 2.5. Setting the
  // dropdown to 9 with three options is clamped to the last index, 2, whose caption is "c". The
  // text generator counts 7 units per character, hence 28 for four.
  const Row rows[] = {
      {"3D ray", "return Ray.New(Vector3.New(0, 0, 0), Vector3.New(0, 0, 1)):GetPoint(2).z", "2.0"},
      {"2D ray", "return Ray2D.New(Vector2.New(1, 1), Vector2.New(3, 4)):GetPoint(5).y", "5.0"},
      {"bounds",
       "local b = Bounds.New(Vector3.New(0, 0, 0), Vector3.New(2, 2, 2)); b:Encapsulate(Vector3.New(3, 0, 0));"
       " return tostring(b:Contains(Vector3.New(2.5, 0, 0))) .. b.size.x",
       "true4.0"},
      {"layer mask", "return LayerMask.GetMask('UI', 'Water') .. LayerMask.NameToLayer('Ignore Raycast')", "482"},
      {"animation key", "local k = Keyframe.New(1, 2, 0.5, 0.25); return k.value + k.outTangent", "2.25"},
      {"ray-cast hit", "return Physics.Raycast(Ray.New(Vector3.New(0, 0, 0), Vector3.New(0, 0, 1))).distance", "4.5"},
      {"math function set", "return Mathf.Clamp(5, 0, 3) .. Mathf.RoundToInt(2.5) .. Mathf.Lerp(0, 10, 0.25)",
       "322.5"},
      {"base object", "return Object.FindObjectOfType('Light').name", "Lamp"},
      {"scripted-behaviour base", "mono:Invoke('Ping', 0.5); return tostring(mono:IsInvoking('Ping'))", "true"},
      {"UI rectangle transform", "return slider.transform.sizeDelta.x", "100.0"},
      {"built-in resources", "return Resources.Load('UIAtlas/Login/Login').height .. tostring(Resources.Load('None'))",
       "32nil"},
      {"scene manager", "return SceneManager.GetActiveScene().name .. SceneManager.sceneCountInBuildSettings",
       "Home2"},
      {"asynchronous operation",
       "local op = SceneManager.LoadSceneAsync('Home'); op.allowSceneActivation = false;"
       " return tostring(op.isDone) .. op.progress",
       "false0.0"},
      {"web request",
       "local r = WebRequest.Post('http://127.0.0.1:1/', 'x', 5); r:Dispose(); return r.url .. r.result",
       "http://127.0.0.1:1/2"},
      {"wait of some seconds", "return WaitForSeconds.New(0.25).seconds", "0.25"},
      {"skinned-mesh renderer",
       "skinned.updateWhenOffscreen = true; return tostring(skinned.updateWhenOffscreen) .. skinned.sortingOrder",
       "true0"},
      {"trail renderer", "trail:Clear(); trail.time = 2; return trail.time", "2.0"},
      {"particle system", "particles:Play(); return tostring(particles.isPlaying)", "true"},
      {"light", "lamp.intensity = 2; lamp.type = Light.LightType.Spot; return lamp.type .. lamp.intensity", "02.0"},
      {"texture",
       "local t = Texture2D.New(4, 2); t:SetPixel(1, 1, Color.New(1, 0, 0, 1)); return t.width .. t:GetPixel(1, 1).r",
       "41.0"},
      {"curve", "return AnimationCurve.Linear(0, 0, 2, 10):Evaluate(1)", "5.0"},
      {"clip", "local c = AnimationClip.New(); c.name = 'Walk'; c.length = 1.5; return c.name .. c.length",
       "Walk1.5"},
      {"timeline director", "director:Play(); return director.state .. director.duration", "10.0"},
      {"physics queries",
       "return #Physics.RaycastAll(Ray.New(Vector3.New(0, 0, 0), Vector3.New(0, 0, 1)), 100, LayerMask.GetMask('Default'))",
       "1"},
      {"raw image", "raw.texture = RenderTexture.New(8, 4, 0); return raw.texture.height", "4"},
      {"slider", "local got; slider.onValueChanged:AddListener(function(v) got = v end); slider.value = 0.5; return got",
       "0.5"},
      {"horizontal layout group", "row.spacing = 4; return row.spacing .. tostring(row.childForceExpandWidth)",
       "4.0true"},
      {"text generator",
       "return TextGenerator.New():GetPreferredWidth('abcd', label:GetGenerationSettings(Vector2.New(100, 50)))",
       "28.0"},
      {"text package dropdown", "drop:AddOptions({'a', 'b', 'c'}); drop.value = 9; return drop.value .. drop.captionText",
       "2c"},
      {"event trigger",
       "local e = EventTrigger.Entry.New(); e.eventID = EventTriggerType.Drop; trigger.triggers:Add(e);"
       " return #trigger.triggers",
       "1"},
      {"event trigger entry", "return EventTrigger.Entry.New().eventID", "4"},
      {"base event record", "return type(BaseEventData)", "table"},
      {"GUI", "GUI.Label(Rect.New(0, 0, 10, 10), 'hi'); return tostring(GUI.Button(Rect.New(0, 0, 10, 10), 'go'))",
       "false"},
      {"GUI content", "return GUIContent.New('a', 'tip').tooltip", "tip"},
      {"GUI skin", "local skin = GUISkin.New(); skin.label.fontSize = 20; return skin.label.fontSize", "20"},
      {"GUI style", "local s = GUIStyle.New(); s.wordWrap = true; return tostring(s.wordWrap)", "true"},
      {"tween entry point",
       "local v = 0; local t = Tweens.To(function() return v end, function(x) v = x end, 10, 1);"
       " return tostring(t:IsActive()) .. Tweens.ActiveCount",
       "true1"},
      {"script-table reference",
       "local t = LuaTable.New({n = 2, twice = function(self, x) return self.n * x end}); t:Set('n', 3);"
       " return t:Get('n') .. t:Call('twice', 5) .. t.Length",
       "3150"},
      {"animation component", "skel.AnimationName = 'Wave'; return skel.AnimationName .. skel.timeScale", "Wave1.0"},
      {"mask component", "return mask.rect.width", "100.0"},
      {"universal object", "local o = System.Object.New(); return tostring(o:Equals(o)) .. o:GetType()",
       "true" + objectType},
      {"list of int",
       "local l = System.Collections.Generic.List_int.New(); l:Add(4); l:Add(7); l[1] = 5;"
       " return l.Count .. l[1] .. tostring(l:Contains(7))",
       "25true"},
      {"callback taking a string",
       "local got; System.Action_string.New(function(s) got = s end):Invoke('hey'); return got", "hey"},
      {"callback taking a scene object",
       "local got; System.Action_GameObject.New(function(o) got = o.name end):Invoke(lamp.gameObject); return got",
       "Lamp"},
      {"event-handler callback",
       "local got; System.EventHandler.New(function(s, e) got = s .. e end):Invoke('a', 'b'); return got", "ab"},
  };
  // A failing row does not stop the others, and the message carries the row's name and chunk
  // because the compared strings alone would not identify it.
  for (const Row& row : rows) EXPECT_EQ(w.Eval(row.chunk), row.expected) << row.entry << ": " << row.chunk;

  // From here on the native objects are read directly. This proves that the scripts changed the
  // components themselves and not a copy on the script side.
  EXPECT_EQ(w.lamp->GetType(), Engine::Light::Type::Spot);
  EXPECT_EQ(w.trail->ClearCount(), 1);
  EXPECT_TRUE(w.skinned->GetUpdateWhenOffscreen());
  EXPECT_EQ(w.drop->GetValue(), 2);
  // Stops the test if the entry is absent, since the next line indexes the list.
  ASSERT_EQ(w.trigger->Triggers().size(), 1u);
  // A new entry starts as kind 4, as its own row shows, so finding Drop here means that the
  // script's assignment reached the native entry.
  EXPECT_EQ(w.trigger->Triggers()[0]->eventID, Engine::EventTriggerType::Drop);
  EXPECT_EQ(w.skel->GetAnimationState()->GetCurrent(0)->AnimationName(), "Wave");
}

TEST(PlatformLuaTypesTest, AScriptHearsAnAsyncSceneLoadThroughTheSceneManager) {
  PlatformLuaWorld w;
  // The listeners append to the global "heard", and the operation is kept in the global "op",
  // because locals would be gone when the next chunk runs. Activation is held back before the
  // first step, so the load can get ready but cannot finish.
  w.Eval(
      "heard = {}"
      " SceneManager.sceneLoaded:AddListener(function(s, mode) heard[#heard + 1] = 'loaded ' .. s.name .. mode end)"
      " SceneManager.activeSceneChanged:AddListener(function(a, b) heard[#heard + 1] = a.name .. '>' .. b.name end)"
      " op = SceneManager.LoadSceneAsync('Battle'); op.allowSceneActivation = false"
      " op.completed:AddListener(function() heard[#heard + 1] = 'done ' .. SceneManager.GetActiveScene().buildIndex end)"
      " return 0");
  w.runtime.Step(kPlatformLuaFrame);
  // A held load stops at 0.9 and is not done. The expected text is "false", then "0.90", then the
  // 0 of an empty "heard": no listener may run before activation.
  EXPECT_EQ(w.Eval("return tostring(op.isDone) .. string.format('%.2f', op.progress) .. #heard"), "false0.900");
  EXPECT_EQ(w.runtime.SceneName(), "Home");
  w.Eval("op.allowSceneActivation = true; return 0");
  w.runtime.Step(kPlatformLuaFrame);
  // Fixes the order of notifications: scene loaded, active scene changed, operation completed. The
  // 0 after "Battle" is the load mode, and "done 1" is Battle's build index, so the new scene is
  // already active when the completion listener runs.
  EXPECT_EQ(w.Eval("return table.concat(heard, ', ') .. ' ' .. op.progress"),
            "loaded Battle0, Home>Battle, done 1 1.0");
  EXPECT_TRUE(w.runtime.FindObject("Arena"));
  EXPECT_TRUE(w.lamp);  // persistent
  // A native failure inside a call from script has to come out as a script error, not as a foreign
  // exception or a silent return.
  EXPECT_THROW(w.state.DoString("SceneManager.LoadScene('Nowhere')", "platform"), LuaError);
  // The manager outlives the script state; its listeners then stay silent.
  w.state.Close();
  EXPECT_NO_THROW(w.runtime.Service<Engine::SceneManager>().LoadScene("Home"));
  EXPECT_EQ(w.runtime.SceneName(), "Home");
}

TEST(PlatformLuaTypesTest, TriggerEntriesAScriptAddsHearTheirKindOfPointerEvent) {
  PlatformLuaWorld w;
  // Adds one entry each for PointerDown (2) and PointerClick (4). The listener notes the "used"
  // flag before calling Use, so "false" in the trace shows that the record arrived fresh. Each
  // pass of the loop has its own "kind", which its closure keeps.
  w.Eval(
      "heard = {}"
      " for _, kind in ipairs({EventTriggerType.PointerDown, EventTriggerType.PointerClick}) do"
      "   local e = EventTrigger.Entry.New(); e.eventID = kind"
      "   e.callback:AddListener(function(data) heard[#heard + 1] = kind .. data.selectedObject.name .. tostring(data.used);"
      "     data:Use() end)"
      "   trigger.triggers:Add(e)"
      " end return 0");
  const Engine::PointerEvent click(Engine::PointerEventKind::Click, {4, 5}, 0);
  // The trigger is the one component on the panel that hears pointer events, hence 1. Of its two
  // entries just the click entry may run.
  EXPECT_EQ(Engine::SendPointerEvent(w.trigger->GetSceneObject(), click), 1);
  EXPECT_EQ(w.Eval("return table.concat(heard, ',')"), "4Panelfalse");
  // Fired directly with a kind that differs from the event's own: the kind passed here selects the
  // entry, and the event supplies the data. The returned record is the one the listener received,
  // so the script's Use call is visible in it.
  const std::shared_ptr<Engine::BaseEventData> data = w.trigger->Fire(Engine::EventTriggerType::PointerDown, click);
  EXPECT_TRUE(data->used);
  EXPECT_EQ(w.Eval("return table.concat(heard, ',')"), "4Panelfalse,2Panelfalse");
  // No entry listens for Drop, so nothing marks the record as used.
  EXPECT_TRUE(w.trigger->Fire(Engine::EventTriggerType::Drop, click)->used == false);
}

TEST(PlatformLuaTypesTest, NativePathsCallWhatAScriptSetUp) {
  PlatformLuaWorld w;
  // The skeleton's completion callback.
  w.Eval(
      "completed = ''; skel:AddCompleteListener(function(track, name) completed = completed .. track .. name end);"
      " skel:SetAnimation(0, 'Wave', false); return 0");
  // Half of the one-second animation: completion must not be reported early. The second half
  // brings the time to exactly 1, and the listener gets track 0 and the name, joined as "0Wave".
  w.skel->UpdateAnimation(0.5f);
  EXPECT_EQ(w.Eval("return completed"), "");
  w.skel->UpdateAnimation(0.5f);
  EXPECT_EQ(w.Eval("return completed"), "0Wave");

  // A named call of the scripted-behaviour base, after its delay of game time.
  w.Eval("mono:Invoke('Ping', 0.05); mono:Invoke('Pong', 1); mono:CancelInvoke('Pong'); return 0");
  // Game time is now 0.03125 s, short of the 0.05 s delay. The next step brings it to 0.0625 s,
  // and the call runs then.
  w.runtime.Step(kPlatformLuaFrame);
  EXPECT_TRUE(w.mono->ran.empty());
  w.runtime.Step(kPlatformLuaFrame);
  EXPECT_EQ(w.mono->ran, std::vector<std::string>{"Ping"});
  // Pong's delay of 1 s has not passed yet, so it would still be pending here had the cancel not
  // removed it.
  EXPECT_EQ(w.Eval("return tostring(mono:IsInvoking())"), "false");

  // The developer GUI: what a panel draws, and a press a test queues.
  Engine::Gui::Press("Close");
  // The chunk is kept in a variable because it runs twice, like two frames of a panel. The
  // button's caption has to equal the text of the queued press.
  const std::string chunk =
      "GUI.color = Color.New(1, 0, 0, 1); GUI.Label(Rect.New(0, 0, 80, 20), 'FPS 30');"
      " return tostring(GUI.Button(Rect.New(0, 20, 80, 20), GUIContent.New('Close')))";
  // The first run uses up the queued press, so the same button reports false on the second.
  EXPECT_EQ(w.Eval(chunk), "true");
  EXPECT_EQ(w.Eval(chunk), "false");
  const std::vector<Engine::GuiDrawn>& drawn = Engine::Gui::Drawn();
  // Two runs of two controls each give four records. The assertion guards the indexing below.
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_EQ(drawn[0].kind + ":" + drawn[0].text + ":" + drawn[0].style, "Label:FPS 30:label");
  EXPECT_EQ(drawn[1].kind + ":" + drawn[1].text + ":" + drawn[1].style, "Button:Close:button");
  EXPECT_EQ(drawn[1].rect.y, 20);
  // The script set the GUI colour to pure red, so a green part of 0 shows that the colour in force
  // was stored with the control.
  EXPECT_EQ(drawn[1].color.g, 0);
}

// The black list's engine members, under the names the script side would
// give them: each read is the registry's "no member" error (never nil),
// while a member of the same class beside it is there.
TEST(PlatformLuaTypesTest, BlackListedEngineMembersAreAbsentBesideTheirSiblings) {
  PlatformLuaWorld w;
  struct Row {
    const char* owner;  // a script expression for the object or class
    // Members are read, not called, so methods and properties can share one list.
    std::vector<const char*> absent;
    // Must exist on the same owner. Without it, a row whose owner expression had stopped working
    // could look like a row of absent members.
    const char* sibling;
  };
  // The owner is an expression and is evaluated again for each member, so rows that start with New
  // make a new object for every read. An owner may appear twice, as "lamp" does, to group members
  // by the class they come from.
  const Row rows[] = {
      {"Material.New(Shader.Find('UI/Default'))",
       {"EnableKeyword", "DisableKeyword", "IsKeywordEnabled", "SetKeyword", "IsChildOf", "IsPropertyOverriden",
        "IsPropertyLocked", "IsPropertyLockedByAncestor", "RevertPropertyOverride", "SetPropertyLock", "parent",
        "isVariant"},
       "SetFloat"},
      {"lamp.transform",
       {"TransformDirections", "TransformPoints", "TransformVectors", "InverseTransformDirections",
        "InverseTransformPoints", "InverseTransformVectors"},
       "SetParent"},
      {"lamp", {"areaSize", "lightmapBakeType", "shadowRadius", "shadowAngle", "SetLightDirty"}, "intensity"},
      {"Shader", {"EnableKeyword", "DisableKeyword", "IsKeywordEnabled", "SetKeyword"}, "Find"},
      {"lamp.gameObject", {"SetGameObjectsActive", "networkView"}, "SetActive"},
      {"Texture2D.New(1, 1)", {"alphaIsTransparency", "imageContentsHash"}, "width"},
      {"Resources", {"InstanceIDsToValidArray"}, "Load"},
      {"Application", {"ExternalEval"}, "isEditor"},
      {"lamp", {"networkView"}, "gameObject"},
      {"mono", {"runInEditMode"}, "Invoke"},
      {"raw", {"OnRebuildRequested"}, "color"},
      {"label", {"OnRebuildRequested"}, "text"},
  };
  for (const Row& row : rows) {
    for (const char* member : row.absent) {
      const std::string chunk = "return " + std::string(row.owner) + "." + member;
      // Caught by hand, since the text of the error matters as well as the fact that one is
      // raised.
      try {
        w.state.DoString(chunk, "platform");
        // Reached when the read gave any value at all. Even nil counts as a failure, because a
        // script would then carry on without noticing the missing member.
        ADD_FAILURE() << chunk << " is reachable";
      } catch (const LuaError& e) {
        // Both the phrase and the member's name are required, so an error raised by the owner
        // expression does not pass for the expected one.
        EXPECT_NE(std::string(e.what()).find("has no"), std::string::npos) << chunk << ": " << e.what();
        EXPECT_NE(std::string(e.what()).find(member), std::string::npos) << chunk << ": " << e.what();
      }
    }
    EXPECT_EQ(w.Eval("return " + std::string(row.owner) + "." + row.sibling + " ~= nil"), "true")
        << row.owner << "." << row.sibling;
  }
  // The old web loader, the security class, the canvas renderer and the
  // animator override controller are not bound at all.
  EXPECT_EQ(w.Eval("return type(WWW) .. type(Security) .. type(CanvasRenderer) .. type(AnimatorOverrideController)"),
            "nilnilnilnil");
}

}  // namespace
}  // namespace Platform::Lua
