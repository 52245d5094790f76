// The unit's status periods: one MultiTimeLine per status, numbered in
// registration order, advanced once per tick and reported to clients
// whenever a line switches on or off.
#include <algorithm>
#include <span>
#include <string>

#include "base/lang/exceptions.h"
#include "zone/instance/instance_zone.h"
#include "zone/messages/object_events.h"
#include "zone/units/instance_unit_states.h"

namespace CommonAI::Zone::Instance {

using CommonLang::MultiTimeLine;
using CommonLang::Ref;
using CommonLang::TimeExpireHandle;

namespace {

// A handle whose countdown is listed on `line`; the line's own Remove ends
// the countdown before it looks, which would end a period of another line.
bool IsListedOn(const MultiTimeLine& line, const TimeExpireHandle& task) {
  const auto expire = task.Lock();
  if (!expire) return false;
  const auto& times = line.Times();
  return std::find(times.begin(), times.end(), expire) != times.end();
}

bool RemoveFrom(MultiTimeLine& line, const TimeExpireHandle& task) {
  return IsListedOn(line, task) && line.Remove(task);
}

}  // namespace

void InstanceUnit::InitTimeLines() {
  int32_t index = 0;
  mNoneBlockTimeMS = RegistMultiTimeLine(index);
  mStunTimeMS = RegistMultiTimeLine(index);
  mInvisibleTimeMS = RegistMultiTimeLine(index);
  mInvincibleTimeMS = RegistMultiTimeLine(index);
  mSilentTimeMS = RegistMultiTimeLine(index);
  // The id is filled in when reporting: the unit has none before it joins
  // the zone.
  mMultiTimeLineSync = CommonLang::New<UnitSyncMultiTimeLine>(ID());
}

const Ref<MultiTimeLine>& InstanceUnit::RegistMultiTimeLine(int32_t& index) {
  index = static_cast<int32_t>(mMultiTimeLineGroup.size());
  mMultiTimeLineGroup.push_back(std::make_shared<MultiTimeLine>());
  return mMultiTimeLineGroup.back();
}

MultiTimeLine& InstanceUnit::GetTimeLine(int32_t index) const {
  if (index < 0 || static_cast<size_t>(index) >= mMultiTimeLineGroup.size()) {
    throw CommonLang::IndexOutOfRangeException();
  }
  return *mMultiTimeLineGroup[static_cast<size_t>(index)];
}

bool InstanceUnit::IsTimeLineEnable(int32_t index) const {
  return GetTimeLine(index).Enable();
}

int32_t InstanceUnit::GetTimeLineIndex(const MultiTimeLine* timeline) const {
  for (size_t i = 0; i < mMultiTimeLineGroup.size(); ++i) {
    if (mMultiTimeLineGroup[i].get() == timeline && timeline != nullptr) {
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

TimeExpireHandle InstanceUnit::AddTimeLineTask(int32_t index, int32_t timeMS) {
  return GetTimeLine(index).Add(timeMS);
}

bool InstanceUnit::RemoveTimeLineTask(int32_t index, const TimeExpireHandle& task) {
  return RemoveFrom(GetTimeLine(index), task);
}

void InstanceUnit::UpdateTimeLines(int32_t intervalMS) {
  for (size_t i = mMultiTimeLineGroup.size(); i-- > 0;) mMultiTimeLineGroup[i]->Update(intervalMS);
  const bool changed =
      mMultiTimeLineSync->Update(std::span<const Ref<MultiTimeLine>>(mMultiTimeLineGroup));
  if (!changed || Parent().CloseQueueEvent()) return;
  mMultiTimeLineSync->object_id = ID();
  // The record stays as the last reported state; the event is a snapshot,
  // so a listener that keeps or hands on an event never sees it change.
  auto report = CommonLang::New<UnitSyncMultiTimeLine>(ID());
  report->timelines = CommonLang::New<CommonLang::List<bool>>(*mMultiTimeLineSync->timelines);
  queueEvent(report);
}

MultiTimeLine& InstanceUnit::statusLine(const Ref<MultiTimeLine>& line) {
  return *line;
}

TimeExpireHandle InstanceUnit::SetNoneBlockTimeMS(int32_t timeMS) {
  return statusLine(mNoneBlockTimeMS).Add(timeMS);
}
bool InstanceUnit::RemoveNoneBlock(const TimeExpireHandle& task) {
  return RemoveFrom(statusLine(mNoneBlockTimeMS), task);
}
void InstanceUnit::ClearNoneBlock() {
  statusLine(mNoneBlockTimeMS).Clear();
}

TimeExpireHandle InstanceUnit::SetStunTimeMS(int32_t timeMS) {
  // The period goes on first: the stun state lasts while IsStun holds.
  TimeExpireHandle task = statusLine(mStunTimeMS).Add(timeMS);
  if (!IsStateDead()) changeState(CommonLang::New<StateStun>(*this));
  return task;
}
bool InstanceUnit::RemoveStun(const TimeExpireHandle& task) {
  return RemoveFrom(statusLine(mStunTimeMS), task);
}
void InstanceUnit::ClearStun() {
  statusLine(mStunTimeMS).Clear();
}

TimeExpireHandle InstanceUnit::SetInvisibleTimeMS(int32_t timeMS) {
  return statusLine(mInvisibleTimeMS).Add(timeMS);
}
bool InstanceUnit::RemoveInvisible(const TimeExpireHandle& task) {
  return RemoveFrom(statusLine(mInvisibleTimeMS), task);
}
void InstanceUnit::ClearInvisible() {
  statusLine(mInvisibleTimeMS).Clear();
}

TimeExpireHandle InstanceUnit::SetInvincibleTimeMS(int32_t timeMS) {
  return statusLine(mInvincibleTimeMS).Add(timeMS);
}
bool InstanceUnit::RemoveInvincible(const TimeExpireHandle& task) {
  return RemoveFrom(statusLine(mInvincibleTimeMS), task);
}
void InstanceUnit::ClearInvincible() {
  statusLine(mInvincibleTimeMS).Clear();
}

TimeExpireHandle InstanceUnit::SetSilentTimeMS(int32_t timeMS) {
  return statusLine(mSilentTimeMS).Add(timeMS);
}
bool InstanceUnit::RemoveSilent(const TimeExpireHandle& task) {
  return RemoveFrom(statusLine(mSilentTimeMS), task);
}
void InstanceUnit::ClearSilent() {
  statusLine(mSilentTimeMS).Clear();
}

bool InstanceUnit::IsVisible() const {
  return mInvisibleTimeMS == nullptr || !mInvisibleTimeMS->Enable();
}
bool InstanceUnit::IsInvincible() const {
  return mInvincibleTimeMS != nullptr && mInvincibleTimeMS->Enable();
}
bool InstanceUnit::IsNoneBlock() const {
  return mNoneBlockTimeMS != nullptr && mNoneBlockTimeMS->Enable();
}
bool InstanceUnit::IsStun() const {
  return mStunTimeMS != nullptr && mStunTimeMS->Enable();
}
bool InstanceUnit::IsSilent() const {
  return mSilentTimeMS != nullptr && mSilentTimeMS->Enable();
}

}  // namespace CommonAI::Zone::Instance
