// The unit bar group over a stepped clock: the HP front and trailing bars
// (first frame, damage slide, heal and second hit during a slide, the
// drain on death and its one-shot action), the buff icon rows lent by the
// view's pool, and the styles.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "base/lang/object.h"
#include "frame/lua_script.h"
#include "platform/engine/engine_log.h"
#include "game_utils/particels_order_set.h"
#include "battle_view/audio_feature_components.h"
#include "battle_view/bar_word_components.h"
#include "battle_view/buff_de.h"
#include "battle_view/normal_battle_object.h"
#include "battle_view/normal_render_unit.h"
#include "battle_view/render_unit_components.h"
#include "battle_view/tests/bars/bar_world.h"
#include "battle_view/tests/wrapper_fixture.h"
#include "battle_view/ui_buff_state.h"
#include "battle_view/ui_unit_hp_sp.h"
#include "battle_view/unit_de.h"
#include "battle_view/view_host_components.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/render/renderer.h"
#include "platform/engine/render/selectable.h"
#include "resources/resource_manager.h"
#include "platform/engine/scene_description.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "zone/messages/unit_events.h"

namespace {

using CommonLang::New;
using CommonLang::Ref;
using Platform::Engine::Handle;
using Platform::Engine::RectTransform;
using Platform::Engine::SceneObject;
using Platform::Engine::Vector2;
using Platform::Engine::Vector3;

// A render unit that takes its wrapper straight from the test.
class BarOwner : public NormalRenderUnit {
 public:
  // Sets the wrapper directly; HpBarTest passes one whose HP it changes by hand, HpBarZoneTest one
  // that follows a zone unit.
  void Own(const Ref<::UnitDE>& unitDE) { mUnitDE = unitDE; }
};

// The views, units and test owner over the bar world's components.
void RegisterBarOwners(Platform::Engine::ComponentRegistry& registry) {
  RegisterLuaScriptComponents(registry);
  RegisterViewHostComponents(registry);
  RegisterAudioFeatureComponents(registry);
  RegisterRenderUnitComponents(registry);
  registry.Register<BarOwner, NormalRenderUnit>("BarOwner", "BarOwner");
}

// One unit with its bar under a view. A step is 31.25 ms, so the 500 ms slide of the trailing bar
// takes 16 steps; the step counts in the tests are worked out from that.
class HpBarTest : public BarTesting::BarWorld {
 protected:
  void SetUp() override {
    RegisterBarOwners(runtime.Registry());
    view = runtime.CreateObject("View")->AddComponent<NormalBattleObject>();
    MakeUnit();
  }

  // A new owner, bar and wrapper (full HP) under the view.
  void MakeUnit() {
    // Can be called again within a test: the handles then name the new unit and bar, while the
    // earlier ones stay under the view until they are destroyed.
    const Handle<SceneObject> unitObject = runtime.CreateObject("Unit", &view->GetTransform());
    owner = unitObject->AddComponent<BarOwner>();
    bar = Platform::Engine::BuildObject(runtime, UnitHPSPDescription(), &unitObject->GetTransform())
              ->GetComponent<UI_UnitHP_SP>();
    unitDE = New<UnitDE>();
    unitDE->HPPercent(1.0f);
    owner->Own(unitDE);
    owner->SetBattleObject(view.Get());
  }

  // Places the bar over its owner at `hp`, counting the drain-end action.
  void Place(float hp) {
    // IsVisible has to be set before SetPosition, which shows or hides the bar by that flag. The
    // HP given is shown right away, before a frame is stepped.
    unitDE->HPPercent(hp);
    bar->IsVisible = true;
    bar->SetPosition(owner.Get());
    bar->OnDeadAction = [this] { ++deaths; };
  }
  // The trail is read as a share from 0 to 1, the front as a width on a bar 100 wide: 0.4 of the
  // HP is 0.4 here and 40 in FrontWidth.
  float Trailing() const { return bar->SliderHP->GetValue(); }
  float FrontWidth() const { return bar->imageHpRect->GetSizeDelta().x; }
  // The template id is the key a buff's icon is found by; iconId is 7 for all of them, so icons
  // are told apart by template id and not by picture.
  static Ref<BuffDE> Buff(int32_t templateId, int32_t level = 1, int32_t lifeMS = 4000) {
    auto buff = New<BuffDE>();
    buff->templateId = templateId;
    buff->iconId = 7;
    buff->buffTimeMS = lifeMS;
    buff->overlayLevel = level;
    return buff;
  }
  Vector3 IconAt(int32_t templateId) const {
    return bar->GetBuffState(templateId)->GetTransform().GetLocalPosition();
  }

  Handle<NormalBattleObject> view;
  Handle<BarOwner> owner;
  Handle<UI_UnitHP_SP> bar;
  Ref<UnitDE> unitDE;
  int deaths = 0;
};

TEST_F(HpBarTest, TemplatePartsAreFoundAndTheRaceIconAndCoolDownHidden) {
  Step();
  EXPECT_FLOAT_EQ(bar->totalWidthSliderHp, 100);
  EXPECT_TRUE(bar->SliderSP && bar->imageHP && bar->parentBuff && bar->spFullEffect);
  EXPECT_FALSE(bar->raceImg->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(bar->SliderCD->GetSceneObject().ActiveSelf());
  // -1 marks that no HP has been shown yet. The bar was never placed, and so the frame stepped
  // above has left the mark as it was.
  EXPECT_FLOAT_EQ(bar->LastFillAmount(), -1);
}

TEST_F(HpBarTest, FirstFrameTakesTheHealPathWithoutASlide) {
  Place(0.7f);
  EXPECT_FLOAT_EQ(FrontWidth(), 70);
  unitDE->HPPercent(0.5f);  // lower than placed, yet no slide: nothing was shown
  Step();
  EXPECT_FLOAT_EQ(bar->LastFillAmount(), 0.5f);
  EXPECT_FLOAT_EQ(Trailing(), 0.5f);
  EXPECT_FLOAT_EQ(FrontWidth(), 50);
  EXPECT_FALSE(bar->isAnimation);
  EXPECT_FLOAT_EQ(bar->GetTransform().GetLocalScale().x, 0.8f);
  EXPECT_TRUE(bar->GetSceneObject().ActiveSelf());
}

TEST_F(HpBarTest, DamageDropsTheFrontAtOnceAndSlidesTheTrailOver500Ms) {
  Place(1);
  Step();
  unitDE->HPPercent(0.4f);
  Step();
  EXPECT_FLOAT_EQ(FrontWidth(), 40);
  EXPECT_TRUE(bar->isAnimation);
  // The step that sees the damage already moves the trail by one sixteenth of the 0.6 lost, to
  // 0.9625, so the counts below add to it: 1 and 7 make half the slide, 8 more the whole.
  EXPECT_NEAR(Trailing(), 1 - 0.6f / 16, 1e-5);  // one frame of 31.25 ms
  Step(7);                                         // 250 ms in
  EXPECT_NEAR(Trailing(), 0.7f, 1e-5);
  Step(8);                                         // 500 ms in
  EXPECT_NEAR(Trailing(), 0.4f, 1e-5);
  // The trail has arrived after 16 steps, but the slide is checked as over only after one more.
  Step();
  EXPECT_FLOAT_EQ(Trailing(), 0.4f);
  EXPECT_FALSE(bar->isAnimation);
  EXPECT_EQ(deaths, 0) << "the unit still has HP";
}

TEST_F(HpBarTest, ChangeDuringASlideStopsItAtTheNewValue) {
  struct Case {
    float hp;
    const char* what;
  };
  // A second hit restarts from a trail already set to the new value, so
  // it jumps there (speed 0).
  for (const Case c : {Case{0.8f, "heal"}, Case{0.2f, "second hit"}}) {
    Place(1);
    // Puts back the mark for nothing shown, so that the next step settles at full HP without a
    // slide; otherwise the second case would start from the 0.8 left by the first.
    bar->lastFillAmount = -1;
    Step();
    unitDE->HPPercent(0.4f);
    // Four steps bring the trail to 0.85 (1 less 0.6 * 4/16), well short of its goal of 0.4, so
    // the change lands in the middle of the slide.
    Step(4);
    ASSERT_TRUE(bar->isAnimation);
    unitDE->HPPercent(c.hp);
    Step();
    EXPECT_FLOAT_EQ(Trailing(), c.hp) << c.what;
    EXPECT_FALSE(bar->isAnimation) << c.what;
    EXPECT_FLOAT_EQ(FrontWidth(), c.hp * 100) << c.what;
  }
}

TEST_F(HpBarTest, DeathDrainsToZeroAndRunsTheDeadActionOnce) {
  Place(0.5f);
  Step();
  bar->OnUnitDead();
  unitDE->HPPercent(0.9f);  // no longer read once dead
  EXPECT_FLOAT_EQ(bar->SliderSP->GetValue(), 0);
  Step(8);
  EXPECT_EQ(deaths, 0) << "the trail is still on its way";
  EXPECT_GT(Trailing(), 0);
  // 8 and 9 steps make 17: 16 for the slide from 0.5 to 0 and one more to find it over, as with
  // damage.
  Step(9);
  EXPECT_FLOAT_EQ(Trailing(), 0);
  EXPECT_EQ(deaths, 1);
  // Pretends 0.1 was the last value shown. The unit is dead and its HP counts as 0, so this starts
  // a new drain, and 20 steps are enough for it to end.
  bar->lastFillAmount = 0.1f;  // another drain to zero finds no action left
  Step(20);
  EXPECT_EQ(deaths, 1);
}

TEST_F(HpBarTest, FourBuffsFillARowOfThreeAndStartASecond) {
  Place(1);
  for (int32_t id = 101; id <= 104; ++id) bar->AppendBuff(Buff(id));
  EXPECT_TRUE(bar->allShowBuffState.empty()) << "icons come in the next frame";
  Step();
  ASSERT_EQ(bar->allShowBuffState.size(), 4u);
  EXPECT_EQ(bar->buffStateOrders, (std::vector<int32_t>{101, 102, 103, 104}));
  // Columns are 54 apart around the middle, and the fourth icon starts the next row 53 lower (5 to
  // -48).
  EXPECT_EQ(IconAt(101), (Vector3{-54, 5, 0}));
  EXPECT_EQ(IconAt(102), (Vector3{0, 5, 0}));
  EXPECT_EQ(IconAt(103), (Vector3{54, 5, 0}));
  EXPECT_EQ(IconAt(104), (Vector3{-54, -48, 0}));
  // The parent is 52 high for each row: 104 for two, and 52 again once a removal leaves a single
  // row.
  EXPECT_EQ(bar->ParentBuff()->GetSizeDelta(), (Vector2{144, 104}));
  EXPECT_TRUE(bar->GetBuffState(104)->GetTransform().IsChildOf(*bar->ParentBuff()));

  // The others close up in order: 104 moves from the start of the second row to the last place of
  // the first. The check follows a step, as with adding.
  bar->RemoveBuff(101);
  Step();
  EXPECT_EQ(bar->buffStateOrders, (std::vector<int32_t>{102, 103, 104}));
  EXPECT_EQ(IconAt(104), (Vector3{54, 5, 0}));
  EXPECT_EQ(bar->ParentBuff()->GetSizeDelta(), (Vector2{144, 52}));
  EXPECT_EQ(view->buffStatePool.size(), 1u) << "the removed icon went back to the pool";
}

TEST_F(HpBarTest, RefreshedBuffKeepsItsIconAndTakesTheNewLevel) {
  Place(1);
  bar->AppendBuff(Buff(101, 1, 2000));
  Step();
  const Handle<UI_BuffState> icon = bar->GetBuffState(101);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->overlayText->GetText(), "") << "level 1 shows no digits";
  // The step is in seconds: 1 s of the 2 s life is half. After the refresh to 4 s the same passed
  // second is a quarter.
  bar->UpdateAllBuffStates(1);
  EXPECT_FLOAT_EQ(icon->prgsImg->GetFillAmount(), 0.5f);

  // The template id already has an icon, so the buff goes straight to it and does not wait in
  // appendBuffs for the next frame.
  bar->AppendBuff(Buff(101, 3, 4000));
  EXPECT_TRUE(bar->appendBuffs.empty());
  EXPECT_EQ(bar->GetBuffState(101), icon);
  EXPECT_EQ(icon->overlayText->GetText(), "<sprite=51>");
  EXPECT_FLOAT_EQ(icon->prgsImg->GetFillAmount(), 0.25f) << "the time passed is kept";
}

TEST_F(HpBarTest, BuffGoneBeforeItsIconCameSendsTheIconBack) {
  Place(1);
  bar->AppendBuff(Buff(101));
  // Removed while it still waits for its icon. The icon is fetched all the same and must end in
  // the pool, not on the bar.
  bar->RemoveBuff(101);
  Step();
  EXPECT_TRUE(bar->allShowBuffState.empty());
  EXPECT_TRUE(bar->buffStateOrders.empty());
  EXPECT_EQ(view->buffStatePool.size(), 1u);
}

TEST_F(HpBarTest, DestroyedBarGivesUpItsIconsAndIgnoresLaterBuffs) {
  // The bar alone goes: its icons go back to the pool in display order.
  // Its whole object goes: the icons go down with it and are skipped.
  for (const bool wholeObject : {false, true}) {
    MakeUnit();
    // The first round hands three icons back to the pool; they are dropped so that the second
    // round starts from an empty one.
    view->buffStatePool.clear();
    Place(1);
    for (int32_t id = 101; id <= 103; ++id) bar->AppendBuff(Buff(id));
    Step();
    const std::vector<Handle<UI_BuffState>> icons = {bar->GetBuffState(101), bar->GetBuffState(102),
                                                     bar->GetBuffState(103)};
    // Holds the bar past its destruction, so its state can be read and AppendBuff called on it
    // once the handle is empty.
    const auto keep = std::static_pointer_cast<UI_UnitHP_SP>(bar->shared_from_this());
    Platform::Engine::LogCapture log;
    if (wholeObject)
      runtime.DestroyImmediate(&bar->GetSceneObject());
    else
      runtime.DestroyImmediate(bar.Get());
    // The first log line is read only if the check fails, so front() is not reached on an empty
    // log.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    EXPECT_TRUE(keep->IsDestroy);
    EXPECT_TRUE(keep->allShowBuffState.empty());
    EXPECT_TRUE(keep->buffStateOrders.empty());
    if (wholeObject) {
      EXPECT_FALSE(icons[0]);
    } else {
      EXPECT_EQ(std::vector<Handle<UI_BuffState>>(view->buffStatePool.begin(), view->buffStatePool.end()), icons);
    }
    keep->AppendBuff(Buff(105));
    EXPECT_TRUE(keep->appendBuffs.empty()) << wholeObject;
  }
}

TEST_F(HpBarTest, StylesHideAndSizeTheirBars) {
  bar->SetSingleProgressStyle();
  EXPECT_TRUE(bar->IsSingleProgressStyle);
  EXPECT_FALSE(bar->SliderHP->GetSceneObject().ActiveSelf());
  EXPECT_FALSE(bar->SliderSP->GetSceneObject().ActiveSelf());
  EXPECT_TRUE(bar->SliderCD->GetSceneObject().ActiveSelf());
  const auto& cd = dynamic_cast<RectTransform&>(bar->SliderCD->GetTransform());
  EXPECT_EQ(cd.GetSizeDelta(), (Vector2{100, 10}));
  EXPECT_EQ(dynamic_cast<RectTransform&>(*cd.Find("Fill Area")).GetSizeDelta(), (Vector2{96, 10}));

  auto& hp = dynamic_cast<RectTransform&>(bar->SliderHP->GetTransform());
  const float y = hp.GetAnchoredPosition().y;
  bar->SetNotShowMPStyle();
  EXPECT_FLOAT_EQ(hp.GetAnchoredPosition().y, y - 20);

  // The boss style is set before Place since the scale is applied when the bar is positioned: 2
  // instead of the base 0.8, with z at 0 in both.
  bar->SetBossProgressStyle();
  Place(1);
  EXPECT_EQ(bar->GetTransform().GetLocalScale(), (Vector3{2, 2, 0}));
}

TEST_F(HpBarTest, PlacingShowsTheOwnSideColourAtTheBaseScale) {
  Place(0.25f);
  EXPECT_EQ(bar->imageHP->GetSprite(), "Battle_Down_Img_HpGreen") << "force 0";
  EXPECT_FLOAT_EQ(bar->raceImg->GetTransform().GetLocalPosition().x, -62) << "kept for force 0";
  EXPECT_EQ(bar->GetTransform().GetLocalScale(), (Vector3{0.8f, 0.8f, 0}));
  EXPECT_FLOAT_EQ(Trailing(), 0.25f);
  EXPECT_FLOAT_EQ(FrontWidth(), 25);
  bar->IsVisible = false;
  bar->SetPosition(owner.Get());
  EXPECT_FALSE(bar->GetSceneObject().ActiveSelf());
}

TEST_F(HpBarTest, GlowSortsAboveTheGivenOrderAndFollowsTheEnergy) {
  Step();
  bar->SetOrder(20);
  const auto glow = bar->spFullEffect->GetSceneObject().GetComponent<Platform::Engine::SpriteRenderer>();
  EXPECT_EQ(glow->GetSortingOrder(), 21);
  bar->StopSpFullEffect();
  EXPECT_FALSE(bar->spFullEffect->GetSceneObject().ActiveSelf());
  bar->PlaySpFullEffect();
  EXPECT_TRUE(bar->spFullEffect->GetSceneObject().ActiveSelf());
}

TEST_F(HpBarTest, FeatureFlashIsBorrowedPlayedAndReturnedWhenDone) {
  Platform::Engine::ObjectDescription flash;
  flash.name = "SkillEnergyBarBoom";
  Platform::Engine::ComponentDescription animator;
  animator.type = "Animator";
  // The flash lasts 0.25 s, which is 8 steps of 31.25 ms.
  animator.params = nlohmann::json::parse(R"({"states": [{"name": "Boom", "length": 0.25}]})");
  flash.components.push_back(animator);
  Platform::Engine::ComponentDescription sprite;
  sprite.type = "SpriteRenderer";
  flash.components.push_back(sprite);
  // The template is stored under the path the flash is loaded from. This must come before the
  // first PlayFeatureEffect, when the pool is still empty and has to make one.
  ResourceManager::SetCodeTemplate(BaseBattleObject::HpFeatureEffectPath,
                                   std::make_shared<const Platform::Engine::ObjectDescription>(flash));
  Place(1);
  // Moved after Place, which sets the position itself; the flash is then expected 0.01 above the
  // bar.
  bar->GetTransform().SetPosition({1, 2, 0});
  bar->PlayFeatureEffect();
  const Handle<Platform::Engine::Animator> lent = bar->featureAnimator;
  ASSERT_TRUE(lent);
  EXPECT_TRUE(lent->IsEnabled());
  EXPECT_EQ(bar->animatorHash, Platform::Engine::Animator::StringToHash("Boom"));
  const auto renderer = lent->GetSceneObject().GetComponent<Platform::Engine::SpriteRenderer>();
  EXPECT_TRUE(renderer->IsEnabled());
  EXPECT_EQ(renderer->GetSortingOrder(), 81);
  EXPECT_EQ(lent->GetTransform().GetLocalScale(), (Vector3{0.2f, 0.2f, 0.2f}));
  const Vector3 at = lent->GetTransform().GetPosition();
  EXPECT_FLOAT_EQ(at.x, 1);
  EXPECT_FLOAT_EQ(at.y, 2.01f);

  Step(4);
  bar->PlayFeatureEffect();  // again while lent: the same flash from the start
  EXPECT_EQ(bar->featureAnimator, lent);
  EXPECT_EQ(lent->PlayCount(), 2);
  // Counted from the second play: 7 steps are 218.75 ms, so the flash still runs, though 11 steps
  // from the first play would have ended it. The 3 steps after that pass the 8 it needs.
  Step(7);
  EXPECT_TRUE(bar->isPlayFeatureAnimator);
  Step(3);
  EXPECT_FALSE(bar->isPlayFeatureAnimator);
  EXPECT_FALSE(bar->featureAnimator);
  ASSERT_EQ(view->hpFeatureEffectPool.size(), 1u);
  EXPECT_EQ(view->hpFeatureEffectPool.front(), lent);
  EXPECT_FALSE(renderer->IsEnabled()) << "the pool switches it off";

  bar->PlayFeatureEffect();  // the next flash borrows it again, switched on
  EXPECT_EQ(bar->featureAnimator, lent);
  EXPECT_TRUE(renderer->IsEnabled());
}

// A bar over a unit of the zone mirror: force 1, HP 30 of 100, MP 50 of
// 100, body height 2.5.
class HpBarZoneTest : public BattleViewTesting::WrapperTest, public BarTesting::BarEnv {
 protected:
  void SetUp() override {
    WrapperTest::SetUp();
    RegisterBarOwners(runtime.Registry());
    view = runtime.CreateObject("View")->AddComponent<NormalBattleObject>();
    const Handle<SceneObject> unitObject = runtime.CreateObject("Unit", &view->GetTransform());
    owner = unitObject->AddComponent<BarOwner>();
    bar = Platform::Engine::BuildObject(runtime, UnitHPSPDescription(), &unitObject->GetTransform())
              ->GetComponent<UI_UnitHP_SP>();
    auto de = New<UnitDE>();
    de->Init(AddUnit(7, 1, 30));
    owner->Own(de);
    owner->uiUnitHPSP = bar;  // the test builds the bar outside the unit template
    owner->SetBattleObject(view.Get());
    Step();
  }
  // Sends the change as a zone event for unit 7, with the mask naming MP as the one changed field;
  // the bar picks the new value up at the next step.
  void SetMP(int64_t mp) {
    using Fields = CommonAI::Zone::UnitFieldChangedEvent;
    auto e = New<Fields>(7, Fields::MASK_MP);
    e->currentMP = mp;
    Send(e);
  }
  bool GlowShown() const { return bar->spFullEffect->GetSceneObject().ActiveSelf(); }

  Handle<NormalBattleObject> view;
  Handle<BarOwner> owner;
  Handle<UI_UnitHP_SP> bar;
};

TEST_F(HpBarZoneTest, OtherSidePlacesRedMirroredAndLiftedByItsHeight) {
  // Both values are read before SetPosition, because it flips the race icon's x and raises the
  // bar.
  const float raceX = bar->raceImg->GetTransform().GetLocalPosition().x;
  const float y = bar->GetTransform().GetLocalPosition().y;
  bar->IsVisible = true;
  bar->SetPosition(owner.Get());
  EXPECT_EQ(bar->imageHP->GetSprite(), "Battle_Down_Img_HpRed");
  EXPECT_FLOAT_EQ(bar->raceImg->GetTransform().GetLocalPosition().x, -raceX);
  // The lift is 60 for each unit of body height: 2.5 gives 150.
  EXPECT_FLOAT_EQ(bar->GetTransform().GetLocalPosition().y, y + 2.5f * 60);
  EXPECT_FLOAT_EQ(bar->SliderHP->GetValue(), 0.3f);
}

TEST_F(HpBarZoneTest, EnergyFillsTheBarAndTellsTheOwnerWhenFull) {
  bar->IsVisible = true;
  bar->SetPosition(owner.Get());
  Step();
  EXPECT_FLOAT_EQ(bar->SliderSP->GetValue(), 0.5f);
  EXPECT_FALSE(owner->IsSpFull());
  EXPECT_FALSE(GlowShown());
  SetMP(100);
  Step();
  EXPECT_TRUE(owner->IsSpFull());
  EXPECT_TRUE(GlowShown());
  // Dead first, then energy 20: still read, it would put 0.2 on the bar.
  bar->OnUnitDead();
  SetMP(20);
  Step();
  EXPECT_FLOAT_EQ(bar->SliderSP->GetValue(), 0) << "a dead unit's energy is no longer read";
}

}  // namespace
