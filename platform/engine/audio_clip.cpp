/*
 * Turns descriptor text into a clip, checking each JSON level before reading it and giving null at
 * the first mismatch. FromAsset narrows an asset to its text and hands that on to FromDescriptor.
 */
#include "platform/engine/audio_clip.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "base/files/json_reader.h"
#include "platform/assets/asset.h"

namespace Platform::Engine {

AudioClip::AudioClip(std::string name, float length) : mName(std::move(name)), mLength(length) {}

std::shared_ptr<AudioClip> AudioClip::FromDescriptor(std::string name, std::string_view json) {
  // Bounded like every JSON text the client reads; a discarded text is no
  // object.
  const nlohmann::json doc = CommonLang::JsonReader::TryParse(json);
  if (!doc.is_object()) return nullptr;
  const auto clip = doc.find("audioClip");
  if (clip == doc.end() || !clip->is_object()) return nullptr;
  const auto length = clip->find("length");
  if (length == clip->end() || !length->is_number()) return nullptr;
  const double seconds = length->get<double>();
  // Checked as a double, before the narrowing to float; a length of 0 passes, one above 1e9 does
  // not.
  if (!std::isfinite(seconds) || seconds < 0 || seconds > 1e9) return nullptr;
  const auto named = clip->find("name");
  // A "name" that is not a string is ignored and the caller's name stays.
  if (named != clip->end() && named->is_string()) name = named->get<std::string>();
  return std::make_shared<AudioClip>(std::move(name), static_cast<float>(seconds));
}

std::shared_ptr<AudioClip> AudioClip::FromAsset(const Assets::Asset* asset) {
  // The kind check is what makes the static_cast below valid.
  if (!Assets::IsAlive(asset) || asset->Kind() != Assets::AssetKind::Text) return nullptr;
  const auto& text = static_cast<const Assets::TextAsset&>(*asset);
  return FromDescriptor(text.GetName(), text.Text());
}

}  // namespace Platform::Engine
