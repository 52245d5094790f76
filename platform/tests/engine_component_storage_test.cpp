// Where the engine puts its components: one runtime's components of one
// type lie one block apart in the order they were made, each block on a
// cache line; a freed block is the next one handed out; a component kept
// past its runtime keeps its memory.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/component_storage.h"
#include "platform/engine/runtime.h"

namespace Platform::Engine {
namespace {

class StoredBehaviour : public Behaviour {
 public:
  int32_t value = 0;
  char payload[300] = {};
};

class OtherStoredBehaviour : public Behaviour {
 public:
  int64_t other = 0;
};

uintptr_t AddressOf(const void* p) { return reinterpret_cast<uintptr_t>(p); }

enum class MadeBy { Type, Name };

struct StorageCase {
  const char* name;
  MadeBy madeBy;
};

class ComponentStorageTest : public ::testing::TestWithParam<StorageCase> {
 protected:
  ComponentStorageTest() : mRuntime(std::make_unique<Runtime>()) {
    mRuntime->Registry().Register<StoredBehaviour, Behaviour>("Stored", "Tests.Engine.Stored");
    mRuntime->Registry().Register<OtherStoredBehaviour, Behaviour>("OtherStored", "Tests.Engine.OtherStored");
  }

  StoredBehaviour* Add(const std::string& objectName) {
    SceneObject& object = *mRuntime->CreateObject(objectName);
    if (GetParam().madeBy == MadeBy::Type) return object.AddComponent<StoredBehaviour>().Get();
    return dynamic_cast<StoredBehaviour*>(object.AddComponent("Stored").Get());
  }

  std::unique_ptr<Runtime> mRuntime;
};

TEST_P(ComponentStorageTest, OneTypeLiesInCreationOrderOnCacheLinesAndAFreedBlockComesBackFirst) {
  std::vector<StoredBehaviour*> made;
  for (int32_t i = 0; i < 6; ++i) {
    made.push_back(Add("Stored" + std::to_string(i)));
    ASSERT_NE(made.back(), nullptr);
    made.back()->value = i;
    // Another type between them takes blocks of its own size elsewhere.
    mRuntime->CreateObject("Other" + std::to_string(i))->AddComponent<OtherStoredBehaviour>();
  }
  const uintptr_t step = AddressOf(made[1]) - AddressOf(made[0]);
  EXPECT_GE(step, sizeof(StoredBehaviour));
  EXPECT_EQ(step % ComponentStorage::kBlockAlign, 0u);
  for (size_t i = 1; i < made.size(); ++i) EXPECT_EQ(AddressOf(made[i]) - AddressOf(made[i - 1]), step) << i;
  // Every one starts at the same place in its line.
  for (const StoredBehaviour* c : made)
    EXPECT_EQ(AddressOf(c) % ComponentStorage::kBlockAlign, AddressOf(made[0]) % ComponentStorage::kBlockAlign);

  StoredBehaviour* freed = made[2];
  mRuntime->Destroy(&freed->GetSceneObject());
  mRuntime->Step(1.0f / 32);  // its memory goes at the end of the frame
  StoredBehaviour* again = Add("Again");
  EXPECT_EQ(again, freed);
  EXPECT_EQ(again->value, 0);  // made anew
  for (size_t i = 0; i < made.size(); ++i) {
    if (i == 2) continue;
    EXPECT_EQ(made[i]->value, static_cast<int32_t>(i));
  }
}

TEST_P(ComponentStorageTest, AComponentKeptPastItsRuntimeKeepsItsMemory) {
  // Without a sanitizer this shows no fault by itself; the sanitizer build
  // reports a read of freed memory or a leaked storage.
  std::vector<std::shared_ptr<StoredBehaviour>> kept;
  std::set<uintptr_t> blocks;
  for (int32_t i = 0; i < 40; ++i) {
    StoredBehaviour* c = Add("Kept" + std::to_string(i));
    c->value = i;
    kept.push_back(std::static_pointer_cast<StoredBehaviour>(c->shared_from_this()));
    EXPECT_TRUE(blocks.insert(AddressOf(c) / ComponentStorage::kBlockAlign).second);
  }
  mRuntime.reset();
  for (size_t i = 0; i < kept.size(); ++i)
    EXPECT_EQ(kept[i]->value, static_cast<int32_t>(i));
  std::thread other([moved = std::move(kept)]() mutable { moved.clear(); });
  other.join();
}

INSTANTIATE_TEST_SUITE_P(Ways, ComponentStorageTest,
                         ::testing::Values(StorageCase{"ByType", MadeBy::Type}, StorageCase{"ByName", MadeBy::Name}),
                         [](const ::testing::TestParamInfo<StorageCase>& info) { return info.param.name; });

}  // namespace
}  // namespace Platform::Engine
