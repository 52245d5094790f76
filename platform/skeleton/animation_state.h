#pragma once

// AnimationState: the tracks of one skeleton and the entries played on
// them. Each track has a current entry and a queue of entries behind it.
//
// - SetAnimation replaces the track's current entry at once (interrupt
//   and end for the old one, its queue dropped unstarted; start for the
//   new one).
// - AddAnimation queues an entry behind the last one of the track (or
//   makes it current on an empty track, its time starting at -delay when
//   the delay is positive). A
//   queued entry starts when the entry before it reaches its start time:
//   with delay <= 0, the end of that entry's current loop plus the delay
//   (so a looping entry ends after one loop when something waits behind
//   it); with delay > 0, that many seconds after that entry started. The
//   time left over carries into the new entry.
// - Complete fires each time an entry reaches the end of its animation:
//   once per loop for a looping entry, once for the other kind (which then
//   holds its last pose). Events of the animation fire as their times are
//   crossed, per loop.
// - ClearTracks ends every current entry and drops the queues.
//
// Handlers (start, end, interrupt, complete, event) are lists that can be
// copied to another state. They run inside Update, SetAnimation, and
// ClearTracks, on whichever thread calls those.
//
// Threading: one thread at a time (the owner's lock, skeleton_animation.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/skeleton/skeleton_data.h"

namespace Platform::Skeleton {

class Skeleton;

class TrackEntry {
 public:
  const AnimationData& Animation() const noexcept { return *mAnimation; }
  const std::string& AnimationName() const noexcept { return mAnimation->name; }
  int32_t TrackIndex() const noexcept { return mTrack; }
  bool Loop() const noexcept { return mLoop; }
  void SetLoop(bool loop) noexcept { mLoop = loop; }
  float Delay() const noexcept { return mDelay; }
  float TrackTime() const noexcept { return mTrackTime; }
  float AttachmentThreshold() const noexcept { return mAttachmentThreshold; }
  void SetAttachmentThreshold(float value) noexcept { mAttachmentThreshold = value; }
  float MixDuration() const noexcept { return mMixDuration; }
  void SetMixDuration(float value) noexcept { mMixDuration = value; }
  float TimeScale() const noexcept { return mTimeScale; }
  void SetTimeScale(float value) noexcept { mTimeScale = value; }
  // Loops completed so far (a finished non-looping entry has 1).
  int32_t CompletedLoops() const noexcept { return mCompleted; }
  // The entry queued behind this one, or null.
  const std::shared_ptr<TrackEntry>& Next() const noexcept { return mNext; }
  // The animation time the pose is taken at.
  float AnimationTime() const noexcept;

 private:
  friend class AnimationState;
  std::shared_ptr<const SkeletonData> mKeep;  // keeps mAnimation alive
  const AnimationData* mAnimation = nullptr;
  int32_t mTrack = 0;
  bool mLoop = false;
  float mDelay = 0;
  float mStartAt = 0;  // track time of the previous entry at which this one starts
  float mTrackTime = 0;
  float mAttachmentThreshold = 0;
  float mMixDuration = 0.2f;
  float mTimeScale = 1;
  int32_t mCompleted = 0;
  bool mFresh = true;  // no time has passed yet: events at its start fire
  std::shared_ptr<TrackEntry> mNext;
};

class AnimationState {
 public:
  using EntryHandler = std::function<void(TrackEntry&)>;
  using EventHandler = std::function<void(TrackEntry&, const EventKey&)>;
  struct Handlers {
    std::vector<EntryHandler> start, end, interrupt, complete;
    std::vector<EventHandler> event;
  };

  explicit AnimationState(std::shared_ptr<const SkeletonData> data);

  const std::shared_ptr<const SkeletonData>& Data() const noexcept { return mData; }
  float TimeScale() const noexcept { return mTimeScale; }
  void SetTimeScale(float value) noexcept { mTimeScale = value; }

  // Null when the data has no animation of that name.
  std::shared_ptr<TrackEntry> SetAnimation(int32_t track, const std::string& name, bool loop);
  std::shared_ptr<TrackEntry> AddAnimation(int32_t track, const std::string& name, bool loop, float delay);
  // The current entry of `track`, or null.
  std::shared_ptr<TrackEntry> GetCurrent(int32_t track) const;
  void ClearTracks();
  void ClearTrack(int32_t track);
  int32_t TrackCount() const noexcept { return static_cast<int32_t>(mTracks.size()); }

  // Advances every track by dt × TimeScale.
  void Update(float dt);
  // Poses the skeleton's bones from the current entries (setup pose plus
  // the timelines at each entry's animation time).
  void Apply(Skeleton& skeleton) const;

  Handlers& GetHandlers() noexcept { return mHandlers; }
  void CopyHandlersFrom(const AnimationState& other) { mHandlers = other.mHandlers; }

 private:
  std::shared_ptr<TrackEntry> NewEntry(int32_t track, const AnimationData& animation, bool loop);
  std::shared_ptr<TrackEntry>& Slot(int32_t track);
  void UpdateTrack(size_t track, float dt);
  // Before the first handler runs, `keep` takes `owner` (the entry's own
  // pointer): a handler may take the entry off its track.
  void FireCrossings(TrackEntry& entry, float from, float to, bool fresh, std::shared_ptr<TrackEntry>& keep,
                     const std::shared_ptr<TrackEntry>& owner);
  void Fire(const std::vector<EntryHandler>& list, TrackEntry& entry);

  std::shared_ptr<const SkeletonData> mData;
  std::vector<std::shared_ptr<TrackEntry>> mTracks;
  float mTimeScale = 1;
  Handlers mHandlers;
};

}  // namespace Platform::Skeleton
