/*
 * Plays animations on numbered tracks and poses a skeleton from them. SetAnimation and
 * AddAnimation put entries on a track or chain them through mNext; Update advances the current
 * entry's time, fires the events and completions it passed and hands over to queued entries; Apply
 * then samples the current entries into the bones. Handlers run in the middle of these steps and
 * may change the tracks, so the code holds entries by shared pointer and checks the track again
 * after calling them.
 */
#include "platform/skeleton/animation_state.h"

#include <algorithm>
#include <cmath>

#include "platform/skeleton/skeleton.h"

namespace Platform::Skeleton {
namespace {

// Loops one update may cross; a frame far longer than that many loops
// counts only these (no endless work for a huge step).
constexpr int64_t kAnimStateMaxLoopsPerUpdate = 64;

// The track time at which the loop now playing ends. With duration 2 and track time 4.5, two loops
// are done and the third ends at 6. An entry that has not started counts from 0, so its first
// loop's end is returned.
float AnimStateLoopEnd(const TrackEntry& entry) {
  const float duration = entry.Animation().duration;
  if (!entry.Loop() || duration <= 0) return duration;
  const double loops = std::floor(std::max(0.0f, entry.TrackTime()) / duration) + 1;
  return static_cast<float>(loops * duration);
}

// Interpolates linearly between the two keys around `time` and holds the first or last value
// outside them. Keys must be in time order and not empty. With values 10 at time 0 and 30 at time
// 2, time 0.5 gives 15.
float AnimStateSample(const std::vector<TimelineKey>& keys, float time, bool second) {
  auto value = [second](const TimelineKey& key) { return second ? key.b : key.a; };
  if (time <= keys.front().time) return value(keys.front());
  for (size_t i = 1; i < keys.size(); ++i) {
    if (time < keys[i].time) {
      const TimelineKey& k0 = keys[i - 1];
      const TimelineKey& k1 = keys[i];
      const float span = k1.time - k0.time;
      const float t = span > 0 ? (time - k0.time) / span : 1;
      return value(k0) + (value(k1) - value(k0)) * t;
    }
  }
  return value(keys.back());
}

}  // namespace

// A looping entry wraps, so track time 5 in an animation of duration 2 gives 1; one that doesn't
// loop stops at the duration. A negative track time, left by a start delay, gives 0, the first
// pose.
float TrackEntry::AnimationTime() const noexcept {
  const float duration = mAnimation->duration;
  const float time = std::max(0.0f, mTrackTime);
  if (duration <= 0) return 0;
  if (!mLoop) return std::min(time, duration);
  return std::fmod(time, duration);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : mData(std::move(data)) {}

// The entry keeps a plain pointer to `animation` and shares mData to keep it alive, so the
// animation must come from mData.
std::shared_ptr<TrackEntry> AnimationState::NewEntry(int32_t track, const AnimationData& animation, bool loop) {
  auto entry = std::make_shared<TrackEntry>();
  entry->mKeep = mData;
  entry->mAnimation = &animation;
  entry->mTrack = track;
  entry->mLoop = loop;
  return entry;
}

// Grows the track list as needed, which can move its elements: don't keep the returned reference
// across another Slot call or a handler.
std::shared_ptr<TrackEntry>& AnimationState::Slot(int32_t track) {
  const size_t index = static_cast<size_t>(std::max(0, track));
  if (mTracks.size() <= index) mTracks.resize(index + 1);
  return mTracks[index];
}

void AnimationState::Fire(const std::vector<EntryHandler>& list, TrackEntry& entry) {
  // A handler may subscribe or play; it works on a copy of the list.
  const std::vector<EntryHandler> copy = list;
  for (const EntryHandler& handler : copy)
    if (handler) handler(entry);
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int32_t track, const std::string& name, bool loop) {
  const AnimationData* animation = mData->FindAnimation(name);
  if (animation == nullptr || track < 0) return nullptr;
  std::shared_ptr<TrackEntry> entry = NewEntry(track, *animation, loop);
  std::shared_ptr<TrackEntry> old = Slot(track);
  // The new entry is in place before the old one's handlers run, so a handler that asks for the
  // current entry gets the new one. `old` keeps the replaced entry alive for them.
  Slot(track) = entry;
  if (old != nullptr) {
    old->mNext = nullptr;
    Fire(mHandlers.interrupt, *old);
    Fire(mHandlers.end, *old);
  }
  Fire(mHandlers.start, *entry);
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int32_t track, const std::string& name, bool loop,
                                                         float delay) {
  const AnimationData* animation = mData->FindAnimation(name);
  if (animation == nullptr || track < 0) return nullptr;
  std::shared_ptr<TrackEntry> last = Slot(track);
  if (last == nullptr) {
    std::shared_ptr<TrackEntry> entry = NewEntry(track, *animation, loop);
    entry->mDelay = delay;
    // A positive delay becomes a negative track time: with 0.5 the entry starts at -0.5, and its
    // events wait until the time reaches 0. The start handlers still run at once.
    entry->mTrackTime = delay > 0 ? -delay : 0;
    Slot(track) = entry;
    Fire(mHandlers.start, *entry);
    return entry;
  }
  while (last->mNext != nullptr) last = last->mNext;
  std::shared_ptr<TrackEntry> entry = NewEntry(track, *animation, loop);
  entry->mDelay = delay;
  // Measured on the track time of the entry before it and fixed now. If that entry loops with
  // duration 2 and stands at 4.5, a delay of -0.5 gives 6 - 0.5 = 5.5. The result is never below
  // 0.
  entry->mStartAt = delay > 0 ? delay : std::max(0.0f, AnimStateLoopEnd(*last) + delay);
  last->mNext = entry;
  return entry;
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int32_t track) const {
  if (track < 0 || static_cast<size_t>(track) >= mTracks.size()) return nullptr;
  return mTracks[static_cast<size_t>(track)];
}

void AnimationState::ClearTrack(int32_t track) {
  if (track < 0 || static_cast<size_t>(track) >= mTracks.size()) return;
  // Moved out first, so the track is already empty when the end handlers run. Clearing fires end
  // but not interrupt.
  std::shared_ptr<TrackEntry> old = std::move(mTracks[static_cast<size_t>(track)]);
  mTracks[static_cast<size_t>(track)] = nullptr;
  if (old == nullptr) return;
  old->mNext = nullptr;
  Fire(mHandlers.end, *old);
}

void AnimationState::ClearTracks() {
  for (size_t i = 0; i < mTracks.size(); ++i) ClearTrack(static_cast<int32_t>(i));
  mTracks.clear();
}

void AnimationState::Update(float dt) {
  // The size is read again on each pass because handlers may add tracks or clear them all.
  for (size_t i = 0; i < mTracks.size(); ++i) UpdateTrack(i, dt * mTimeScale);
}

void AnimationState::UpdateTrack(size_t track, float dt) {
  // Raw until a handler is about to run (most frames run none): no count
  // taken and dropped per track per frame.
  TrackEntry* entry = mTracks[track].get();
  if (entry == nullptr) return;
  std::shared_ptr<TrackEntry> keep;
  const float from = entry->mTrackTime;
  entry->mTrackTime += dt * entry->mTimeScale;
  const bool fresh = entry->mFresh;
  entry->mFresh = false;
  FireCrossings(*entry, from, entry->mTrackTime, fresh, keep, mTracks[track]);
  // Queued entries take over as their start times pass.
  while (track < mTracks.size() && mTracks[track].get() == entry && entry->mNext != nullptr &&
         entry->mTrackTime >= entry->mNext->mStartAt) {
    // Holds the outgoing entry before its slot is overwritten, as its handlers still need it.
    if (keep.get() != entry) keep = mTracks[track];
    std::shared_ptr<TrackEntry> next = entry->mNext;
    // Time past the start point carries over: an entry at 5.7 whose successor starts at 5.5 gives
    // it 0.2.
    const float leftover = entry->mTrackTime - next->mStartAt;
    entry->mNext = nullptr;
    mTracks[track] = next;
    Fire(mHandlers.interrupt, *entry);
    Fire(mHandlers.end, *entry);
    // An interrupt or end handler may have cleared the track or played something else; then `next`
    // is no longer current and must not start.
    if (track >= mTracks.size() || mTracks[track] != next) return;
    Fire(mHandlers.start, *next);
    next->mTrackTime = leftover;
    next->mFresh = false;
    keep = next;
    FireCrossings(*next, 0, leftover, true, keep, next);
    // Goes round again, since a short entry may already have reached the start time of the one
    // behind it.
    entry = next.get();
  }
}

// Fires what lies between two track times, in loop order and with a loop's events before its
// completion. Time that runs backwards or is still below 0 fires nothing.
void AnimationState::FireCrossings(TrackEntry& entry, float from, float to, bool fresh,
                                   std::shared_ptr<TrackEntry>& keep, const std::shared_ptr<TrackEntry>& owner) {
  if (to < from || to < 0) return;
  const AnimationData& animation = *entry.mAnimation;
  const float duration = animation.duration;
  // The start of the range is left out, so an event exactly at the end of one update doesn't fire
  // again in the next. A fresh entry includes it, or events at time 0 would be lost.
  auto crossed = [&](double at) { return (fresh ? at >= from : at > from) && at <= to; };
  auto hold = [&] {
    // Copied before the first handler runs, while `owner` still refers to a live slot; a handler
    // may resize or clear the tracks.
    if (keep == nullptr) keep = owner;
  };
  auto fireEvents = [&](double base) {
    for (const EventKey& key : animation.events) {
      if (!crossed(base + key.time)) continue;
      hold();
      const std::vector<EventHandler> copy = mHandlers.event;
      for (const EventHandler& handler : copy)
        if (handler) handler(entry, key);
    }
  };
  // Without a length there are no loops to count and nothing to divide by, so even a looping entry
  // completes just once.
  if (duration <= 0) {
    if (entry.mCompleted != 0) return;
    fireEvents(0);
    entry.mCompleted = 1;
    hold();
    Fire(mHandlers.complete, entry);
    return;
  }
  if (!entry.mLoop) {
    if (from > duration) return;
    fireEvents(0);
    // Time keeps running past the end, so mCompleted guards against a second completion.
    if (entry.mCompleted == 0 && to >= duration) {
      entry.mCompleted = 1;
      hold();
      Fire(mHandlers.complete, entry);
    }
    return;
  }
  // With duration 2, going from 1.5 to 4.5 visits loops 0 to 2. The ends at 2 and 4 are crossed
  // and complete twice; the end at 6 is not reached.
  const int64_t first = static_cast<int64_t>(std::floor(std::max(0.0f, from) / duration));
  const int64_t last = std::min(first + kAnimStateMaxLoopsPerUpdate, static_cast<int64_t>(std::floor(to / duration)));
  for (int64_t loop = first; loop <= last; ++loop) {
    const double base = static_cast<double>(loop) * duration;
    fireEvents(base);
    if (crossed(base + duration) && base + duration > from) {
      ++entry.mCompleted;
      hold();
      Fire(mHandlers.complete, entry);
    }
  }
}

// Starts from the setup pose, so bones without a timeline return to it. Values are worked out from
// the setup pose, not from earlier tracks, so on the same bone and kind the higher track wins.
void AnimationState::Apply(Skeleton& skeleton) const {
  skeleton.SetBonesToSetupPose();
  const std::vector<BoneData>& setup = skeleton.Data()->Bones();
  for (const std::shared_ptr<TrackEntry>& entry : mTracks) {
    if (entry == nullptr) continue;
    const float time = entry->AnimationTime();
    for (const BoneTimeline& timeline : entry->Animation().timelines) {
      // Skips timelines for bones this skeleton lacks; a negative index turns into a huge one and
      // is skipped too.
      if (static_cast<size_t>(timeline.bone) >= skeleton.Bones().size()) continue;
      Bone& bone = skeleton.Bones()[static_cast<size_t>(timeline.bone)];
      const BoneData& base = setup[static_cast<size_t>(timeline.bone)];
      switch (timeline.kind) {
        // Rotation and translation keys are offsets and scale keys are factors: a setup rotation
        // of 30 with a key of 15 gives 45, and a setup scale of 2 with 1.5 gives 3.
        case TimelineKind::Rotate:
          bone.rotation = base.rotation + AnimStateSample(timeline.keys, time, false);
          break;
        case TimelineKind::Translate:
          bone.x = base.x + AnimStateSample(timeline.keys, time, false);
          bone.y = base.y + AnimStateSample(timeline.keys, time, true);
          break;
        case TimelineKind::Scale:
          bone.scaleX = base.scaleX * AnimStateSample(timeline.keys, time, false);
          bone.scaleY = base.scaleY * AnimStateSample(timeline.keys, time, true);
          break;
      }
    }
  }
}

}  // namespace Platform::Skeleton
