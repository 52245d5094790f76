#pragma once

// The skeleton file: our own JSON description of one 2D skeleton, as it
// arrives in bundles ("Role/F/F.skel"). Layout:
//
//   {"skeleton": {"name": "hero_a"},
//    "bones": [{"name": "root"},
//              {"name": "head", "parent": "root", "x": 0, "y": 120,
//               "rotation": 0, "scaleX": 1, "scaleY": 1}],
//    "skins": [{"name": "default", "attachments": ["body", "head"]}],
//    "animations": [{"name": "Idle", "duration": 1,
//                    "timelines": [{"bone": "head", "type": "rotate",
//                                   "keys": [[0, 0], [0.5, 10], [1, 0]]}],
//                    "events": [{"time": 0.5, "name": "step"}]}]}
//
// Bones come parents first (a parent names an earlier bone); the first
// bone is the root and has no parent. Keys are [time, value] for "rotate"
// and [time, x, y] for "translate" and "scale", times ascending within
// [0, duration]. Skin attachments name atlas regions. Names are unique in
// their list and never empty; every number is finite.
//
// ReadSkeletonFile refuses anything else with one SkeletonFileException
// that names the place and the fault; counts are bounded (kMax…) before
// anything is kept.
//
// Threading: any thread.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/lang/exceptions.h"

namespace Platform::Skeleton {

class SkeletonFileException : public CommonLang::FormatException {
 public:
  explicit SkeletonFileException(const std::string& what) : FormatException("skeleton file: " + what) {}
  const char* KindName() const noexcept override { return "SkeletonFileException"; }
};

inline constexpr size_t kMaxSkeletonFileBytes = 1 << 20;
inline constexpr size_t kMaxBones = 256;
inline constexpr size_t kMaxSkins = 64;
inline constexpr size_t kMaxAttachments = 256;
inline constexpr size_t kMaxAnimations = 256;
inline constexpr size_t kMaxTimelines = 512;
inline constexpr size_t kMaxKeys = 1024;
inline constexpr size_t kMaxEvents = 256;

struct BoneData {
  std::string name;
  int32_t parent = -1;  // index of an earlier bone; -1 for the root
  float x = 0;
  float y = 0;
  float rotation = 0;  // degrees
  float scaleX = 1;
  float scaleY = 1;
};

struct SkinData {
  std::string name;
  std::vector<std::string> attachments;  // atlas region names
};

enum class TimelineKind : uint8_t { Rotate, Translate, Scale };

struct TimelineKey {
  float time = 0;
  float a = 0;  // rotation, or x
  float b = 0;  // y (unused for rotation)
};

struct BoneTimeline {
  int32_t bone = 0;
  TimelineKind kind = TimelineKind::Rotate;
  std::vector<TimelineKey> keys;
};

struct EventKey {
  float time = 0;
  std::string name;
};

struct AnimationData {
  std::string name;
  float duration = 0;
  std::vector<BoneTimeline> timelines;
  std::vector<EventKey> events;  // ascending time
};

struct SkeletonFile {
  std::string name;
  std::vector<BoneData> bones;
  std::vector<SkinData> skins;
  std::vector<AnimationData> animations;
};

// Reads `text`. Throws SkeletonFileException for malformed input.
SkeletonFile ReadSkeletonFile(std::string_view text);

}  // namespace Platform::Skeleton
