// The buff icon: its life mask counting down and restarting, the overlay
// digits (none for levels of 1 or less), the picture (off when the atlas
// lacks it) and the reset before the pool takes it back.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "battle_view/bar_word_components.h"
#include "battle_view/tests/bars/bar_world.h"
#include "battle_view/ui_buff_state.h"
#include "config/lang_text.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/scene_object.h"
#include "resources/asset_loader.h"

namespace {

using Platform::Engine::Handle;

class BuffStateTest : public BarTesting::BarWorld {
 protected:
  // Each call loads a fresh icon from the prefab, so a test's icon carries nothing over from
  // another.
  Handle<UI_BuffState> MakeIcon() {
    const auto object = loader.LoadGameObjectSync(kBuffIconStatePrefab);
    EXPECT_TRUE(object);
    return object->GetComponent<UI_BuffState>();
  }
  AssetLoader loader;
};

TEST_F(BuffStateTest, MaskFillsWithPassedLifeAndRestartsOnReset) {
  const Handle<UI_BuffState> icon = MakeIcon();
  ASSERT_TRUE(icon);
  icon->Set(7, 2000, 0);
  EXPECT_FLOAT_EQ(icon->lifeTime, 2);
  EXPECT_TRUE(icon->IsActive());
  ASSERT_TRUE(icon->prgsImg);
  EXPECT_TRUE(icon->prgsImg->IsEnabled());
  EXPECT_FLOAT_EQ(icon->prgsImg->GetFillAmount(), 0);

  // The step is in seconds although Set takes milliseconds: 0.5 s of the 2 s life fills a quarter.
  // After ResetPassTime the next 0.25 s counts from zero, which gives 0.125 and not 0.375.
  icon->UpdateMS(0.5f);
  EXPECT_FLOAT_EQ(icon->prgsImg->GetFillAmount(), 0.25f);
  icon->ResetPassTime();
  icon->UpdateMS(0.25f);
  EXPECT_FLOAT_EQ(icon->passTime, 0.25f);
  EXPECT_FLOAT_EQ(icon->prgsImg->GetFillAmount(), 0.125f);
  icon->UpdateMS(10);
  EXPECT_FLOAT_EQ(icon->prgsImg->GetFillAmount(), 1) << "the fill stops at full";

  // A longer life keeps the time passed: 10.25 s of 20.5 s.
  icon->SetLifeTime(20500);
  EXPECT_FLOAT_EQ(icon->prgsImg->GetFillAmount(), 0.5f);
}

TEST_F(BuffStateTest, WithoutLifeNothingCountsAndTheMaskStaysOff) {
  const Handle<UI_BuffState> icon = MakeIcon();
  // With a life of 0 the passed time would have nothing to be divided by; the update leaves
  // passTime at 0 instead of counting.
  icon->Set(7, 0, 0);
  EXPECT_FALSE(icon->IsActive());
  EXPECT_FALSE(icon->prgsImg->IsEnabled());
  icon->UpdateMS(1);
  EXPECT_FLOAT_EQ(icon->passTime, 0);
}

TEST_F(BuffStateTest, OverlayDigitsShowOnlyAboveLevelOne) {
  struct Case {
    int32_t level;
    const char* text;
    bool shown;
  };
  // Each digit of the level becomes a sprite tag numbered with its character code, 48 plus the
  // digit: 12 gives 49 for the 1 and 50 for the 2. Levels 0 and 1 leave the text empty and
  // switched off.
  const Case cases[] = {{0, "", false}, {1, "", false}, {2, "<sprite=50>", true}, {12, "<sprite=49><sprite=50>", true}};
  for (const Case& c : cases) {
    const Handle<UI_BuffState> icon = MakeIcon();
    icon->Set(7, 1000, c.level);
    ASSERT_TRUE(icon->overlayText);
    EXPECT_EQ(icon->overlayText->GetText(), c.text) << c.level;
    EXPECT_EQ(icon->overlayText->IsEnabled(), c.shown) << c.level;
  }
}

TEST_F(BuffStateTest, PictureComesFromTheIconAtlasAndIsOffWhenMissing) {
  const Handle<UI_BuffState> icon = MakeIcon();
  EXPECT_EQ(UI_BuffState::IconPathOf(7), "UIAtlas/BattleBuffIconAtlas/BattleBuffIcon_7");
  icon->Set(7, 1000, 0);
  EXPECT_TRUE(icon->iconImg->IsEnabled());
  EXPECT_EQ(icon->iconImg->GetSprite(), "BattleBuffIcon_7");
  // The same icon had a picture a moment ago: an id the atlas lacks must switch the image off, or
  // buff 99 would go on showing picture 7.
  icon->Set(99, 1000, 0);
  EXPECT_FALSE(icon->iconImg->IsEnabled());
}

TEST_F(BuffStateTest, ClearLeavesNothingShownOrCounted) {
  const Handle<UI_BuffState> icon = MakeIcon();
  // Picture, mask, digits and time are all in use before Clear, so the checks below look at things
  // that had to be undone.
  icon->Set(8, 3000, 4);
  icon->UpdateMS(1);
  icon->Clear();
  EXPECT_EQ(icon->buffIconId, 0);
  EXPECT_FLOAT_EQ(icon->lifeTime, 0);
  EXPECT_FLOAT_EQ(icon->passTime, 0);
  EXPECT_FALSE(icon->iconImg->IsEnabled());
  EXPECT_FALSE(icon->prgsImg->IsEnabled());
  EXPECT_EQ(icon->overlayText->GetText(), "");
  EXPECT_FALSE(icon->overlayText->IsEnabled());
}

TEST_F(BuffStateTest, DestroyedIconMarksItself) {
  const Handle<UI_BuffState> icon = MakeIcon();
  const auto keep = std::static_pointer_cast<UI_BuffState>(icon->shared_from_this());  // outlives the engine's hold
  EXPECT_FALSE(keep->IsDestroy);
  // The handle goes empty on destruction, so the flag set on the way out can only be read through
  // keep.
  runtime.DestroyImmediate(&icon->GetSceneObject());
  EXPECT_FALSE(icon);
  EXPECT_TRUE(keep->IsDestroy) << "the pool skips it";
}

}  // namespace
