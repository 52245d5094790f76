/*
 * Reads the JSON frame tables of a unit and steps acts through them. Read checks the whole
 * document first and throws FrameTableFormatException on the first thing out of place, so the
 * lookups can work without further checks of the values. An act maps positions to frame numbers,
 * and FramePlayAct::Play moves one position per call, firing the key frame and finish callbacks on
 * its way.
 */
#include "anim/frame_sprite_data.h"

#include <algorithm>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "base/files/json_reader.h"

namespace {

using FrameTable = std::map<std::string, std::vector<int32_t>>;

FrameTable FrameSpriteReadTable(const nlohmann::json& value, std::string_view key, std::string_view sourceName) {
  if (!value.is_object())
    throw FrameTableFormatException(sourceName, "\"" + std::string(key) + "\" is not an object");
  FrameTable table;
  for (const auto& [act, list] : value.items()) {
    // Names the place in error texts, such as "acts"."Run" for the Run list.
    const std::string where = "\"" + std::string(key) + "\".\"" + act + "\"";
    if (!list.is_array()) throw FrameTableFormatException(sourceName, where + " is not a list");
    std::vector<int32_t> frames;
    frames.reserve(list.size());
    for (const nlohmann::json& frame : list) {
      // Unsigned or signed, but never a float that happens to be whole.
      const bool whole = frame.is_number_integer();
      // The type is asked first because a value above the signed 64-bit range would turn negative
      // if read as int64_t. So 0 and 2147483647 pass, while -1, 2147483648 and 3.0 are refused.
      const bool inRange = whole && (frame.is_number_unsigned()
                                         ? frame.get<uint64_t>() <= std::numeric_limits<int32_t>::max()
                                         : frame.get<int64_t>() >= 0 &&
                                               frame.get<int64_t>() <= std::numeric_limits<int32_t>::max());
      if (!inRange)
        throw FrameTableFormatException(sourceName, where + " holds " + frame.dump() +
                                                        ", not a frame number from 0 to 2147483647");
      frames.push_back(static_cast<int32_t>(frame.get<int64_t>()));
    }
    table.emplace(act, std::move(frames));
  }
  return table;
}

}  // namespace

UnitFramesData UnitFramesData::Read(std::span<const uint8_t> bytes, std::string_view resName,
                                    std::string_view sourceName) {
  CommonLang::JsonReader::Fault fault;
  const nlohmann::json document = CommonLang::JsonReader::TryParse(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &fault);
  // Tested ahead of the parse result, so that too deep a nesting is reported as such and not as
  // "not JSON".
  if (fault.tooDeep) throw FrameTableFormatException(sourceName, fault.cause);
  if (document.is_discarded()) throw FrameTableFormatException(sourceName, "not JSON: " + fault.cause);
  if (!document.is_object()) throw FrameTableFormatException(sourceName, "the document is not an object");
  UnitFramesData data;
  data.resName.assign(resName);
  bool hasActs = false;
  for (const auto& [key, value] : document.items()) {
    if (key == "acts") {
      data.allActions = FrameSpriteReadTable(value, key, sourceName);
      hasActs = true;
    } else if (key == "keyFrames") {
      data.allKeyFrames = FrameSpriteReadTable(value, key, sourceName);
    } else {
      // Refusing unknown keys brings a misspelt "keyFrames" to light, which would otherwise just
      // leave the act without key frames.
      throw FrameTableFormatException(sourceName, "unknown key \"" + key + "\"");
    }
  }
  // "keyFrames" may be left out, "acts" may not, though an empty "acts" object is accepted.
  if (!hasActs) throw FrameTableFormatException(sourceName, "missing \"acts\"");
  return data;
}

int32_t UnitFramesData::GetPlayFrame(const std::string& act, int32_t position) const {
  const auto found = allActions.find(act);
  // An unknown act or a position outside the list gives 0, which callers cannot tell from a real
  // frame 0.
  if (found == allActions.end() || position < 0 || static_cast<size_t>(position) >= found->second.size()) return 0;
  return found->second[static_cast<size_t>(position)];
}

// Compares frame numbers, not positions: with the act list 4, 5, 6, 5 and key frame 5, positions 1
// and 3 both match.
bool UnitFramesData::IsPlayKeyFrame(const std::string& act, int32_t frame) const {
  const auto found = allKeyFrames.find(act);
  return found != allKeyFrames.end() && std::find(found->second.begin(), found->second.end(), frame) != found->second.end();
}

int32_t UnitFramesData::GetActFrameCount(const std::string& act) const {
  const auto found = allActions.find(act);
  // Lists longer than an s32 cannot come from the reader (frames are
  // counted from the bytes), so the narrowing is exact.
  return found == allActions.end() ? 0 : static_cast<int32_t>(found->second.size());
}

// With an actFrameCount of 3, the calls show positions 0, 1 and 2. The third moves the position to
// 3, which equals the count, so the act finishes in the same call that returns its last frame. If
// that is also a key frame, its callback runs first.
int32_t FramePlayAct::Play(const UnitFramesData& data) {
  const int32_t frame = data.GetPlayFrame(actName, playFrameIndex);
  tempPlayFrame = frame;
  // An act of no frames never reaches its end; its position stops short of
  // overflowing.
  if (playFrameIndex < std::numeric_limits<int32_t>::max()) ++playFrameIndex;
  if (data.IsPlayKeyFrame(actName, frame) && actKeyFrame) {
    const ActorAnimation::ActKeyFrame keyFrame = actKeyFrame;  // the call may replace it
    keyFrame();
  }
  if (playFrameIndex == actFrameCount) {
    if (actFinished) {
      // Copied for the same reason as the key frame callback: PlayAct may overwrite actFinished
      // while it runs.
      const std::function<void()> finished = actFinished;
      finished();
    }
    // Read after the callback, so a loop flag changed from inside it already counts for this end.
    if (isLoop)
      playFrameIndex = 0;
    else
      isFinished = true;
  }
  return frame;
}
