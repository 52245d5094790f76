/*
 * Fills one reusable reward line from a reward and runs its rise and fade. The start point and end
 * height are read from the constant table at creation; Reset then binds the parts, writes the
 * texts by reward type, tells the line's script and restarts the motion from the start point. The
 * single `tween` handle holds first the move and then the fade, so stopping it reaches whichever
 * stage is running. Part paths arrive through ApplyParams and travel to copies through CloneInto.
 */
#include "ui/panels/float_reward_text_item.h"

#include <nlohmann/json.hpp>

#include "config/config_main.h"
#include "config/config_records.h"
#include "config/config_tools.h"
#include "config/constant_config.h"
#include "config/lang_text.h"
#include "frame/lua_script.h"
#include "game_utils/format_tools.h"
#include "game_utils/fun.h"
#include "game_utils/component_lookup_internal.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/animation/ui_animation_tools.h"
#include "ui/panels/float_parts_internal.h"

namespace {

// 1500 gives 1.5. The cast comes before the division, since integer division would drop the
// fraction and give 1.
float FloatRewardSeconds(int32_t milliseconds) {
  return static_cast<float>(milliseconds) / 1000;
}

}  // namespace

void Item_FloatRewardText::RegisterType(Platform::Engine::ComponentRegistry& registry) {
  registry.Register<Item_FloatRewardText, UIBase>("Item_FloatRewardText", "Item_FloatRewardText");
}

void Item_FloatRewardText::OnCreate() {
  const ConstantConfig* constant = ConfigMain::constant.get();
  // Without the constant table both values are 0: the line still works but does not rise.
  const float start = constant != nullptr ? static_cast<float>(constant->MapRewardStartPoint) : 0;
  const float rise = constant != nullptr ? static_cast<float>(constant->MapRewardMoveHeight) : 0;
  normalPos = {0, start, 0};
  // An end height, not a distance: start 100 and rise 50 give 150, the y at which the move ends.
  upY = start + rise;
  canvasGroup = GameUtils::GetOrAddComponent<Platform::Engine::CanvasGroup>(GetSceneObject());
}

void Item_FloatRewardText::OnRemoved() {
  UIAnimationTools::StopAni(tween);
}

void Item_FloatRewardText::Reset(const CommonLang::Ref<RewardData>& reward, const std::string& Type,
                                 int32_t titleLanguageID) {
  if (reward == nullptr) {
    GetSceneObject().SetActive(false);
    return;
  }
  BindParts();
  // Moves the parent, not the line itself, to the first place among its siblings.
  if (Platform::Engine::Transform* panel = GetTransform().GetParent().Get()) panel->SetSiblingIndex(0);
  if (LangText* label = title.Get())
    label->SetText(ConfigTools::GetLanguageValue(titleLanguageID < 1 ? kDefaultTitle : titleLanguageID));
  if (LangText* amount = numValue.Get()) {
    // An amount of 0 or less leaves the old text in place, but the next step hides its object, so
    // a reused line shows no stale number.
    if (reward->Num > 0) amount->SetText(CommonLang::Str(FormatTools::formatNumValue(reward->Num, true)));
    amount->GetSceneObject().SetActive(reward->Num > 0);
  }
  if (Type == "Item") {
    if (LangText* name = itemNname.Get()) {
      name->SetText(ConfigTools::GetItemName(reward->ID));
      const int32_t quality = ConfigTools::GetItemQuality(reward->ID);
      // Rows map a quality to a colour. A quality without a row changes no colour, and the loop
      // has no early exit, so the last matching row wins.
      if (const ConstantConfig* constant = ConfigMain::constant.get();
          constant != nullptr && constant->ItemQualityColorValue != nullptr)
        for (const CommonLang::Ref<IdNumStruct>& row : *constant->ItemQualityColorValue)
          if (row != nullptr && row->ID == quality) name->SetColor(Fun::GetColor(row->Str.str()));
    }
  } else if (Type == "Buff") {
    // The general step above may have written a number; blanking it here keeps a buff with Num 3
    // from showing it.
    if (LangText* amount = numValue.Get()) amount->SetText(CommonLang::Str(""));
  } else if (Type == "Hero") {
    if (LangText* name = itemNname.Get())
      name->SetText(ConfigTools::GetLanguageValue(ConfigTools::GetNpcName(reward->ID)));
    if (LangText* amount = numValue.Get()) amount->SetText(CommonLang::Str(""));
  }
  if (Platform::Engine::Transform* icon = iconTrans.Get()) icon->GetSceneObject().SetActive(Type == "Item");
  if (LuaScript* script = itemLua.Get()) {
    // Both params go in before OnShow is raised, so the script has this reward's type and id when
    // it handles the event.
    script->setParam("Type", CommonLang::Dyn(Type));
    script->setParam("ItemCid", CommonLang::Dyn(reward->ID));
    script->DoLuaEvent(LuaEventEnum::OnShow);
  }
  // A line can be reused while it still moves. The old tween must stop first, or it would go on
  // changing the line and could hide it under the new reward.
  UIAnimationTools::StopAni(tween);
  GetSceneObject().SetActive(true);
  // An earlier run ends with alpha 0, so a reused line has to be made opaque again.
  if (canvasGroup) canvasGroup->SetAlpha(1);
  GetTransform().SetLocalPosition(normalPos);
  const ConstantConfig* constant = ConfigMain::constant.get();
  const float moveTime = constant != nullptr ? FloatRewardSeconds(constant->MapRewardMoveTime) : 0;
  const float fadeTime = constant != nullptr ? FloatRewardSeconds(constant->MapRewardFadeTime) : 0;
  const Platform::Engine::Handle<Item_FloatRewardText> self = Platform::Engine::HandleOf(this);
  tween = UIAnimationTools::OnDOLocalMoveY(
      &GetTransform(), upY, moveTime,
      [self, fadeTime] {
        // The line may be destroyed while the tween runs, so each end step looks it up again by
        // handle instead of keeping `this`.
        Item_FloatRewardText* line = self.Get();
        if (line == nullptr) return;
        line->tween = UIAnimationTools::OnDOFade(
            line->canvasGroup.Get(), 0, fadeTime,
            [self] {
              if (Item_FloatRewardText* done = self.Get()) done->GetSceneObject().SetActive(false);
            },
            0);
      },
      static_cast<int32_t>(Platform::Engine::Ease::Linear));
}

void Item_FloatRewardText::ApplyParams(const nlohmann::json& params) {
  mPartPaths.Read(params, {"iconTrans", "itemNname", "numValue", "title", "itemLua"});
}

void Item_FloatRewardText::CloneInto(Platform::Engine::Component& copy) const {
  // Only the paths are copied, not the bound handles, so the copy binds parts below its own
  // transform.
  static_cast<Item_FloatRewardText&>(copy).mPartPaths = mPartPaths;
}

void Item_FloatRewardText::BindParts() {
  mPartPaths.Bind(GetTransform(), "iconTrans", iconTrans);
  mPartPaths.Bind(GetTransform(), "itemNname", itemNname);
  mPartPaths.Bind(GetTransform(), "numValue", numValue);
  mPartPaths.Bind(GetTransform(), "title", title);
  mPartPaths.Bind(GetTransform(), "itemLua", itemLua);
}
