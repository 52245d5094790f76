#pragma once

// The frame tables of a frame-sprite unit and the act being played over
// them.
//
// A file's tables are a JSON text kept beside its atlas:
//   { "acts":      { "Idle": [0, 1, 2, 3], "Run": [4, 5, 6, 7] },
//     "keyFrames": { "Attack": [9] } }                 ("keyFrames" optional)
// Each list holds frame numbers, indexes into the file's sprite array, in
// playing order; a key-frame list names the frames of an act at which its
// key-frame callback runs. Any other key, a list that is not all integers
// from 0 to 2^31 - 1, or text that is no JSON object is refused.
//
// Threading: any thread for the reader; the rest main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "anim/unit_animation_interface.h"
#include "base/lang/exceptions.h"

// Frame tables that cannot be read; the message names the file.
class FrameTableFormatException : public CommonLang::FormatException {
 public:
  FrameTableFormatException(std::string_view fileName, std::string_view fault)
      : FormatException("frame tables '" + std::string(fileName) + "': " + std::string(fault)) {}
  const char* KindName() const noexcept override { return "FrameTableFormatException"; }
};

class UnitFramesData {
 public:
  // Reads the tables of the file `resName` from `bytes`. Throws
  // FrameTableFormatException naming `sourceName`.
  static UnitFramesData Read(std::span<const uint8_t> bytes, std::string_view resName,
                             std::string_view sourceName);

  // Returns the frame number at `position` of `act`; 0 for an act not in
  // the tables or a position off its list.
  int32_t GetPlayFrame(const std::string& act, int32_t position) const;
  // Returns true iff `act` lists `frame` as a key frame.
  bool IsPlayKeyFrame(const std::string& act, int32_t frame) const;
  // The length of the frame list of `act`; 0 when it is not listed.
  int32_t GetActFrameCount(const std::string& act) const;

  std::string resName;
  std::map<std::string, std::vector<int32_t>> allActions;
  std::map<std::string, std::vector<int32_t>> allKeyFrames;
};

// One act being played.
class FramePlayAct {
 public:
  FramePlayAct() = default;
  FramePlayAct(std::string actName, int32_t playFrameIndex, bool isLoop, ActorAnimation::ActKeyFrame actKeyFrame,
               std::function<void()> actFinished)
      : actName(std::move(actName)),
        playFrameIndex(playFrameIndex),
        isLoop(isLoop),
        actKeyFrame(std::move(actKeyFrame)),
        actFinished(std::move(actFinished)) {}

  // Returns the frame at the act's position in `data` and moves on by one:
  // a key frame runs `actKeyFrame`; after the last frame `actFinished`
  // runs and the act starts over (looping) or is marked finished. An act
  // of no frames never ends and shows frame 0.
  int32_t Play(const UnitFramesData& data);

  bool isFinished = false;
  std::string actName;
  int32_t playFrameIndex = 0;
  bool isLoop = false;
  ActorAnimation::ActKeyFrame actKeyFrame;
  std::function<void()> actFinished;
  int32_t actFrameCount = 0;
  int32_t tempPlayFrame = 0;
};
