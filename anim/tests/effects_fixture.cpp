/*
 * Builds a small world for the effect tests: each effect template is wrapped into a bundle file in
 * a temporary folder, and the resource manager reads from there. The static state of the resource
 * and effect classes is cleared before a test and again after it, since it would otherwise carry
 * over. Set-up then goes in order: component types, the shared-asset component, the pool, the root
 * object, and one frame. The other methods step the clock, play effects under that root, and read
 * the tables of the pool and the shared component.
 */
#include "anim/tests/effects_fixture.h"

#include <fstream>
#include <sstream>

#include "anim/effects/anim_effect_components.h"
#include "platform/assets/bundle_container.h"
#include "platform/engine/render/line_renderer.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/transform.h"
#include "resources/resource_manager.h"
#include "tolvane_paths.h"

namespace EffectsTesting {

namespace fs = std::filesystem;

void EffectWorld::SetUp() {
  const fs::path target = mFolder.Path() / kFxPath;
  fs::create_directories(target);
  for (const auto& entry : fs::directory_iterator(fs::path(TOLVANE_TESTDATA) / "anim/effects")) {
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const auto bytes =
        Platform::Assets::BundleBuilder().AddTemplate(entry.path().stem().string(), text.str()).Build();
    std::ofstream out(target / (entry.path().stem().string() + ".asset"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  ResourceManager::TEST_Reset();
  ResourceManager::SetLocalFolder(mFolder.Path());
  GameUsedResComp::ResetForTests();
  ClientEffectResPool::ClearReadyPool();
  ClientEffectResPool::SetShared(nullptr);
  auto& registry = mRuntime.Registry();
  GameUsedResComp::RegisterType(registry);
  Platform::Engine::RegisterEffectRenderComponents(registry);
  RegisterAnimEffectComponents(registry);
  const auto resMain = mRuntime.CreateObject("ResMain");
  mShared = resMain->AddComponent<GameUsedResComp>().Get();
  mShared->SetResourceType(Resource::ResourceType::Editor);
  mPool = ClientEffectResPool::CreateEffectResPool(*mRuntime.CreateObject("EffectPool")).Get();
  mPool->SetResPath("Prefabs/Effect/");
  ClientEffectResPool::SetShared(mPool);
  mRoot = Platform::Engine::HandleOf(&mRuntime.CreateObject("Root")->GetTransform());
  mRuntime.Step(kStep);  // the pool starts its routine
}

// The runtime is a member and outlives this method, so the static pointer to the pool is cleared
// while the pool still exists.
void EffectWorld::TearDown() {
  ClientEffectResPool::ClearReadyPool();
  ClientEffectResPool::SetShared(nullptr);
  ResourceManager::TEST_Reset();
  GameUsedResComp::ResetForTests();
}

void EffectWorld::Run(float seconds) {
  // Adding a half rounds to the nearest frame: 0.125 s is 4 frames, and 2.1 s is 67.2, so 67
  // frames or about 2.094 s.
  const int frames = static_cast<int>(seconds / kStep + 0.5f);
  for (int i = 0; i < frames; ++i) mRuntime.Step(kStep);
}

EffectCompHandle EffectWorld::Play(const std::string& name, AnimationTypeEnum type, bool loop) {
  return mPool->PlayerEffectByLocalPath(name, kFxPath, static_cast<int32_t>(type), mRoot, loop);
}

int32_t EffectWorld::TextureUses(const std::string& name) const {
  const auto* res = mShared->AllUsedTextureRes().Find(name);
  return res != nullptr ? (*res)->refCount : 0;
}

int32_t EffectWorld::MaterialUses(const std::string& name) const {
  const auto* res = mShared->AllUsedMaterialRes().Find(name);
  return res != nullptr ? (*res)->refCount : 0;
}

int32_t EffectWorld::Uses(const std::string& fileName) const {
  // The loaded table is asked first, then the cache list. A cached resource without users gives 0,
  // so -1 is left for one the pool does not hold at all.
  if (const auto it = mPool->AllLoadedRes().find(fileName); it != mPool->AllLoadedRes().end())
    return it->second->RefCount();
  for (const auto& [name, res] : mPool->AllCachedRes())
    if (name == fileName) return res->RefCount();
  return -1;
}

bool EffectWorld::Loaded(const std::string& fileName) const { return mPool->AllLoadedRes().contains(fileName); }

bool EffectWorld::Cached(const std::string& fileName) const {
  for (const auto& entry : mPool->AllCachedRes())
    if (entry.first == fileName) return true;
  return false;
}

}  // namespace EffectsTesting
