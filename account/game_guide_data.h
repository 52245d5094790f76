#pragma once

// GameGuideData: the tutorial steps the player has completed, one bit a
// step in five 64-bit words that the server keeps. The enter-game reply
// brings the words; each newly completed step sends the whole set back.
//
// Step ids come from scripts and config: an id outside 0 to 319 is logged
// and ignored, it never reaches past the words.
//
// Threading: main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <span>

class GameGuideData {
 public:
  // Steps per word.
  static constexpr int32_t STEP_COUNT = 64;
  static constexpr int32_t WORD_COUNT = 5;
  static constexpr int32_t MAX_STEPS = STEP_COUNT * WORD_COUNT;

  // Word i takes words[i] for each given word; the others keep their
  // values. Nothing changes for an empty list; words past the fifth are
  // dropped with a warning.
  void SetGameGuideStep(std::span<const uint64_t> words);
  // False for an id outside the set.
  bool IsGuideCompleted(int32_t configId) const;
  // Sets the step's bit and sends the set.
  void SetCompletedGuide(int32_t configId);
  // Sends all five words; a failure the server reports is only logged,
  // the bit stays set here.
  void RequestGuideUpdateStep() const;
  // Calls `action` for the ids 0 up to the smaller of totalCount and 320.
  void ForEach(int32_t totalCount, const std::function<void(int32_t stepId, bool completed)>& action) const;

  const std::array<uint64_t, WORD_COUNT>& AllGuideStep() const { return allGuideStep; }

 private:
  static bool InRange(int32_t configId) { return configId >= 0 && configId < MAX_STEPS; }

  std::array<uint64_t, WORD_COUNT> allGuideStep{};
};
