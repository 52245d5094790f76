/*
 * Shows or hides a list of menu items one after another, each through three chained vertical
 * moves, while an optional panel fades over the same span. AppendMenusItem fills four parallel
 * lists, and one index means the same item in each of them and in the configured `menus`. PlayShow
 * and PlayHide start every item through StartItem; StartPhase then chains itself from each tween's
 * completion until ItemEnded. The items of one play share a Pass, whose count tells which item is
 * the last to end and so runs the play's finish callback.
 */
#include "ui/animation/menus_animation_tools.h"

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "base/lang/exceptions.h"
#include "game_utils/fun.h"
#include "game_utils/transform_helper.h"
#include "platform/engine/described_params.h"
#include "platform/engine/render/canvas_group.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "ui/animation/anim_tweens_internal.h"

using Platform::Engine::CanvasGroup;
using Platform::Engine::Handle;
using Platform::Engine::HandleOf;
using Platform::Engine::TweenHandle;
using Platform::Engine::Transform;

// The four lists are cleared together to keep their indices in step. The panel, the `menus`
// offsets and the play's finish callback stay set.
void MenusAnimationTools::ResetMenus() {
  UiAnimTweens::Stop(tweener_1);
  UiAnimTweens::Stop(tweener_2);
  UiAnimTweens::Stop(tweener_3);
  UiAnimTweens::Stop(tweener_Fade);
  targets.clear();
  targetPos.clear();
  updateCallbacks.clear();
  finishCallbacks.clear();
}

void MenusAnimationTools::AppendMenusItem(Transform* targetTrans, float targetPosX, float targetPosY,
                                          Action updateAction, Action finishAction) {
  const Handle<Transform> target = HandleOf(targetTrans);
  targets.push_back(target);
  targetPos.emplace_back(targetPosX, targetPosY);
  updateCallbacks.push_back(std::move(updateAction));
  finishCallbacks.push_back(std::move(finishAction));
  // The item is put at its rest position at once, with z 0; the offsets of the phases are measured
  // from this y.
  TransformHelper::SetTransformLocalPos(target, targetPosX, targetPosY, 0);
}

void MenusAnimationTools::AppendMenusPanel(CanvasGroup* menusPanel) { menusCanvasGroup = HandleOf(menusPanel); }

// PlayShow overwrites this with its own argument, even an empty one, while PlayHide uses what is
// set. A hide that needs a different callback from the last show must have it set here first.
void MenusAnimationTools::SetPlayFinishCallback(Action finishCallback) {
  playFinishCallback = std::move(finishCallback);
}

void MenusAnimationTools::PlayShow(Action finishCallback) {
  const size_t count = targets.size();
  if (count < 1) return;
  playFinishCallback = std::move(finishCallback);
  // Each play counts in its own Pass, so an item of an earlier play that ends late does not lower
  // the count of the new one.
  const auto pass = std::make_shared<Pass>();
  for (size_t i = 0; i < count; ++i)
    if (StartItem(i, count, true, pass)) ++pass->running;
  FadeMenu(count, 0, 1);
}

void MenusAnimationTools::PlayHide() {
  const size_t count = targets.size();
  if (count < 1) return;
  const auto pass = std::make_shared<Pass>();
  for (size_t i = 0; i < count; ++i)
    if (StartItem(i, count, false, pass)) ++pass->running;
  FadeMenu(count, 1, 0);
}

bool MenusAnimationTools::StartItem(size_t index, size_t count, bool show, const std::shared_ptr<Pass>& pass) {
  Transform* item = targets[index].Get();
  if (item == nullptr) return false;
  CanvasGroup& group = UiAnimTweens::CanvasGroupOf(item->GetSceneObject());
  group.SetAlpha(show ? 0.0f : 1.0f);
  // The run carries copies of y and the offsets, so later changes to the lists do not bend a
  // motion under way. Only the callbacks are still looked up by index.
  ItemRun run;
  run.index = index;
  run.show = show;
  run.y = targetPos[index].y;
  run.offsets = OffsetsOf(index);
  run.item = targets[index];
  run.group = HandleOf(&group);
  run.pass = pass;
  // A hide starts from the last item, so the first one waits longest.
  const size_t order = show ? index : count - 1 - index;
  // With waitTitleTime 0.2, intervalTime 0.1 and three items, a show waits 0.2, 0.3 and 0.4
  // seconds, and a hide 0.4, 0.3 and 0.2. The field is overwritten for each item, so phase 1 must
  // start straight after it is set.
  playTime_1 = waitTitleTime + intervalTime * static_cast<float>(order);
  StartPhase(run, 1);
  return true;
}

// For y 100, InitY -50 and DownY 10, a show goes to 50 while still transparent, fades in on the
// way to 110 and settles at 100. A hide stays at 100 for its wait, fades out on the way to 110 and
// ends at 50. The two durations swap as well: playTime_2 then playTime_3 for a show, the reverse
// for a hide.
void MenusAnimationTools::StartPhase(const ItemRun& run, int32_t phase) {
  Transform* item = run.item.Get();
  if (item == nullptr) return;
  const float y = run.y;
  TweenHandle move;
  if (phase == 1) {
    move = UiAnimTweens::MoveLocalY(*item, run.show ? y + run.offsets.InitY : y, playTime_1);
    tweener_1 = move;
  } else if (phase == 2) {
    const float time = run.show ? playTime_2 : playTime_3;
    if (CanvasGroup* group = run.group.Get()) UiAnimTweens::FadeTo(*group, run.show ? 1.0f : 0.0f, time);
    move = UiAnimTweens::MoveLocalY(*item, y + run.offsets.DownY, time);
    tweener_2 = move;
  } else {
    move = UiAnimTweens::MoveLocalY(*item, run.show ? y : y + run.offsets.InitY,
                                    run.show ? playTime_3 : playTime_2);
    tweener_3 = move;
  }
  FollowUpdates(move, run.index);
  const Handle<MenusAnimationTools> self = HandleOf(this);
  move->OnComplete([self, run, phase] {
    MenusAnimationTools* me = self.Get();
    if (me == nullptr) return;
    if (phase < 3)
      me->StartPhase(run, phase + 1);
    else
      me->ItemEnded(run.index, run.pass);
  });
}

// An item without an entry still plays, with a default entry, and logs a line at each play.
MenusAnimationTools::MenuAniData MenusAnimationTools::OffsetsOf(size_t index) const {
  if (index < menus.size()) return menus[index];
  Fun::LogErr("MenusAnimationTools " + GetName() + ": no menus entry for item " + std::to_string(index));
  return {};
}

void MenusAnimationTools::FollowUpdates(const TweenHandle& move, size_t index) const {
  // The size is checked because ResetMenus may have emptied the list while an item's phases go on.
  if (index >= updateCallbacks.size() || !updateCallbacks[index]) return;
  move->OnUpdate(updateCallbacks[index]);
}

// The item's own callback runs before the count drops, so the last item's callback comes before
// the play's. The play's callback is read only after that, so one set by the item's callback is
// the one that runs.
void MenusAnimationTools::ItemEnded(size_t index, const std::shared_ptr<Pass>& pass) {
  if (index < finishCallbacks.size() && finishCallbacks[index]) {
    const Action done = finishCallbacks[index];  // a copy: it may change the lists
    done();
  }
  if (--pass->running > 0) return;
  if (const Action finish = playFinishCallback) finish();
}

void MenusAnimationTools::FadeMenu(size_t count, float from, float to) {
  CanvasGroup* group = menusCanvasGroup.Get();
  if (group == nullptr) return;
  group->SetAlpha(from);
  // This is the time the longest-waiting item needs for all its phases. With the waits above and
  // play times 0.3 and 0.15 it is 0.15 + 0.3 + 0.2 + 0.1 * 2 = 0.85 seconds. Both callers return
  // early for an empty list, so `count - 1` cannot wrap.
  fadeTime = playTime_3 + playTime_2 + waitTitleTime + intervalTime * static_cast<float>(count - 1);
  tweener_Fade = UiAnimTweens::FadeTo(*group, to, fadeTime);
}

void MenusAnimationTools::ApplyParams(const nlohmann::json& params) {
  using Platform::Engine::ReadParam;
  Platform::Engine::RequireKnownParams(params, {"intervalTime", "waitTitleTime", "playTime_2", "playTime_3", "menus"});
  ReadParam(params, "intervalTime", intervalTime);
  ReadParam(params, "waitTitleTime", waitTitleTime);
  ReadParam(params, "playTime_2", playTime_2);
  ReadParam(params, "playTime_3", playTime_3);
  const auto found = params.find("menus");
  if (found == params.end()) return;
  if (!found->is_array()) throw CommonLang::FormatException("'menus' must be a list");
  // Entries are gathered aside and moved in at the end, so a bad one throws with the old `menus`
  // intact, though the times above are already taken. An absent key keeps the list; an empty one
  // clears it.
  std::vector<MenuAniData> read;
  for (const nlohmann::json& entry : *found) {
    if (!entry.is_object()) throw CommonLang::FormatException("'menus' entries must be objects");
    Platform::Engine::RequireKnownParams(entry, {"InitY", "DownY"});
    MenuAniData data;
    ReadParam(entry, "InitY", data.InitY);
    ReadParam(entry, "DownY", data.DownY);
    read.push_back(data);
  }
  menus = std::move(read);
}

// Only the settings are copied; the copy starts without items, panel, callbacks or tweens.
void MenusAnimationTools::CloneInto(Platform::Engine::Component& copy) const {
  auto& other = static_cast<MenusAnimationTools&>(copy);
  other.intervalTime = intervalTime;
  other.waitTitleTime = waitTitleTime;
  other.playTime_2 = playTime_2;
  other.playTime_3 = playTime_3;
  other.menus = menus;
}
