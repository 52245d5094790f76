// Reads arbitrary bytes as the frame tables of a frame-sprite unit, as a
// bundle may hold them. Bad input must end in the reader's own refusal;
// what is read must hold only frame numbers the sprite array can be
// indexed by, and answer every query without a fault.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "anim/frame_sprite_data.h"
#include "fuzz/fuzz_support.h"

namespace {

void CheckFrameTable(const std::map<std::string, std::vector<int32_t>>& table, std::string_view what) {
  for (const auto& [act, frames] : table)
    for (const int32_t frame : frames)
      if (frame < 0) tolvane_fuzz::Fail(what, "a negative frame number kept");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UnitFramesData frames;
  try {
    frames = UnitFramesData::Read(std::span<const uint8_t>(data, size), "unit", "unit_Frames");
  } catch (const FrameTableFormatException& e) {
    if (std::string_view(e.what()).find("frame tables 'unit_Frames': ") != 0)
      tolvane_fuzz::Fail("refusal", "the file is not named first");
    return 0;
  } catch (const std::exception& e) {
    tolvane_fuzz::FailWith("not the reader's refusal", &e);
  }
  if (frames.resName != "unit") tolvane_fuzz::Fail("read", "the file name is lost");
  CheckFrameTable(frames.allActions, "acts");
  CheckFrameTable(frames.allKeyFrames, "keyFrames");
  for (const auto& [act, list] : frames.allActions) {
    FramePlayAct play(act, 0, true, nullptr, nullptr);
    play.actFrameCount = frames.GetActFrameCount(act);
    if (static_cast<size_t>(play.actFrameCount) != list.size()) tolvane_fuzz::Fail("acts", "a count that is off");
    // Two passes: every position, then the wrap back to the first.
    for (size_t i = 0; i < 2 * list.size() && i < 4096; ++i) {
      const int32_t shown = play.Play(frames);
      if (shown != list[i % list.size()]) tolvane_fuzz::Fail("play", "a frame off the act's list");
    }
  }
  return 0;
}
