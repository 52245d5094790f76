/*
 * Plays one fixed UI story frame by frame: forms open, tips show, rewards fly to a bag, a guide
 * finger points, and everything closes. ScenarioWorld sets up the fixture world and the
 * process-wide state and undoes its settings at the end, while ScenarioLog collects events, failed
 * checks and trees. RunUiRewardsScenario advances time through its step helper, which plays a
 * frame, raises the shared frame counter and runs a watcher that turns changes in the scene into
 * events. The checks lean on counters the watcher keeps, so frames played any other way would go
 * unseen. ScenarioLog::Finish must come last, as it hands the collected records over to the JSON.
 */
#include "app/cli/ui_scenario.h"

#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "tolvane_paths.h"

#include "anim/effects/anim_effect_components.h"
#include "anim/effects/client_effect_res_pool.h"
#include "app/cli/picture_folder.h"
#include "app/start/scene_tree.h"
#include "config/config_main.h"
#include "config/config_tools.h"
#include "config/config_records.h"
#include "config/constant_config.h"
#include "frame/lua_env_manager.h"
#include "frame/lua_script.h"
#include "frame/ports/lua_asset_loader.h"
#include "game_utils/fun.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "platform/snapshot/widget_snapshot.h"
#include "resources/asset_loader.h"
#include "resources/game_used_res_comp.h"
#include "ui/guide/guide_all_map.h"
#include "ui/guide/guide_finger.h"
#include "ui/panels/float_manager.h"
#include "ui/panels/float_text.h"
#include "ui/rewards/reward_item_helper.h"
#include "ui/rewards/reward_particle_helper.h"
#include "ui/rewards/ui_fly_reward.h"
#include "ui/rewards/ui_reward_item_fly_effect_comp.h"
#include "ui/testing/ui_fixture_world.h"
#include "ui/widgets/fly_target_layer_helper.h"
#include "ui/widgets/ui_tips_fit_pos_comp.h"
#include "ui/testing/reward_fixtures.h"

namespace tolvane {

namespace {

namespace fs = std::filesystem;
using Platform::Engine::Handle;
using Platform::Engine::RectTransform;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;

// Sets how many rewards are made, how many must land and when the waiting loop may stop. The tip
// text "Claimed 7 rewards" spells the number out separately and must be changed along with it.
constexpr int32_t kScenarioRewardCount = 7;
// A fixed seed, so that the random draws made through Fun after it is set start from the same
// point in each run.
constexpr uint32_t kScenarioSeed = 7;

fs::path ScenarioTestdata(const char* sub) { return fs::path(TOLVANE_TESTDATA) / sub; }

// The cast is to a reference, so an object whose transform is no RectTransform throws
// std::bad_cast instead of yielding null.
RectTransform& ScenarioRect(SceneObject& obj) { return dynamic_cast<RectTransform&>(obj.GetTransform()); }

// Everything process-wide the run sets is put back on the way out, in the
// reverse order; the guide's script state outlives the world, whose
// scripted components still call into it while they go.
class ScenarioWorld {
 public:
  // Members are built in the order they are declared: builtins, then guideLua, then world.
  // Settings relies on this, because it writes into the builtins folder while world is being
  // initialised.
  explicit ScenarioWorld(const UiCommandOptions& options)
      : guideLua(std::make_unique<LuaEnvManager>(
            std::make_unique<FolderLuaAssetLoader>(ScenarioTestdata("ui/guide")))),
        world(Settings(options, builtins)) {
    RegisterAnimEffectComponents(world.runtime.Registry());
    GameUsedResComp::RegisterType(world.runtime.Registry());
    // The guide's scripts run in a second Lua state, which needs the registry's bindings as well.
    world.registry.RegisterAll(guideLua->LuaEnv().State());
    // These pools and instances are process-wide, so they are cleared here too, in case something
    // earlier in the process left entries behind that would distort the counts.
    GameUsedResComp::ResetForTests();
    ClientEffectResPool::ClearReadyPool();
    UI_FlyReward::TEST_Reset();
    UIRewardItemFlyEffectComp::TEST_Reset();
    FloatManager::TEST_Reset();
    GuideAllMap::Instance = nullptr;
    GuideAllMap::IsActive = false;
    GuideFinger::instance = nullptr;
    InstallFloatTextPort();

    world.ServeTemplate(GuideFinger::kTemplatePath,
                        UiTesting::ReadFixture(ScenarioTestdata("ui/guide") / "GuideFinger.json"));
    pool = UiTesting::InstallRewardFixtures(world);
    // The current constants are kept before they are replaced, so the destructor can put the same
    // object back.
    savedConstant = ConfigMain::constant;
    auto constant = UiTesting::RewardFixtureConstants();
    // Changed before the object is published through ConfigMain below, so a reader sees the final
    // value.
    constant->DestinationFadeTime = 300;
    ConfigMain::constant = constant;
  }
  // This body runs while the members are still alive, so the statics let go of the world's objects
  // before the world itself is destroyed. The world goes next, then guideLua, then the builtins
  // folder.
  ~ScenarioWorld() {
    ConfigMain::constant = savedConstant;
    // Set by the run, not by the constructor; the function holds a handle to the run's bag object
    // and must not stay behind.
    ConfigTools::OnGetTargetTransform = nullptr;
    RewardParticleHelper::SetAssetLoader(nullptr);
    FloatManager::TEST_Reset();
    UI_FlyReward::TEST_Reset();
    UIRewardItemFlyEffectComp::TEST_Reset();
    ClientEffectResPool::ClearReadyPool();
    ClientEffectResPool::SetShared(nullptr);
    GameUsedResComp::ResetForTests();
    GuideAllMap::Instance = nullptr;
    GuideAllMap::IsActive = false;
    GuideFinger::instance = nullptr;
  }
  // A copy would restore the process-wide state a second time.
  ScenarioWorld(const ScenarioWorld&) = delete;
  ScenarioWorld& operator=(const ScenarioWorld&) = delete;

  // The finger's placement script lives in the guide's script state.
  Handle<GuideFinger> CreateFinger(Transform* parent) {
    // The Lua manager is one process-wide pointer. It is switched for the creation alone and set
    // back on both ways out, since the rest of the run needs the world's scripts.
    LuaScript::SetLuaEnvManager(guideLua.get());
    Handle<GuideFinger> finger;
    try {
      finger = GuideFinger::CreateGuideFinger(parent, UIManager::Layer, "Guide", 33);
    } catch (...) {
      LuaScript::SetLuaEnvManager(world.lua.get());
      throw;
    }
    LuaScript::SetLuaEnvManager(world.lua.get());
    return finger;
  }
  std::string GuideEval(const std::string& expression) {
    // Prefixing "return" makes an expression a chunk with a result. The first value is turned into
    // text and further ones are dropped.
    return guideLua->LuaEnv().ToText(guideLua->DoString("return " + expression).at(0));
  }

 private:
  // Static because it runs before the world exists and so must not touch the members built later.
  // The sprite is written first, as the world is built from these settings.
  static UiTesting::WorldSettings Settings(const UiCommandOptions& options, const UiTesting::WorldFolder& builtins) {
    UiTesting::WriteTabletSprite(builtins.Path());
    UiTesting::WorldSettings settings;
    settings.builtins = builtins.Path();
    settings.screenWidth = options.width;
    settings.screenHeight = options.height;
    return settings;
  }

  // Declared ahead of guideLua and world, so it is ready for Settings and is removed after both.
  // Moving it down to the other private members would break that.
  UiTesting::WorldFolder builtins;

 public:
  // Declared before world and therefore destroyed after it, as the world's components still call
  // into this state while they go.
  std::unique_ptr<LuaEnvManager> guideLua;
  UiTesting::UiFixtureWorld world;
  ClientEffectResPool* pool = nullptr;

 private:
  std::shared_ptr<ConstantConfig> savedConstant;
};

// The frame-stamped log and the checks of one run.
class ScenarioLog {
 public:
  // Keeps a reference, so the output must outlive the log.
  explicit ScenarioLog(CommandOutput& out) : mOut(out) {}

  // The text line goes out at once, while the JSON entry waits for Finish. Frame 7 prints as "[
  // 7]", which keeps the columns straight up to frame 9999.
  void Event(int32_t frame, const std::string& text) {
    mOut.Line(fmt::format("[{:4}] {}", frame, text));
    mEvents.push_back({{"frame", frame}, {"event", text}});
  }
  // The text names the failure and not the condition: it is used when holds is false, and a check
  // that holds leaves no trace. A failure is counted, logged as an event, listed and passed to the
  // output.
  void Check(int32_t frame, bool holds, const std::string& what) {
    if (holds) return;
    ++failures;
    Event(frame, "FAILED: " + what);
    mFailed.push_back(what);
    mOut.Fail(what);
  }
  void Tree(const std::string& point, const SceneObject& root) {
    mOut.Line("tree " + point + ":");
    for (const std::string& line : SceneTreeLines(root)) mOut.Line("  " + line);
    // Keyed by the point's name, so using a name twice would replace the earlier JSON tree while
    // both stay in the text.
    mTrees[point] = SceneTreeJson(root);
  }
  // Moves the collected arrays out, so it is called once and after the last check; a failure
  // logged later would be missing from the JSON.
  void Finish(nlohmann::json counts, const PictureFolder& pictures) {
    mOut.Line(fmt::format("failures: {}", failures));
    mOut.Json()["scenario"] = "rewards";
    mOut.Json()["events"] = std::move(mEvents);
    mOut.Json()["trees"] = std::move(mTrees);
    mOut.Json()["counts"] = std::move(counts);
    pictures.Report(mOut);
    mOut.Json()["failed"] = std::move(mFailed);
    mOut.Json()["failures"] = failures;
  }

  int32_t failures = 0;

 private:
  CommandOutput& mOut;
  // The containers are typed from the start, so a run without entries gives [] or {} and not null.
  nlohmann::json mEvents = nlohmann::json::array();
  nlohmann::json mTrees = nlohmann::json::object();
  nlohmann::json mFailed = nlohmann::json::array();
};

// Describes the layer's dimming child for the log, for example "mask MiddleLayer: shown, index 1
// of 3, alpha 0.5000". A layer without a child named Mask gives "none", and a mask without an
// Image reports alpha 0.
std::string ScenarioMaskLine(const char* layerName, Transform& layer) {
  const Handle<Transform> mask = layer.Find("Mask");
  if (!mask) return fmt::format("mask {}: none", layerName);
  const Handle<Platform::Engine::Image> image = mask->GetSceneObject().GetComponent<Platform::Engine::Image>();
  return fmt::format("mask {}: {}, index {} of {}, alpha {:.4f}", layerName,
                     mask->GetSceneObject().ActiveSelf() ? "shown" : "hidden", mask->GetSiblingIndex(),
                     layer.ChildCount(), image ? image->GetColor().a : 0.0f);
}

int32_t ScenarioIconCount(const Transform* parent) {
  // The watcher asks from the first frame on, before there is a burst overlay, so no parent simply
  // means no icons.
  if (parent == nullptr) return 0;
  int32_t n = 0;
  for (int32_t i = 0; i < parent->ChildCount(); ++i)
    n += parent->GetChild(i)->GetSceneObject().GetComponent<RewardItemHelper>() ? 1 : 0;
  return n;
}

}  // namespace

std::span<const BundledScenario> UiScenarioFiles() {
  // RunUiCommand compares its scenario option with this same keyword, so a new entry here needs a
  // branch there as well.
  static constexpr BundledScenario kFiles[] = {{"rewards", "scenarios/ui/rewards.json"}};
  return kFiles;
}

int32_t RunUiRewardsScenario(const UiCommandOptions& options, CommandOutput& out) {
  // The first local, so it is destroyed after the log, the handles and the lambdas below. It is
  // built outside the try block, so an error during the setup goes to the caller and is not logged
  // as a failed check.
  ScenarioWorld sw(options);
  UiTesting::UiFixtureWorld& world = sw.world;
  UIManager& manager = *world.manager;
  ScenarioLog log(out);
  // Raised in the step helper alone; the lambdas capture it by reference and so stamp events with
  // the current frame.
  int32_t frame = 0;

  Platform::Snapshot::SnapshotFrame snapshotFrame;
  snapshotFrame.width = options.width;
  snapshotFrame.height = options.height;
  snapshotFrame.viewport = manager.CameraViewRect();
  snapshotFrame.safeArea = Platform::Engine::Screen::SafeArea();
  PictureFolder pictures(options.pngFolder.string());
  const auto snapshot = [&](const std::string& point) {
    // Without a picture folder the points are passed over silently. A picture that cannot be
    // written counts as a failed check but does not stop the run.
    if (!pictures.On()) return;
    const fs::path file = pictures.Next(point);
    std::string why;
    if (Platform::Snapshot::WriteWidgetPng(*world.uiRoot, snapshotFrame, file, &why)) {
      log.Event(frame, "snapshot " + point + ": " + file.filename().string());
    } else {
      pictures.Drop();
      log.Check(frame, false, "the picture " + point + " was not written (" + why + "), " + file.string());
    }
  };

  // Watched every frame; each change is one event.
  Handle<Transform> burstParent;
  // Empty until the bag is made, like burstParent until the burst loads, which lets the watcher
  // run from the first frame.
  Handle<RectTransform> bag;
  int32_t iconsSeen = 0;
  int32_t iconsLanded = 0;
  int32_t tipsShown = 0;
  bool bagPulsed = false;
  bool bagFading = false;
  // Compares the scene with what the previous frame showed. Going from 0 to 7 icons logs 7
  // spawned; from 7 to 5 adds 2 to iconsLanded, as an icon that disappears is taken as arrived. It
  // sees the net change of a frame.
  const auto watch = [&] {
    const int32_t icons = ScenarioIconCount(burstParent.Get());
    if (icons > iconsSeen) {
      log.Event(frame, fmt::format("icons spawned: {}", icons - iconsSeen));
    } else if (icons < iconsSeen) {
      iconsLanded += iconsSeen - icons;
      log.Event(frame, fmt::format("flights done: {} of {}", iconsLanded, kScenarioRewardCount));
    }
    iconsSeen = icons;
    const int32_t shown = FloatManager::Instance().curShowNum;
    if (shown != tipsShown) {
      log.Event(frame, fmt::format("float tips started: {}, ring {}", shown,
                                   FloatManager::Instance().cacheFloats.size()));
      tipsShown = shown;
    }
    // The icons and tips above do not need the bag, so this exit has to stay below them.
    if (!bag) return;
    const Handle<FlyTargetLayerHelper> pulse = bag->GetSceneObject().GetComponent<FlyTargetLayerHelper>();
    // bagPulsed stays set once a pulse was seen, so later arrivals add no further event. An order
    // of -1 stands for a helper without a layer.
    if (pulse && !bagPulsed) {
      bagPulsed = true;
      log.Event(frame, fmt::format("bag pulses: lifted to order {}",
                                   pulse->layer ? pulse->layer->GetSortingOrder() : -1));
    }
    // Logs both edges of the fade, its start and its end. bagFading keeps the last state seen,
    // which the check after the pulse is hidden reads.
    if (pulse && pulse->IsFading() != bagFading) {
      bagFading = pulse->IsFading();
      log.Event(frame, bagFading ? "bag lift fades"
                                 : fmt::format("bag lift faded: order {}",
                                               pulse->layer ? pulse->layer->GetSortingOrder() : -1));
    }
  };
  // Watches after each single frame, so a change is stamped with the frame it happened in even
  // during a long wait.
  const auto step = [&](int32_t frames) {
    for (int32_t i = 0; i < frames; ++i) {
      world.Step();
      ++frame;
      watch();
    }
  };
  // Adding 0.5 rounds to the nearest frame: 36.7 becomes 37, where the cast alone would give 36.
  const auto steps = [&](float seconds) { step(static_cast<int32_t>(seconds / UiTesting::kFrame + 0.5f)); };

  try {
    step(1);
    // The callbacks capture the log and the frame counter by reference, so they are taken off the
    // manager again after the try block.
    manager.SetLuaScriptFuncs([&](std::string name) { log.Event(frame, "OnOpenUI " + name); },
                              [&](std::string name) { log.Event(frame, "OnCloseUI " + name); });

    // --- forms ---
    manager.ShowForm("UI_MainPanel");
    step(2);
    const Handle<Transform> mainPanel = manager.GetForm("UI_MainPanel");
    log.Check(frame, static_cast<bool>(mainPanel), "the main panel is not open");
    // With the panel missing, the failure is already recorded and the bottom layer takes its
    // place, so the later parts can still run.
    Transform* panel = mainPanel ? mainPanel.Get() : &world.Layer("BottomLayer");
    Handle<SceneObject> bagObj = world.runtime.CreateUIObject("BagBtn", panel);
    ScenarioRect(*bagObj).SetSizeDelta({120, 120});
    ScenarioRect(*bagObj).SetAnchoredPosition({380, -820});
    bag = Platform::Engine::HandleOf(&ScenarioRect(*bagObj));
    // The main panel's script names its bag this way; a bag so named is lifted on arrival.
    ConfigTools::OnGetTargetTransform = [bagObj](CommonLang::Str key) {
      // The handle is captured by value and tested at each call, so a destroyed bag gives an empty
      // handle, as does any other key.
      return key == CommonLang::Str(RewardItemHelper::kBagKey) && bagObj ? Platform::Engine::HandleOf(&bagObj->GetTransform())
                                                                     : Handle<Transform>();
    };
    Handle<SceneObject> claim = world.runtime.CreateUIObject("ClaimBtn", panel);
    ScenarioRect(*claim).SetSizeDelta({240, 90});
    ScenarioRect(*claim).SetAnchoredPosition({0, 500});

    manager.ShowForm("UI_CommonQuery", true, {}, [&] { log.Event(frame, "UI_CommonQuery open animation done"); });
    step(1);
    log.Event(frame, ScenarioMaskLine("MiddleLayer", world.Layer("MiddleLayer")));
    step(11);
    // Logged after 1 frame and again after 12, so the two lines show how the mask's alpha and
    // position change while the query opens.
    log.Event(frame, ScenarioMaskLine("MiddleLayer", world.Layer("MiddleLayer")));
    const Handle<Transform> mask = world.Layer("MiddleLayer").Find("Mask");
    log.Check(frame, mask && mask->GetSceneObject().ActiveSelf(), "the query's mask is hidden");
    log.Check(frame, manager.CheckUIOpen("UI_CommonQuery"), "the query is not open");
    log.Tree("forms open", *world.uiRoot);
    snapshot("forms open");

    // --- tips ---
    FloatManager& floats = FloatManager::Instance();
    // The last argument is true just for the text that begins with "Not", so one of the three tips
    // takes the other variant.
    for (const char* text : {"Bag is almost full", "Claimed 7 rewards", "Not enough gold"})
      floats.AddFloatText_Content(CommonLang::Str(text), 1.5f, std::string(text).starts_with("Not"));
    // The fit stretches the tip's parent, so the tip gets a holder of its own.
    Handle<SceneObject> tipHolder = world.runtime.CreateUIObject("TipHolder", &world.Layer("TopLayer"));
    Handle<SceneObject> tip = world.runtime.CreateUIObject("ClaimTip", &tipHolder->GetTransform());
    ScenarioRect(*tip).SetSizeDelta({400, 200});
    const Handle<Game::UI::Tools::Comp::UITipsFitPosComp> fit =
        tip->AddComponent<Game::UI::Tools::Comp::UITipsFitPosComp>();
    fit->BindRectangleByTransform(&world.Layer("TopLayer"));
    fit->BindFitCallback([&] { log.Event(frame, "tip fitted"); });
    fit->BindParam(&claim->GetTransform(), -1, 0, 0);
    // Read straight after the bind, before another frame is played.
    const Platform::Engine::Vector2 tipAt = ScenarioRect(*tip).GetAnchoredPosition();
    log.Event(frame, fmt::format("tip beside ClaimBtn: side {}, at ({:g}, {:g})", fit->arrowType, tipAt.x, tipAt.y));
    steps(1.6f);
    // The 3 is the number of texts in the list above and has to follow it.
    log.Check(frame, tipsShown == 3, "not every float tip started");
    // Takes the tip and its fit component along, so they do not appear in the later trees and
    // pictures.
    world.runtime.DestroyImmediate(tipHolder.Get());

    // --- rewards ---
    Fun::SetRandomSeed(kScenarioSeed);
    auto rewards = ItemFlyReward::CreateItemFlyRewardList();
    // Gives the rewards ids 101 to 107 and amounts 10 to 70, all aimed at the same bag.
    for (int32_t i = 0; i < kScenarioRewardCount; ++i) {
      auto r = ItemFlyReward::CreateItemFlyReward();
      r->itemCid = 101 + i;
      r->itemNum = 10 * (i + 1);
      r->targetTrans = bag;
      rewards->Add(r);
    }
    // Declared outside the call because the callback may run during the frames played later; it is
    // checked after those.
    bool burstCalled = false;
    RewardItemHelper::ShowMoreRewardEffect(
        rewards, true,
        [&] {
          burstCalled = true;
          log.Event(frame, "burst called back");
        },
        true, 0);
    // Read after the effect was asked for, since that is what loads the overlay. From here on the
    // watcher counts the icons under it.
    burstParent = UI_FlyReward::Instance().effectTrans;
    log.Check(frame, static_cast<bool>(burstParent), "the burst overlay did not load");
    step(2);
    log.Event(frame, fmt::format("bursts under effectParent: {}", burstParent ? burstParent->ChildCount() : 0));
    snapshot("burst");
    steps(1.2f);
    log.Check(frame, burstCalled, "the burst did not call back");
    // Icons fly at 15 world units a second, and here a world unit is a
    // canvas pixel: the longest flight takes about a minute.
    for (int32_t i = 0; i < 32 * 120 && iconsLanded < kScenarioRewardCount; ++i) step(1);
    // The loop above ends when all have landed or after 32 * 120 = 3840 frames, and this check
    // tells the two apart.
    log.Check(frame, iconsLanded == kScenarioRewardCount, "not every reward reached the bag");
    log.Check(frame, bagPulsed, "the bag did not pulse");
    if (bag)
      if (const Handle<FlyTargetLayerHelper> pulse = bag->GetSceneObject().GetComponent<FlyTargetLayerHelper>())
        pulse->Hide();
    // Gives the fade started by Hide time to finish; the watcher has to see its end before the
    // next check can hold.
    steps(1.0f);
    log.Check(frame, !bagFading, "the bag's lift did not fade");
    log.Event(frame, fmt::format("pool: Level_Burst parked {}, drop flights idle {}",
                                 ClientEffectResPool::ParkedCount(UI_FlyReward::kBurstName),
                                 UIRewardItemFlyEffectComp::IdleFlights()));
    log.Tree("rewards landed", *world.uiRoot);
    snapshot("rewards landed");

    // --- guide finger ---
    sw.guideLua->DoString("FingerLog = {}");
    const Handle<GuideFinger> finger = sw.CreateFinger(panel);
    log.Check(frame, static_cast<bool>(finger), "the guide finger did not spawn");
    if (finger) {
      finger->BindTarget(1, Platform::Engine::HandleOf(&claim->GetTransform()), 0, -40);
      // The bind gets three frames to take effect before the finger is asked whether it shows.
      step(3);
      log.Event(frame, fmt::format("finger binds: {}; shown {}", sw.GuideEval("table.concat(FingerLog, '|')"),
                                   finger->Enable()));
      log.Check(frame, finger->Enable(), "the guide finger is not shown");
      snapshot("finger");
    }

    // --- close ---
    manager.CloseAllUI({}, false);
    // As many frames as the query was given to open, 1 + 11, before the forms are expected to be
    // gone.
    step(12);
    log.Event(frame, ScenarioMaskLine("MiddleLayer", world.Layer("MiddleLayer")));
    log.Check(frame, !manager.CheckUIOpen("UI_CommonQuery") && !manager.CheckUIOpen("UI_MainPanel"),
              "a form is still open after closing all");
    log.Tree("all closed", *world.uiRoot);
    snapshot("all closed");
  } catch (const std::exception& e) {
    // An exception becomes one failed check, and the counts reached so far are still reported
    // below.
    log.Check(frame, false, std::string("the run stopped: ") + e.what());
  }
  // Outside the try block, so it happens after a stopped run too. The world is destroyed after the
  // log, and a form closing then would otherwise call into a log that is gone.
  manager.SetLuaScriptFuncs({}, {});

  const nlohmann::json counts = {{"frames", frame},
                                 {"rewards", kScenarioRewardCount},
                                 {"landed", iconsLanded},
                                 {"tips", tipsShown},
                                 {"bag_pulsed", bagPulsed}};
  out.Line(fmt::format("frames {}, rewards landed {} of {}, tips {}", frame, iconsLanded, kScenarioRewardCount,
                       tipsShown));
  // Last, after each possible check, because it moves the records away; the failure count is a
  // plain member and can still be returned.
  log.Finish(counts, pictures);
  return log.failures;
}

}  // namespace tolvane
