// Reads arbitrary bytes as a skeleton file. Damage must end in one
// SkeletonFileException; a file that reads must build data over an atlas
// of its own skins' regions and pose every animation without a crash.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/engine/render/material.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton.h"
#include "platform/skeleton/skeleton_data.h"
#include "platform/skeleton/skeleton_file.h"

namespace {

using namespace Platform::Skeleton;

void PoseEveryFuzzAnimation(std::string_view text, const SkeletonFile& file) {
  std::string regions = "fuzz_region\n";
  for (const SkinData& skin : file.skins)
    for (const std::string& name : skin.attachments) regions += name + "\n";
  auto material = std::make_shared<Platform::Engine::Material>(nullptr, "fuzz");
  std::shared_ptr<Atlas> atlas;
  try {
    atlas = std::make_shared<Atlas>(regions, std::vector<std::shared_ptr<Platform::Assets::Texture>>{}, material);
  } catch (const SkeletonFileException&) {
    return;  // region names an atlas line cannot hold (blank, '#', twice)
  }
  auto asset = SkeletonDataAsset::CreateRuntimeInstance(std::string(text), {atlas}, false, 0.01f);
  std::shared_ptr<const SkeletonData> data;
  try {
    data = asset->GetSkeletonData();
  } catch (const SkeletonFileException& e) {
    tolvane_fuzz::CheckRefusal("skeleton file", e);
    return;
  }
  Skeleton skeleton(data);
  AnimationState state(data);
  for (const AnimationData& animation : data->Animations()) {
    state.SetAnimation(0, animation.name, true);
    state.AddAnimation(0, animation.name, false, 0);
    for (int i = 0; i < 4; ++i) {
      state.Update(0.3f);
      state.Apply(skeleton);
      skeleton.UpdateWorldTransform();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tolvane_fuzz::InstallCheckingLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  SkeletonFile file;
  try {
    file = ReadSkeletonFile(text);
  } catch (const SkeletonFileException& e) {
    tolvane_fuzz::CheckRefusal("skeleton file", e);
    return 0;
  } catch (const std::exception& e) {
    tolvane_fuzz::FailWith("skeleton file", &e);
  }
  PoseEveryFuzzAnimation(text, file);
  return 0;
}
