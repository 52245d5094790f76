/*
 * Reads atlas text into region names and turns skeleton file text into scaled data that skeletons
 * share. The asset parses on the first request, checks each skin attachment against its atlases,
 * and then hands out the same cached data. ParseAsync does the same work from the SkeletonAsync
 * queue and reports success as a bool. Destroying the asset drops its own references and makes
 * later requests return null.
 */
#include "platform/skeleton/skeleton_data.h"

#include <unordered_set>

#include "platform/engine/engine_log.h"
#include "platform/skeleton/skeleton_async.h"

namespace Platform::Skeleton {

Atlas::Atlas(std::string_view atlasText, std::vector<std::shared_ptr<Assets::Texture>> textures,
             std::shared_ptr<Engine::Material> material)
    : mTextures(std::move(textures)), mMaterial(std::move(material)) {
  if (mMaterial == nullptr) throw SkeletonFileException("atlas: no material");
  std::unordered_set<std::string> seen;
  bool first = true;
  size_t start = 0;
  // Runs while start equals the size too, so a final empty line is visited and skipped. For "a\nb"
  // start goes 0, 2, 4, and 4 is past the size of 3, which ends the loop.
  while (start <= atlasText.size()) {
    size_t end = atlasText.find('\n', start);
    if (end == std::string_view::npos) end = atlasText.size();
    std::string_view line = atlasText.substr(start, end - start);
    start = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.empty() || line.front() == '#') continue;
    // A page line counts only as the first line that is neither blank nor a comment: "page hero"
    // there sets mPage to "hero", while further down the same text is a region name.
    if (first && line.substr(0, 5) == "page ") {
      mPage = std::string(line.substr(5));
      first = false;
      continue;
    }
    first = false;
    if (!seen.insert(std::string(line)).second)
      throw SkeletonFileException("atlas: region \"" + std::string(line) + "\" named twice");
    mRegions.emplace_back(line);
  }
  if (mRegions.empty()) throw SkeletonFileException("atlas: no region");
}

bool Atlas::HasRegion(std::string_view name) const {
  for (const std::string& region : mRegions)
    if (region == name) return true;
  return false;
}

// The region names stay, so HasRegion answers as before; only the textures and the material are
// released.
void Atlas::Clear() {
  mTextures.clear();
  mMaterial = nullptr;
  mCleared = true;
}

// Scales lengths only: bone positions and the keys of translate timelines. At scale 0.01 a bone at
// x = 100 moves to 1, while rotations and scale factors are left alone. Both must use the same
// factor, or animated offsets would not fit the setup pose.
SkeletonData::SkeletonData(SkeletonFile file, float scale) : mFile(std::move(file)) {
  for (BoneData& bone : mFile.bones) {
    bone.x *= scale;
    bone.y *= scale;
  }
  for (AnimationData& animation : mFile.animations)
    for (BoneTimeline& timeline : animation.timelines)
      if (timeline.kind == TimelineKind::Translate)
        for (TimelineKey& key : timeline.keys) {
          key.a *= scale;
          key.b *= scale;
        }
}

const SkinData* SkeletonData::FindSkin(std::string_view name) const noexcept {
  for (const SkinData& skin : mFile.skins)
    if (skin.name == name) return &skin;
  return nullptr;
}

const AnimationData* SkeletonData::FindAnimation(std::string_view name) const noexcept {
  for (const AnimationData& animation : mFile.animations)
    if (animation.name == name) return &animation;
  return nullptr;
}

// The index is also the bone's place in Skeleton::Bones(). With duplicate names the first one is
// returned.
int32_t SkeletonData::FindBone(std::string_view name) const noexcept {
  for (size_t i = 0; i < mFile.bones.size(); ++i)
    if (mFile.bones[i].name == name) return static_cast<int32_t>(i);
  return -1;
}

std::shared_ptr<SkeletonDataAsset> SkeletonDataAsset::CreateRuntimeInstance(
    std::string fileText, std::vector<std::shared_ptr<Atlas>> atlases, bool initialize, float scale) {
  std::shared_ptr<SkeletonDataAsset> asset(new SkeletonDataAsset());
  asset->mFileText = std::move(fileText);
  asset->mAtlases = std::move(atlases);
  asset->mScale = scale;
  // With initialize set, bad data throws from here; without it, the error appears at the first
  // GetSkeletonData call.
  if (initialize) asset->GetSkeletonData();
  return asset;
}

std::shared_ptr<Engine::Material> SkeletonDataAsset::GetMaterial() const {
  // Only the first atlas supplies the material; the others serve the region check.
  return mAtlases.empty() || mAtlases.front() == nullptr ? nullptr : mAtlases.front()->GetMaterial();
}

std::shared_ptr<const SkeletonData> SkeletonDataAsset::GetSkeletonData() {
  // Tested before the atlas check, since Destroy also empties the atlases and a destroyed asset
  // should give null, not an exception.
  if (mDestroyed) return nullptr;
  if (mData != nullptr) return mData;
  if (mAtlases.empty()) throw SkeletonFileException("no atlas for \"" + mName + "\"");
  SkeletonFile file = ReadSkeletonFile(mFileText);
  // A region may come from any of the atlases, and null entries are passed over. A single missing
  // region rejects the whole file.
  for (const SkinData& skin : file.skins)
    for (const std::string& region : skin.attachments) {
      bool found = false;
      for (const std::shared_ptr<Atlas>& atlas : mAtlases) found = found || (atlas != nullptr && atlas->HasRegion(region));
      if (!found)
        throw SkeletonFileException("skin \"" + skin.name + "\": no atlas region \"" + region + "\"");
    }
  // Assigned only after every check has passed, so a failed parse leaves mData null and the next
  // call parses again.
  mData = std::make_shared<const SkeletonData>(std::move(file), mScale);
  return mData;
}

void SkeletonDataAsset::ParseAsync(std::function<void(bool)> done) {
  // Captured by the answer to keep the asset alive until it runs; this requires that a shared_ptr
  // already owns the asset.
  std::shared_ptr<SkeletonDataAsset> self = shared_from_this();
  SkeletonAsync::Post([self, done = std::move(done)] {
    // Stays false when parsing throws or the asset was destroyed in the meantime; only the
    // exception is logged.
    bool ok = false;
    try {
      ok = self->GetSkeletonData() != nullptr;
    } catch (const std::exception& e) {
      Engine::EngineLog::Error(std::string("skeleton data \"") + self->mName + "\": " + e.what());
    }
    if (done) done(ok);
  });
}

void SkeletonDataAsset::Destroy() noexcept {
  // Releases the asset's reference alone: skeletons that share the data keep it alive.
  mData = nullptr;
  mAtlases.clear();
  mFileText.clear();
  mDestroyed = true;
}

}  // namespace Platform::Skeleton
