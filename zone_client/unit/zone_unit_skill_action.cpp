/*
 * Plays one launched skill on a unit mirror by walking through a queue of actions. The launch
 * fixes the step times and fills the queue, and each update then adds speed-scaled time, applies
 * the status changes of key frames that have come due and ends the action once its time is up. A
 * change event can push the playing ahead to a later action. The static helpers decide between
 * times carried by the launch event and those of the skill template. Launch must come before
 * updates, because it sets the total time and the queue that they consume.
 */
#include "zone_client/unit/zone_unit_skills.h"

#include <algorithm>

#include "base/pools/per_thread.h"
#include "base/lang/numeric.h"
#include "zone_client/layer/zone_layer.h"

namespace CommonAIClient {

using CommonAI::Zone::UnitActionData;
using CommonAI::Zone::UnitLaunchSkillEvent;
using CommonLang::Ref;
using CommonLang::Str;
using CommonLang::TruncToS32;
using CommonLang::WrapAdd;

// ---- ISkillAction: what every kind of playing shares ----

Ref<UnitActionData> ZoneUnit::ISkillAction::QueueAt(const SkillTemplate& skill, int32_t index) {
  // Indexes arrive from launch events, so the range is checked here and callers only have to
  // handle null.
  if (skill.ActionQueue == nullptr || index < 0 || index >= skill.ActionQueue->Count()) return nullptr;
  return (*skill.ActionQueue)[index];
}

void ZoneUnit::ISkillAction::FillActionQueue(const SkillTemplate& skill, int32_t index, ActionQueue& queue) {
  queue.clear();
  if (skill.IsSingleAction) {
    // An index outside the queue leaves it empty; the launch then has no current action and the
    // first update finishes it.
    if (const Ref<UnitActionData> action = QueueAt(skill, index)) queue.push_back(action);
  } else if (skill.ActionQueue != nullptr) {
    for (const auto& action : *skill.ActionQueue)
      if (action != nullptr) queue.push_back(action);
  }
}

bool ZoneUnit::ISkillAction::HasEventTimes(const UnitLaunchSkillEvent* e) {
  return e != nullptr && e->action_time_array() != nullptr && e->action_time_array()->Length() > 0;
}

void ZoneUnit::ISkillAction::LaunchTimes(const SkillTemplate& skill, const UnitLaunchSkillEvent& e, int32_t index,
                                         int32_t& totalTimeMS, std::vector<int32_t>& times) {
  // Times carried by the event win over the template as a pair, so the total and the per-action
  // list come from the same source.
  if (HasEventTimes(&e)) {
    totalTimeMS = e.TotalActionTimeMS();
    const auto& own = *e.action_time_array();
    times.assign(own.begin(), own.end());
  } else if (skill.IsSingleAction) {
    const Ref<UnitActionData> action = QueueAt(skill, index);
    totalTimeMS = action != nullptr ? action->TotalTimeMS : 0;
    // A single-action skill gets a one-entry list: an action of 600 ms gives a total of 600 and
    // times {600}, whatever its index.
    times.assign(1, totalTimeMS);
  } else {
    totalTimeMS = skill.ActionQueueTimeMS();
    const Ref<CommonLang::Array<int32_t>> queueTimes = skill.ActionQueueTimeArray();
    times.clear();
    if (queueTimes != nullptr) times.assign(queueTimes->begin(), queueTimes->end());
  }
}

int32_t ZoneUnit::ISkillAction::ActionTimeMS(const SkillTemplate& skill, const UnitLaunchSkillEvent* e,
                                            const UnitActionData& action, int32_t index,
                                            const std::vector<int32_t>& times, int32_t previous) {
  if (!HasEventTimes(e)) return action.TotalTimeMS;
  // A single-action launch plays just one action, so the event's total is its length and the list
  // is not indexed by step.
  if (skill.IsSingleAction) return e->TotalActionTimeMS();
  // With times {300, 500}, index 1 gives 500; index 2 lies past the end and keeps the previous
  // length.
  if (index >= 0 && index < static_cast<int32_t>(times.size())) return times[static_cast<size_t>(index)];
  return previous;
}

// ---- UnitSkillAction ----

ZoneUnit::UnitSkillAction::UnitSkillAction(ZoneUnit& owner, const Ref<SkillTemplate>& sk)
    : ownerUnit(&owner), skill(sk) {
  // Gives ActionTimeArray() the template's times until onLaunch replaces them.
  const Ref<CommonLang::Array<int32_t>> times = sk->ActionQueueTimeArray();
  if (times != nullptr) action_time_array.assign(times->begin(), times->end());
}

ZoneUnit::UnitSkillAction::~UnitSkillAction() { UnitActionKeyFramePool().Put(std::move(current_frames)); }

CommonAI::Zone::Instance::PopupKeyFramsPool<ZoneUnit::UnitSkillAction::KeyFrame>&
ZoneUnit::UnitSkillAction::UnitActionKeyFramePool() {
  return CommonLang::PerThread<CommonAI::Zone::Instance::PopupKeyFramsPool<KeyFrame>>::Mine();
}

ZoneLayer& ZoneUnit::UnitSkillAction::Parent() const { return ownerUnit->Parent(); }

float ZoneUnit::UnitSkillAction::ActionSpeed() const {
  return launch_event != nullptr ? launch_event->action_speed() : 1.0f;
}

int32_t ZoneUnit::UnitSkillAction::ActionStepIndex() const {
  return launch_event != nullptr ? launch_event->action_index() : 0;
}

Str ZoneUnit::UnitSkillAction::CurrentActionName() const {
  return current_action != nullptr ? current_action->ActionName : Str();
}

float ZoneUnit::UnitSkillAction::ExpirePercent() const {
  return static_cast<float>(total_pass_time) / static_cast<float>(total_time_ms);
}

void ZoneUnit::UnitSkillAction::onLaunch(const Ref<UnitLaunchSkillEvent>& e) {
  launch_event = e;
  current_pass_time = 0;
  total_pass_time = 0;
  const int32_t index = e->action_index();
  // The times must be set before nextAction below, which reads action_time_array for the first
  // action's length.
  LaunchTimes(*skill, *e, index, total_time_ms, action_time_array);
  FillActionQueue(*skill, index, action_queue);
  current_action_index = index;
  current_action = nullptr;
  nextAction(index);
}

bool ZoneUnit::UnitSkillAction::nextAction(int32_t index) {
  // With nothing queued the index stays as it was; callers treat false as the end of the playing.
  if (action_queue.empty()) {
    current_action = nullptr;
    return false;
  }
  current_action_index = index;
  current_action = action_queue.front();
  action_queue.pop_front();
  // The old frame list goes back to the pool before another is taken. On the first action
  // current_frames is still null.
  UnitActionKeyFramePool().Put(std::move(current_frames));
  current_frames = UnitActionKeyFramePool().Get();
  if (current_action->KeyFrames != nullptr) current_frames->AddRange(*current_action->KeyFrames);
  current_pass_time = 0;
  current_action_total_time = ActionTimeMS(*skill, launch_event.get(), *current_action, index, action_time_array,
                                           current_action_total_time);
  TakeActionFlags(*current_action);
  return true;
}

// Sets the passed time to the full total, so a playing that is stopped early also reports itself
// as fully elapsed. Calling it again changes nothing.
void ZoneUnit::UnitSkillAction::finish() {
  is_done = true;
  total_pass_time = total_time_ms;
}

void ZoneUnit::UnitSkillAction::onUpdate(int32_t intervalMS) {
  // The speed-scaled step is cut to whole milliseconds: 33 ms at speed 1.5 is 49.5 and counts as
  // 49.
  const int32_t d = TruncToS32(static_cast<double>(ActionSpeed() * static_cast<float>(intervalMS)));
  total_pass_time = std::min(WrapAdd(total_pass_time, d), total_time_ms);
  current_pass_time = WrapAdd(current_pass_time, d);
  // Starting an action here resets current_pass_time to 0, so the interval just added counts
  // towards the total but not towards the new action.
  if (current_action == nullptr && !nextAction(WrapAdd(current_action_index, 1))) {
    finish();
    return;
  }
  mDueFrames.clear();
  // Due frames are handled before the end-of-action test, so those falling in an action's last
  // update still take effect.
  if (current_frames != nullptr) current_frames->PopKeyFrames(current_pass_time, &mDueFrames);
  for (const auto& frame : mDueFrames)
    if (frame->ChangeStatus != nullptr) TakeStatusChange(*frame->ChangeStatus);
  // Drops the references to the frames while the vector keeps its capacity for the next update.
  mDueFrames.clear();
  // A 100 ms action stepped by 33 ms ends on the fourth update, at 132; the extra 32 ms are not
  // carried into the next action.
  if (current_pass_time >= current_action_total_time) {
    current_action = nullptr;  // the next one starts with the next update
    if (action_queue.empty()) finish();
  }
}

void ZoneUnit::UnitSkillAction::onUnitSkillActionChangeEvent(const CommonAI::Zone::UnitSkillActionChangeEvent& e) {
  // Skipped actions are still taken one by one, so their control flags are applied on the way. An
  // event index at or below the current one does nothing.
  while (current_action_index < e.ActionIndex) {
    if (!nextAction(current_action_index + 1)) {
      finish();
      return;
    }
  }
}

void ZoneUnit::UnitSkillAction::onStop() { finish(); }

}  // namespace CommonAIClient
