// A button's gray look: its images take the gray material with the gray
// switch on, its labels the gray tag, and both come back on restore.

#include <gtest/gtest.h>

#include <string>

#include "game_utils/lang_text_base.h"
#include "game_utils/lifecycle_comp.h"
#include "game_utils/scale_button.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/render/material.h"
#include "platform/engine/runtime.h"
#include "platform/engine/scene_object.h"

namespace {

TEST(ScaleButtonTest, GraysImagesAndLabelsOfActiveDescendants) {
  Platform::Engine::Runtime engine;
  GameUtils::RegisterGameUtilsComponents(engine.Registry());
  auto button = engine.CreateUIObject("Button");
  const auto scale = button->AddComponent<ScaleButton>();
  const auto frame = button->AddComponent<Platform::Engine::Image>();
  auto labelObject = engine.CreateUIObject("Label", &button->GetTransform());
  const auto label = labelObject->AddComponent<LangTextBase>();
  label->SetText("Go");
  auto hidden = engine.CreateUIObject("Hidden", &button->GetTransform());
  const auto hiddenImage = hidden->AddComponent<Platform::Engine::Image>();
  hidden->SetActive(false);

  scale->SetButtonGray(true);
  EXPECT_EQ(frame->GetMaterial()->GetInt("_Enable"), 1);
  EXPECT_EQ(frame->GetMaterial()->GetInt("_UseGray"), 1);
  EXPECT_TRUE(label->IsGray());
  EXPECT_FALSE(hiddenImage->HasOwnMaterial());

  scale->SetButtonGray(false);
  EXPECT_EQ(frame->GetMaterial()->GetInt("_Enable"), 0);
  EXPECT_EQ(frame->GetMaterial()->GetInt("_UseGray"), 1);
  EXPECT_EQ(label->GetText(), "Go");
  EXPECT_EQ(frame->MaterialDirtyCount(), 3);  // the material's change and two grays
}

}  // namespace
