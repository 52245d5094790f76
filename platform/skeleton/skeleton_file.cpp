/*
 * Turns the JSON text of a skeleton into a checked SkeletonFile, or throws one
 * SkeletonFileException that says where the fault lies. ReadSkeletonFile bounds the text and its
 * nesting, parses it, then reads the name, bones, skins and animations into a result that is
 * returned only when all of it passed. Bones must be read before animations, because a timeline
 * stores its bone as an index into the finished list. The helpers pass along a path such as
 * "bones[3].name", which starts the message. No state outlives a call.
 */
#include "platform/skeleton/skeleton_file.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_set>

namespace Platform::Skeleton {
namespace {

using Json = nlohmann::json;

// The deepest nesting the layout has is five; anything far deeper is
// refused before the parser sees it.
constexpr int kSkelFileMaxDepth = 16;

// Does not return, so callers may use a value right after its check, and SkelFileKind may end
// without a return.
[[noreturn]] void SkelFileFail(const std::string& where, const std::string& fault) {
  throw SkeletonFileException(where + ": " + fault);
}

// Counts open brackets without building anything. Brackets inside strings are text, so the scan
// follows quotes and escapes: in "a\"[" the escaped quote does not close the string and the
// bracket stays uncounted. Unbalanced brackets are left to the parser, which stops at the first
// stray closer.
void SkelFileCheckDepth(std::string_view text) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') {
      // Sixteen open brackets pass; the seventeenth throws.
      if (++depth > kSkelFileMaxDepth) SkelFileFail("file", "nested too deeply");
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
}

// The reference points into the parsed document and lives only as long as the root in
// ReadSkeletonFile. A key holding null counts as found; the caller's type check then refuses it.
const Json& SkelFileMember(const Json& object, const char* key, const std::string& where) {
  const auto it = object.find(key);
  if (it == object.end()) SkelFileFail(where, std::string("missing \"") + key + "\"");
  return *it;
}

// The limit is inclusive. Callers apply it before their loop, so an oversized list is refused
// before its entries are converted.
const Json& SkelFileArray(const Json& value, const std::string& where, size_t limit) {
  if (!value.is_array()) SkelFileFail(where, "not an array");
  if (value.size() > limit) SkelFileFail(where, "more than " + std::to_string(limit) + " entries");
  return value;
}

const Json& SkelFileObject(const Json& value, const std::string& where) {
  if (!value.is_object()) SkelFileFail(where, "not an object");
  return value;
}

std::string SkelFileName(const Json& value, const std::string& where) {
  if (!value.is_string()) SkelFileFail(where, "not a text");
  std::string name = value.get<std::string>();
  if (name.empty()) SkelFileFail(where, "empty name");
  return name;
}

// The bound keeps the narrowing to float in range, but not exact: 16777217 comes back as 16777216.
// True and false are not numbers to the JSON library and are refused.
float SkelFileNumber(const Json& value, const std::string& where) {
  if (!value.is_number()) SkelFileFail(where, "not a number");
  const double number = value.get<double>();
  if (!std::isfinite(number) || std::fabs(number) > 1e9) SkelFileFail(where, "number out of range");
  return static_cast<float>(number);
}

// The fallback covers only an absent key. A key holding null or a text still throws.
float SkelFileOptional(const Json& object, const char* key, float fallback, const std::string& where) {
  const auto it = object.find(key);
  return it == object.end() ? fallback : SkelFileNumber(*it, where + "." + key);
}

// Compares whole names, case included, so "Head" and "head" may stand together. The caller keeps
// one set per list.
void SkelFileUnique(std::unordered_set<std::string>& seen, const std::string& name, const std::string& where) {
  if (!seen.insert(name).second) SkelFileFail(where, "duplicate name \"" + name + "\"");
}

// A linear search, kept short by kMaxBones; the same bound makes the cast to int32_t exact.
int32_t SkelFileBoneIndex(const std::vector<BoneData>& bones, const std::string& name) {
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].name == name) return static_cast<int32_t>(i);
  return -1;
}

// Keeps the file's order, so a bone's index in the result is its index in the file. A parent's
// index is lower than its child's, which rules out cycles and lets one forward pass meet parents
// first.
std::vector<BoneData> SkelFileBones(const Json& root) {
  const Json& list = SkelFileArray(SkelFileMember(root, "bones", "file"), "bones", kMaxBones);
  if (list.empty()) SkelFileFail("bones", "no bone");
  std::vector<BoneData> bones;
  std::unordered_set<std::string> seen;
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string where = "bones[" + std::to_string(i) + "]";
    const Json& entry = SkelFileObject(list[i], where);
    BoneData bone;
    bone.name = SkelFileName(SkelFileMember(entry, "name", where), where + ".name");
    SkelFileUnique(seen, bone.name, where);
    if (const auto parent = entry.find("parent"); parent != entry.end()) {
      if (i == 0) SkelFileFail(where, "the root bone has a parent");
      // The vector holds only the bones before this one, so a bone that names itself or a later
      // one gets -1 and is refused. With "root" at index 0, a "head" naming it gets parent 0.
      bone.parent = SkelFileBoneIndex(bones, SkelFileName(*parent, where + ".parent"));
      if (bone.parent < 0) SkelFileFail(where, "parent is not an earlier bone");
    } else if (i != 0) {
      SkelFileFail(where, "missing \"parent\"");
    }
    bone.x = SkelFileOptional(entry, "x", 0, where);
    bone.y = SkelFileOptional(entry, "y", 0, where);
    bone.rotation = SkelFileOptional(entry, "rotation", 0, where);
    bone.scaleX = SkelFileOptional(entry, "scaleX", 1, where);
    bone.scaleY = SkelFileOptional(entry, "scaleY", 1, where);
    bones.push_back(std::move(bone));
  }
  return bones;
}

// A missing list is no error and gives no skins, while a present one must be well formed.
// Attachments are only checked to be non-empty texts; this step knows nothing of the atlases.
std::vector<SkinData> SkelFileSkins(const Json& root) {
  std::vector<SkinData> skins;
  const auto it = root.find("skins");
  if (it == root.end()) return skins;
  const Json& list = SkelFileArray(*it, "skins", kMaxSkins);
  std::unordered_set<std::string> seen;
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string where = "skins[" + std::to_string(i) + "]";
    const Json& entry = SkelFileObject(list[i], where);
    SkinData skin;
    skin.name = SkelFileName(SkelFileMember(entry, "name", where), where + ".name");
    SkelFileUnique(seen, skin.name, where);
    if (const auto attachments = entry.find("attachments"); attachments != entry.end()) {
      const Json& names = SkelFileArray(*attachments, where + ".attachments", kMaxAttachments);
      for (size_t k = 0; k < names.size(); ++k)
        skin.attachments.push_back(SkelFileName(names[k], where + ".attachments[" + std::to_string(k) + "]"));
    }
    skins.push_back(std::move(skin));
  }
  return skins;
}

TimelineKind SkelFileKind(const Json& value, const std::string& where) {
  const std::string kind = SkelFileName(value, where);
  if (kind == "rotate") return TimelineKind::Rotate;
  if (kind == "translate") return TimelineKind::Translate;
  if (kind == "scale") return TimelineKind::Scale;
  SkelFileFail(where, "unknown timeline type \"" + kind + "\"");
}

// Stores the bone as an index into the given list, so that list must keep its order afterwards.
// The duration must already be read, as the keys are checked against it.
BoneTimeline SkelFileTimeline(const Json& entry, const std::vector<BoneData>& bones, float duration,
                              const std::string& where) {
  SkelFileObject(entry, where);
  BoneTimeline timeline;
  const std::string bone = SkelFileName(SkelFileMember(entry, "bone", where), where + ".bone");
  timeline.bone = SkelFileBoneIndex(bones, bone);
  if (timeline.bone < 0) SkelFileFail(where, "no bone \"" + bone + "\"");
  timeline.kind = SkelFileKind(SkelFileMember(entry, "type", where), where + ".type");
  const size_t width = timeline.kind == TimelineKind::Rotate ? 2 : 3;
  const Json& keys = SkelFileArray(SkelFileMember(entry, "keys", where), where + ".keys", kMaxKeys);
  if (keys.empty()) SkelFileFail(where + ".keys", "no key");
  for (size_t k = 0; k < keys.size(); ++k) {
    const std::string at = where + ".keys[" + std::to_string(k) + "]";
    const Json& key = SkelFileArray(keys[k], at, width);
    // The array check above has already refused longer keys, so this catches the shorter ones,
    // such as [0.5] for a rotation.
    if (key.size() != width) SkelFileFail(at, "wants " + std::to_string(width) + " numbers");
    TimelineKey parsed;
    parsed.time = SkelFileNumber(key[0], at);
    parsed.a = SkelFileNumber(key[1], at);
    parsed.b = width == 3 ? SkelFileNumber(key[2], at) : 0;
    // Both ends are allowed: with duration 1, keys at 0 and 1 pass. Key and duration are narrowed
    // to float in the same way, so a key written with the duration's own digits does not land past
    // it.
    if (parsed.time < 0 || parsed.time > duration) SkelFileFail(at, "time outside the animation");
    // Equal times pass, so two keys may share an instant; only a step back is refused.
    if (!timeline.keys.empty() && parsed.time < timeline.keys.back().time) SkelFileFail(at, "time goes back");
    timeline.keys.push_back(parsed);
  }
  return timeline;
}

std::vector<AnimationData> SkelFileAnimations(const Json& root, const std::vector<BoneData>& bones) {
  std::vector<AnimationData> animations;
  const auto it = root.find("animations");
  if (it == root.end()) return animations;
  const Json& list = SkelFileArray(*it, "animations", kMaxAnimations);
  std::unordered_set<std::string> seen;
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string where = "animations[" + std::to_string(i) + "]";
    const Json& entry = SkelFileObject(list[i], where);
    AnimationData animation;
    animation.name = SkelFileName(SkelFileMember(entry, "name", where), where + ".name");
    SkelFileUnique(seen, animation.name, where);
    // Read before the timelines and events, whose times are checked against it. Zero is allowed
    // and then admits only time 0.
    animation.duration = SkelFileNumber(SkelFileMember(entry, "duration", where), where + ".duration");
    if (animation.duration < 0) SkelFileFail(where + ".duration", "negative");
    if (const auto timelines = entry.find("timelines"); timelines != entry.end()) {
      const Json& items = SkelFileArray(*timelines, where + ".timelines", kMaxTimelines);
      for (size_t t = 0; t < items.size(); ++t)
        animation.timelines.push_back(
            SkelFileTimeline(items[t], bones, animation.duration, where + ".timelines[" + std::to_string(t) + "]"));
    }
    if (const auto events = entry.find("events"); events != entry.end()) {
      const Json& items = SkelFileArray(*events, where + ".events", kMaxEvents);
      for (size_t e = 0; e < items.size(); ++e) {
        const std::string at = where + ".events[" + std::to_string(e) + "]";
        const Json& event = SkelFileObject(items[e], at);
        EventKey key;
        key.time = SkelFileNumber(SkelFileMember(event, "time", at), at + ".time");
        key.name = SkelFileName(SkelFileMember(event, "name", at), at + ".name");
        if (key.time < 0 || key.time > animation.duration) SkelFileFail(at, "time outside the animation");
        // Events follow the same rule as keys: sharing a time is fine, and the file's order is
        // kept.
        if (!animation.events.empty() && key.time < animation.events.back().time) SkelFileFail(at, "time goes back");
        animation.events.push_back(std::move(key));
      }
    }
    animations.push_back(std::move(animation));
  }
  return animations;
}

}  // namespace

SkeletonFile ReadSkeletonFile(std::string_view text) {
  // The size test comes first because it costs nothing. It also bounds the depth scan, and the
  // parser sees only text that passed both.
  if (text.size() > kMaxSkeletonFileBytes) SkelFileFail("file", "larger than " + std::to_string(kMaxSkeletonFileBytes) + " bytes");
  SkelFileCheckDepth(text);
  Json root;
  try {
    // The library reports bad syntax, and numbers too large for a double, with its own exceptions;
    // turning them into SkeletonFileException leaves callers one type to catch. Empty text fails
    // here too, as it is not JSON.
    root = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    SkelFileFail("file", std::string("not JSON (") + e.what() + ")");
  }
  SkelFileObject(root, "file");
  SkeletonFile file;
  const Json& head = SkelFileObject(SkelFileMember(root, "skeleton", "file"), "skeleton");
  file.name = SkelFileName(SkelFileMember(head, "name", "skeleton"), "skeleton.name");
  file.bones = SkelFileBones(root);
  file.skins = SkelFileSkins(root);
  file.animations = SkelFileAnimations(root, file.bones);
  return file;
}

}  // namespace Platform::Skeleton
