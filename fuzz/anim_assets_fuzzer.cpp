// One target over the three readers of a unit's animation assets; the
// first byte picks the reader (its value mod 3), the rest is the file:
//   0  a skeleton file: damage ends in SkeletonFileException; a file that
//      reads builds its data over an atlas of its skins' regions, and
//      every bone and animation is found again by its name;
//   1  an atlas text: damage ends in SkeletonFileException; an atlas
//      that reads holds regions that are named once, not blank, not
//      comments, and all found again;
//   2  frame tables: damage ends in the reader's own refusal, naming the
//      file first; what reads keeps the name and no negative frame.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "anim/frame_sprite_data.h"
#include "fuzz/fuzz_support.h"
#include "platform/engine/render/material.h"
#include "platform/skeleton/skeleton_data.h"
#include "platform/skeleton/skeleton_file.h"

namespace {

using namespace Platform::Skeleton;

std::shared_ptr<Platform::Engine::Material> AnimAssetsMaterial() {
  static const auto material = std::make_shared<Platform::Engine::Material>(nullptr, "fuzz");
  return material;
}

void AnimAssetsSkeleton(std::string_view text) {
  SkeletonFile file;
  try {
    file = ReadSkeletonFile(text);
  } catch (const SkeletonFileException& e) {
    tolvane_fuzz::CheckRefusal("skeleton file", e);
    return;
  } catch (const std::exception& e) {
    tolvane_fuzz::FailWith("skeleton file", &e);
  }
  std::set<std::string> regions;
  for (const SkinData& skin : file.skins) regions.insert(skin.attachments.begin(), skin.attachments.end());
  std::string atlasText = "fuzz_region\n";
  for (const std::string& name : regions) atlasText += name + "\n";
  std::shared_ptr<Atlas> atlas;
  try {
    atlas = std::make_shared<Atlas>(atlasText, std::vector<std::shared_ptr<Platform::Assets::Texture>>{},
                                    AnimAssetsMaterial());
  } catch (const SkeletonFileException&) {
    return;  // region names an atlas line cannot hold (blank, '#')
  }
  auto asset = SkeletonDataAsset::CreateRuntimeInstance(std::string(text), {atlas}, false, 0.01f);
  std::shared_ptr<const SkeletonData> data;
  try {
    data = asset->GetSkeletonData();
  } catch (const SkeletonFileException& e) {
    tolvane_fuzz::CheckRefusal("skeleton data", e);
    return;
  }
  const auto& bones = data->Bones();
  for (size_t i = 0; i < bones.size(); ++i) {
    const int32_t found = data->FindBone(bones[i].name);
    if (found < 0 || static_cast<size_t>(found) >= bones.size() || bones[static_cast<size_t>(found)].name != bones[i].name)
      tolvane_fuzz::Fail("skeleton data", "a bone not found by its name");
  }
  for (const AnimationData& animation : data->Animations()) {
    const AnimationData* found = data->FindAnimation(animation.name);
    if (found == nullptr || found->name != animation.name)
      tolvane_fuzz::Fail("skeleton data", "an animation not found by its name");
  }
}

void AnimAssetsAtlas(std::string_view text) {
  std::shared_ptr<Atlas> atlas;
  try {
    atlas = std::make_shared<Atlas>(text, std::vector<std::shared_ptr<Platform::Assets::Texture>>{},
                                    AnimAssetsMaterial());
  } catch (const SkeletonFileException& e) {
    tolvane_fuzz::CheckRefusal("atlas text", e);
    return;
  } catch (const std::exception& e) {
    tolvane_fuzz::FailWith("atlas text", &e);
  }
  if (atlas->Regions().empty()) tolvane_fuzz::Fail("atlas text", "an atlas without regions kept");
  std::set<std::string_view> seen;
  for (const std::string& region : atlas->Regions()) {
    if (region.empty() || region.front() == '#') tolvane_fuzz::Fail("atlas text", "a blank or comment region");
    if (!seen.insert(region).second) tolvane_fuzz::Fail("atlas text", "a region named twice");
    if (!atlas->HasRegion(region)) tolvane_fuzz::Fail("atlas text", "a region not found again");
  }
}

void AnimAssetsFrames(std::span<const uint8_t> bytes) {
  UnitFramesData frames;
  try {
    frames = UnitFramesData::Read(bytes, "unit", "unit_Frames");
  } catch (const FrameTableFormatException& e) {
    if (std::string_view(e.what()).find("frame tables 'unit_Frames': ") != 0)
      tolvane_fuzz::Fail("frame tables", "the file is not named first");
    return;
  } catch (const std::exception& e) {
    tolvane_fuzz::FailWith("frame tables", &e);
  }
  if (frames.resName != "unit") tolvane_fuzz::Fail("frame tables", "the file name is lost");
  for (const auto* table : {&frames.allActions, &frames.allKeyFrames})
    for (const auto& [act, list] : *table)
      for (const int32_t frame : list)
        if (frame < 0) tolvane_fuzz::Fail("frame tables", "a negative frame number kept");
  for (const auto& [act, list] : frames.allActions)
    if (static_cast<size_t>(frames.GetActFrameCount(act)) != list.size())
      tolvane_fuzz::Fail("frame tables", "an act's count that is off");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tolvane_fuzz::InstallCheckingLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::span<const uint8_t> rest(data + 1, size - 1);
  const std::string_view text(reinterpret_cast<const char*>(rest.data()), rest.size());
  switch (data[0] % 3) {
    case 0: AnimAssetsSkeleton(text); break;
    case 1: AnimAssetsAtlas(text); break;
    default: AnimAssetsFrames(rest); break;
  }
  return 0;
}
