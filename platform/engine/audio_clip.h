#pragma once

// AudioClip: a sound the engine can play, known here only by its
// name and its length in seconds; nothing is decoded or heard.
//
// Clips come from clip descriptors: text assets holding a JSON object
// {"audioClip": {"length": <seconds>}} (an optional "name" replaces the
// asset's name). Any other asset is not a clip.
//
// Threading: immutable once made; any thread.

#include <memory>
#include <string>
#include <string_view>

namespace Platform::Assets {
class Asset;
}

namespace Platform::Engine {

class AudioClip {
 public:
  // REQUIRES: `length` is finite and not negative.
  AudioClip(std::string name, float length);

  const std::string& GetName() const noexcept { return mName; }
  float GetLength() const noexcept { return mLength; }

  // Returns the clip the descriptor text `json` describes, named `name`
  // unless the descriptor names it; null when the text is not a clip
  // descriptor (bad JSON or JSON nested deeper than
  // CommonLang::JsonReader::kMaxDepth, no "audioClip" object, a length that
  // is missing, not a number, negative or not finite).
  static std::shared_ptr<AudioClip> FromDescriptor(std::string name, std::string_view json);
  // The same for a loaded asset: a text asset holding a descriptor; null
  // for anything else, null or unloaded included.
  static std::shared_ptr<AudioClip> FromAsset(const Assets::Asset* asset);

 private:
  std::string mName;
  float mLength;
};

}  // namespace Platform::Engine
