#include "game_utils/scale_button.h"

#include "game_utils/fun.h"
#include "game_utils/lang_text_base.h"
#include "platform/engine/render/graphic.h"
#include "platform/engine/scene_object.h"

void ScaleButton::SetButtonGray(bool isGray) {
  const Platform::Engine::SceneObject& object = GetSceneObject();
  for (const auto& image : object.GetComponentsInChildren<Platform::Engine::Image>())
    Fun::SetImageGray(*image, isGray, false, true);
  for (const auto& text : object.GetComponentsInChildren<LangTextBase>())
    Fun::SetLangTextGray(*text, isGray);
}
