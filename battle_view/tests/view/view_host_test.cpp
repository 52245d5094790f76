// The battle view host on the normal view: made by the factory on its
// template, loading, leaving a battle, speed, the battle UI's script, the
// shake and the screen fit.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle_view/battle_audio_comp.h"
#include "battle_view/battle_effect_object.h"
#include "battle_view/feature_animation.h"
#include "battle_view/fly_words.h"
#include "battle_view/tests/view/view_world.h"
#include "config/config_tools.h"
#include "platform/assets/asset.h"
#include "platform/engine/engine_log.h"
#include "platform/engine/render/canvas.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/scene_description.h"

namespace BattleViewTesting {
namespace {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
using Platform::Engine::Transform;
using Platform::Engine::Vector3;
using Strings = std::vector<std::string>;

class ViewHostTest : public ViewWorld {
 protected:
  // Serves "Prefabs/UI/Battle/UI_BattleMain" with a script that logs its
  // parameters on show and each update and hide call.
  void ServeBattleUI() {
    // Each function logs before it may raise its error, so the log shows that a failing call did
    // take place. FailShow and FailUpdate are nil until a test sets them, which leaves both
    // failures off.
    scriptFiles["LuaScripts/Test/BattleUI"] = R"(
      function OnShow()
        Log[#Log + 1] = "OnShow " .. tostring(IsLocalBattle) .. " " .. tostring(BattleControl) .. " " ..
          tostring(ShowTitle) .. " " .. tostring(ShowSkip) .. " " .. tostring(ShowBack) .. " " .. tostring(IsReplay)
        if FailShow then error("show broke") end
      end
      function OnDoUpdate()
        Log[#Log + 1] = "OnDoUpdate"
        if FailUpdate then error("update broke") end
      end
      function OnDoHide() Log[#Log + 1] = "OnDoHide" end
    )";
    Platform::Engine::ObjectDescription ui;
    ui.name = "UI_BattleMain";
    // The template describes a UI object whose only component is the script. Its path parameter
    // leaves out the "LuaScripts/" prefix that the file key above carries.
    ui.ui = true;
    Platform::Engine::ComponentDescription script;
    script.type = "LuaScript";
    script.params = {{"LuaScriptPath", "Test/BattleUI"}};
    ui.components.push_back(std::move(script));
    // The template is stored under the very path constant of the view, so a test has to call this
    // helper before it shows the UI.
    ResourceManager::SetCodeTemplate(BaseBattleObject::BattleUIPath,
                                     std::make_shared<const Platform::Engine::ObjectDescription>(std::move(ui)));
  }
};

TEST_F(ViewHostTest, TheFactoryMakesANormalViewOnItsTemplateUnderTheHiddenRoot) {
  NormalBattleObject* view = MakeView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetTransform().GetParent().Get(), &hiddenRoot->GetTransform());
  EXPECT_EQ(view->instanceId, view->GetInstanceID());
  // All the nodes are checked in one fatal assertion, because the lines below dereference them.
  ASSERT_TRUE(view->sceneTrans && view->markTrans && view->TransUnits && view->TransEffect && view->UIRootTrans);
  EXPECT_EQ(view->sceneTrans->GetName(), "Scene");
  EXPECT_EQ(view->markTrans->GetName(), "Mark");
  EXPECT_EQ(view->TransUnits->GetName(), "Units");
  EXPECT_EQ(view->TransEffect->GetName(), "Effects");
  EXPECT_EQ(view->UIRootTrans->GetName(), "uiRoot");
  EXPECT_TRUE(view->battleUICanvas);
  // The background renderer was added to "Scene"; the mask darkens "Mark".
  ASSERT_TRUE(view->sceneRender);
  // A component has no identity in common with its node, so the transforms are compared to prove
  // that both sit on the same object.
  EXPECT_EQ(&view->sceneRender->GetTransform(), view->sceneTrans.Get());
  ASSERT_NE(view->featureAnimation, nullptr);
  EXPECT_EQ(&view->featureAnimation->Mark->GetTransform(), view->markTrans.Get());
  ASSERT_TRUE(view->effectObject);
  // The effect object is a component of the units node itself. That is why it survives when a
  // battle is left and only the node's children are destroyed.
  EXPECT_EQ(&view->effectObject->GetTransform(), view->TransUnits.Get());
  EXPECT_EQ(view->effectObject->BattleObject(), view);
  // Scene types other than the formation (1) and map (2) kinds make nothing.
  EXPECT_EQ(BattleMain::CreateBattleObject(3), nullptr);
  EXPECT_EQ(BattleMain::CreateBattleObject(0), nullptr);
}

TEST_F(ViewHostTest, LoadingFitsBindsTheFlyWordsAndEndsReadyOnALaterFrame) {
  NormalBattleObject* view = MakeView();
  ASSERT_NE(view, nullptr);
  // The false argument puts the view in the background. A null play is accepted, so the view can
  // be tested without a battle.
  view->SetBattlePlay(nullptr, false);
  EXPECT_EQ(view->currentLayer, kHiddenLayer);
  EXPECT_TRUE(view->InBackGround);
  EXPECT_TRUE(view->IsHide());
  view->StartLoad();
  // StartLoad returns before the view is ready. Callers have to let frames pass and then look at
  // IsReady.
  EXPECT_FALSE(view->IsReady);
  EXPECT_FLOAT_EQ(NormalBattleObject::ScaleObject, 0.05f);
  ASSERT_TRUE(view->flyWords);
  EXPECT_EQ(view->flyWords->BattleObject(), view);
  const Handle<Transform> flyLayer = view->GetTransform().Find("FlyTextLayer");
  ASSERT_TRUE(flyLayer);
  EXPECT_EQ(flyLayer->GetSceneObject().GetComponent<Platform::Engine::Canvas>()->GetWorldCamera(),
            Handle<Platform::Engine::Component>(camera));
  // The loop stops after four frames at most, so a view that never gets ready fails the next check
  // instead of hanging the test.
  for (int frame = 0; frame < 4 && !view->IsReady; ++frame) Step();
  EXPECT_TRUE(view->IsReady);
  // The first frame bound a sound component of the view's own.
  ASSERT_TRUE(view->audioComp);
  // The component has to sit on the view's own object, so a sound component found elsewhere in the
  // scene would fail here.
  EXPECT_EQ(&view->audioComp->GetSceneObject(), &view->GetSceneObject());
  EXPECT_EQ(view->audioComp->BattleObject(), view);
}

TEST_F(ViewHostTest, OuterMapPoolsRewardsDestroysTheUnitsNodesAndReleasesPortraits) {
  NormalBattleObject* view = MakeView();
  ASSERT_NE(view, nullptr);
  Step();
  Strings released;
  // The handler is a static hook that captures a local by reference, so it must be cleared before
  // the test ends or a later call would write to a dead vector.
  ConfigTools::HandlerUnloadHeroGPRes = [&](const CommonLang::Str& path) { released.push_back(path.str()); };
  view->allUsedHeroGPRes = {"Hero/A", "Hero/B"};
  std::vector<Handle<SceneObject>> rewards;
  for (const char* name : {"RewardA", "RewardB"}) {
    // The rewards hang below the scene node and the plain nodes below the units node, because
    // leaving the battle pools the first kind and destroys the second.
    rewards.push_back(runtime.CreateObject(name, view->sceneTrans.Get()));
    view->showRewards.push_back(rewards.back());
  }
  std::vector<Handle<SceneObject>> nodes;
  for (const char* name : {"Node1", "Node2", "Node3"}) nodes.push_back(runtime.CreateObject(name, view->TransUnits.Get()));
  int heard = 0;
  // The listeners are set only so that leaving can be seen to drop them. One that stayed would
  // keep calling into whoever set it during an earlier battle.
  view->UnitLaunchSkillListener = [&](int32_t, int32_t, int32_t) { ++heard; };
  view->UnitDeadListener = [&](int32_t, int32_t, BaseRenderUnit*) { ++heard; };
  view->RegistUnitHpChangedListener([&](int32_t, int32_t, int64_t, int64_t) { ++heard; });

  view->OuterMap();
  // The frame between OuterMap and the checks gives the destruction of the unit nodes time to take
  // effect.
  Step();
  ConfigTools::HandlerUnloadHeroGPRes = nullptr;

  EXPECT_EQ(released, (Strings{"Hero/A", "Hero/B"}));
  EXPECT_TRUE(view->allUsedHeroGPRes.empty());
  EXPECT_TRUE(view->showRewards.empty());
  // The last shown reward went back first; pooled ones are scaled away.
  ASSERT_EQ(view->rewardPool.size(), 2u);
  // The shown list is emptied from its back: RewardB, shown second, is pooled first and gets index
  // 0.
  EXPECT_EQ(view->rewardPool[0], rewards[1]);
  EXPECT_EQ(view->rewardPool[1], rewards[0]);
  // Pooled rewards stay alive at scale zero, so the handles are still valid here.
  for (const auto& reward : rewards) EXPECT_EQ(reward->GetTransform().GetLocalScale(), (Vector3{0, 0, 0}));
  // A handle turns false once its object is destroyed, which is how the test sees that the nodes
  // are gone.
  for (const auto& node : nodes) EXPECT_FALSE(node);
  EXPECT_TRUE(view->effectObject) << "the effect object lives on the node, not under it";
  EXPECT_FALSE(view->UnitLaunchSkillListener);
  EXPECT_FALSE(view->UnitDeadListener);
  EXPECT_FALSE(view->unitHpChangedListener);
  // A taken reward comes from the pool, first in first out.
  Handle<SceneObject> taken;
  // The callback runs before GetRewardObj returns when the pool has an object, so taken can be
  // read on the next line. It is the front entry, RewardB.
  view->GetRewardObj([&](Handle<SceneObject> obj) { taken = obj; });
  EXPECT_EQ(taken, rewards[1]);
}

TEST_F(ViewHostTest, SpeedReachesEffectsAndSoundUnlessTheFeatureHoldsIt) {
  struct Case {
    bool featureHolds;
    float effectScale;
  };
  // Each case makes a new view, so the speed set in the first cannot leak into the second.
  for (const Case c : {Case{false, 2.0f}, Case{true, 1.0f}}) {
    SCOPED_TRACE(c.featureHolds);
    NormalBattleObject* view = MakeView();
    ASSERT_NE(view, nullptr);
    Step();
    // The flag is set before the speed, since it decides whether SetTimeScale passes the value on.
    // The view's own timeScale becomes 2 in both cases, and the effects stay at 1 when the feature
    // holds it.
    view->IsPlayFeatureTimeScale = c.featureHolds;
    view->SetTimeScale(2);
    EXPECT_FLOAT_EQ(view->timeScale, 2);
    EXPECT_FLOAT_EQ(view->effectObject->TimeScale(), c.effectScale);
  }
}

TEST_F(ViewHostTest, TheBattleUIGetsItsParametersInOrderUpdatesEachStepAndHides) {
  // The template has to be stored first, because showing the UI without one leaves the script
  // handle empty.
  ServeBattleUI();
  NormalBattleObject* view = MakeView();
  ASSERT_NE(view, nullptr);
  Step();
  // The call's argument order differs from the script's parameter order: the last argument, false
  // here, arrives as IsLocalBattle, the first parameter.
  view->ShowBattleUI(nullptr, CommonLang::Str("Arena"), true, false, true, false);
  ASSERT_TRUE(view->battleUILua);
  EXPECT_EQ(&view->battleUILua->GetTransform().GetParent()->GetSceneObject(), &view->UIRootTrans->GetSceneObject());
  EXPECT_EQ(view->battleUICanvas->GetWorldCamera(), Handle<Platform::Engine::Component>(camera));
  ASSERT_TRUE(view->battleUILua->ParamKeys().has_value());
  // The keys are compared as a list, so changing their order fails the test even if each value
  // still reaches its name.
  EXPECT_EQ(*view->battleUILua->ParamKeys(),
            (Strings{"IsLocalBattle", "BattleControl", "ShowTitle", "ShowSkip", "ShowBack", "IsReplay"}));
  // The null control reaches the script as nil, and the values are already set when OnShow runs.
  EXPECT_EQ(Log(), (Strings{"OnShow false nil Arena true false true"}));
  EXPECT_EQ(view->battleUILua->GetTransform().GetLocalScale(), (Vector3{1, 1, 1}));

  view->UpdateByCoroutine(33, 33);
  view->UpdateByCoroutine(33, 33);
  // Reading the log also empties it: the OnShow entry from before is gone and only the two updates
  // remain, one for each step.
  EXPECT_EQ(Log(), (Strings{"OnDoUpdate", "OnDoUpdate"}));

  // A broken update is logged; the step and the next ones go on.
  scripts->DoString("FailUpdate = true");
  Platform::Engine::LogCapture capture;
  EXPECT_NO_THROW(view->UpdateByCoroutine(33, 33));
  // The second step proves that the view keeps calling the script after an error and does not
  // switch its updates off.
  EXPECT_NO_THROW(view->UpdateByCoroutine(33, 33));
  EXPECT_EQ(Log(), (Strings{"OnDoUpdate", "OnDoUpdate"}));
  EXPECT_FALSE(capture.Entries().empty());
  scripts->DoString("FailUpdate = false");

  view->HideBattleUI();
  EXPECT_EQ(Log(), (Strings{"OnDoHide"}));
  // Hiding scales the UI to zero and keeps the object, which is what lets the next show reuse it.
  EXPECT_EQ(view->battleUILua->GetTransform().GetLocalScale(), (Vector3{0, 0, 0}));
  // A hidden UI gets no update calls, so this step must leave the log empty.
  view->UpdateByCoroutine(33, 33);
  EXPECT_TRUE(Log().empty());
  // Shown again, the same UI is reused.
  const LuaScript* first = view->battleUILua.Get();
  // The parameters are written again on a reused UI. With the last argument now true,
  // IsLocalBattle turns true and the other flags turn false.
  view->ShowBattleUI(nullptr, CommonLang::Str("Again"), false, false, false, true);
  EXPECT_EQ(view->battleUILua.Get(), first);
  EXPECT_EQ(Log(), (Strings{"OnShow true nil Again false false false"}));

  // A broken show is logged; the UI still shows and steps on, and the
  // caller (the battle control's step) goes on.
  scripts->DoString("FailShow = true");
  Platform::Engine::LogCapture showCapture;
  EXPECT_NO_THROW(view->ShowBattleUI(nullptr, CommonLang::Str("Broken"), false, false, false, true));
  EXPECT_EQ(Log(), (Strings{"OnShow true nil Broken false false false"}));
  ASSERT_FALSE(showCapture.Entries().empty());
  // The last captured entry must carry the script's own error text, so the cause can be read from
  // the log.
  EXPECT_NE(showCapture.Entries().back().text.find("show broke"), std::string::npos);
  EXPECT_EQ(view->battleUILua->GetTransform().GetLocalScale(), (Vector3{1, 1, 1}));
  view->UpdateByCoroutine(33, 33);
  EXPECT_EQ(Log(), (Strings{"OnDoUpdate"}));
}

TEST_F(ViewHostTest, WithoutAUITemplateShowingDoesNothingAndStepsCallNoScript) {
  // ServeBattleUI is not called in this test, so the UI path has no template and the script handle
  // stays empty through the step and the hide call.
  NormalBattleObject* view = MakeView();
  ASSERT_NE(view, nullptr);
  view->ShowBattleUI(nullptr, CommonLang::Str("x"), false, false, false, false);
  EXPECT_FALSE(view->battleUILua);
  EXPECT_NO_THROW(view->UpdateByCoroutine(33, 33));
  EXPECT_NO_THROW(view->HideBattleUI());
}

TEST_F(ViewHostTest, AShakeOnAHiddenViewDoesNothing) {
  NormalBattleObject* view = MakeView();
  ASSERT_NE(view, nullptr);
  // This puts the view in the background first, the state in which StartShake must not create any
  // of its four tweens.
  view->SetBattlePlay(nullptr, false);
  view->StartShake(600, 10);
  EXPECT_FALSE(view->shake_Scene || view->shake_Unit || view->shake_Effect || view->shake_Mark);
}

TEST_F(ViewHostTest, AShakeRunsSixPassesAndRestoresTheSavedScales) {
  NormalBattleObject* view = MakeView();
  ASSERT_NE(view, nullptr);
  // The view has to be visible, as a hidden one ignores the shake.
  view->SetVisible(true);
  const Handle<Transform> nodes[4] = {view->sceneTrans, view->TransUnits, view->TransEffect, view->markTrans};
  // The nodes get four different scales, (1, 1, 1) up to (4, 4, 1), so a scale restored to the
  // wrong node would be noticed.
  for (int i = 0; i < 4; ++i) nodes[i]->SetLocalScale({1.0f + i, 1.0f + i, 1});
  view->StartShake(600, 10);
  ASSERT_TRUE(view->shake_Scene && view->shake_Unit && view->shake_Effect && view->shake_Mark);
  // The 600 ms are cut into six passes of 0.1 s. With the yoyo loop every second pass runs back,
  // so an even count ends where it began.
  EXPECT_EQ(view->shake_Scene->Loops(), 6);
  EXPECT_EQ(view->shake_Scene->GetLoopType(), Platform::Engine::LoopType::Yoyo);
  EXPECT_FLOAT_EQ(view->shake_Scene->Duration(), 0.1f);
  // The units node is the second of the four, so its saved scale is (2, 2, 1). It is saved when
  // the shake starts, which makes that the scale to return to.
  EXPECT_EQ(view->transUnitsScale, (Vector3{2, 2, 1}));

  // Paused by a feature, the shake holds; resumed, it plays on.
  Step(2);
  // Pausing holds the tweens without ending them: the handles stay set and IsPlaying turns false,
  // so the shake can go on from the same point.
  view->PauseShake(true);
  EXPECT_TRUE(view->isShakePause);
  EXPECT_FALSE(view->shake_Scene->IsPlaying());
  view->PauseShake(false);
  EXPECT_TRUE(view->shake_Mark->IsPlaying());

  Step(32);  // one second: well past six passes of 0.1 s
  // The handles are emptied when the shake ends, so a set handle means that a shake is still under
  // way.
  EXPECT_FALSE(view->shake_Scene || view->shake_Unit || view->shake_Effect || view->shake_Mark);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(nodes[i]->GetLocalScale(), (Vector3{1.0f + i, 1.0f + i, 1})) << i;
}

TEST_F(ViewHostTest, TheFitFollowsTheScreensAspect) {
  struct Case {
    int32_t w, h;
    float scaleObject, orthographicSize, backgroundScale;
  };
  // The taller screen scales the objects by 2340 ÷ 1920 = 1.21875: 0.05 becomes 0.0609375 and
  // 0.105 becomes about 0.1279688. The camera's size grows by a slightly different factor,
  // 1.2307693, so the two must not be derived from one ratio.
  for (const Case c : {Case{1080, 1920, 0.05f, 1.0f, 0.105f}, Case{1080, 2340, 0.0609375f, 1.2307693f, 0.1279688f}}) {
    SCOPED_TRACE(c.h);
    // The screen size has to be set before OnInitParam, which works out the fit from it.
    Platform::Engine::Screen::SetSize(c.w, c.h);
    NormalBattleObject* view = MakeView();
    ASSERT_NE(view, nullptr);
    view->OnInitParam();
    // ScaleObject is static, so the fit made for one view holds for all views until the next fit
    // or reset.
    EXPECT_NEAR(NormalBattleObject::ScaleObject, c.scaleObject, 1e-5);
    EXPECT_NEAR(camera->GetOrthographicSize(), c.orthographicSize, 1e-5);
    EXPECT_EQ(camera->GetTransform().GetLocalPosition(), (Vector3{0, -10, 0}));
    EXPECT_NEAR(view->sceneTrans->GetLocalScale().x, c.backgroundScale, 1e-5);
    EXPECT_EQ(view->sceneTrans->GetLocalPosition(), (Vector3{0, -10, 0}));
  }
  // Without the battle camera nothing changes.
  NormalBattleObject::ResetForTests();
  BattleMain::BattleCameraComp = nullptr;
  MakeView()->OnInitParam();
  // 0.06 is the value left by the reset above. It differs from both fitted values, so it shows
  // that no fit took place.
  EXPECT_FLOAT_EQ(NormalBattleObject::ScaleObject, 0.06f);
}

TEST_F(ViewHostTest, QuitMapHidesTheBackgroundAndTheNextOneShowsAgain) {
  NormalBattleObject* view = MakeView();
  ASSERT_NE(view, nullptr);
  const auto texture = std::make_shared<Platform::Assets::Texture>("BgTex", 4, 4);
  view->SetBackGround(std::make_shared<Platform::Assets::Sprite>("Bg_1", texture));
  EXPECT_TRUE(view->sceneRender->IsEnabled());
  EXPECT_EQ(view->sceneRender->GetSprite(), "Bg_1");
  view->QuitMap();
  // Only the renderer is switched off. The old sprite stays assigned, so the enabled state is what
  // tells whether a background is shown.
  EXPECT_FALSE(view->sceneRender->IsEnabled());
  EXPECT_EQ(view->sceneRender->GetSprite(), "Bg_1");
  // Setting a background switches the renderer on again as well as changing the sprite. Without
  // that, the next battle would have an invisible background.
  view->SetBackGround(std::make_shared<Platform::Assets::Sprite>("Bg_2", texture));
  EXPECT_TRUE(view->sceneRender->IsEnabled());
  EXPECT_EQ(view->sceneRender->GetSprite(), "Bg_2");
}

TEST_F(ViewHostTest, ShownAndHiddenLayersFollowTheHostsRoots) {
  NormalBattleObject* view = MakeView();
  ASSERT_NE(view, nullptr);
  view->SetVisible(true);
  EXPECT_EQ(view->GetTransform().GetParent().Get(), &mapRoot->GetTransform());
  // The layer is read from the map root rather than from a constant, so the view follows whatever
  // layer its host uses.
  EXPECT_EQ(view->currentLayer, mapRoot->GetLayer());
  view->SetVisible(false);
  EXPECT_EQ(view->currentLayer, kHiddenLayer);
  EXPECT_TRUE(view->InBackGround);
  // Foreground and background are told apart by the flag and by the scale, one or zero, so the
  // view object stays alive while it is out of sight.
  view->ToForeGround();
  EXPECT_FALSE(view->InBackGround);
  EXPECT_EQ(view->GetTransform().GetLocalScale(), (Vector3{1, 1, 1}));
  view->ToBackGround();
  EXPECT_TRUE(view->InBackGround);
  EXPECT_EQ(view->GetTransform().GetLocalScale(), (Vector3{0, 0, 0}));
}

}  // namespace
}  // namespace BattleViewTesting
