/*
 * Checks a pool that hands out memory blocks for counted objects. NewPooled places an object and
 * its reference count in one block; when the last strong or weak reference goes, the block returns
 * to the pool and LiveBlocks falls. The owner holds the pool through a raw handle that it must
 * give back with Release, yet the pool lives on until its last block is returned. The tests follow
 * blocks by address to see reuse, spacing and overlap.
 */
#include "zone/instance/zone_object_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <thread>
#include <vector>

#include "base/lang/object.h"
#include "zone/tests/support/stub_unit.h"

namespace CommonAI::Zone::Instance {
namespace {

using CommonLang::Ref;

// The value shows whether an object's content survives; the payload gives its block a size well
// apart from that of Large below.
struct Blob : CommonLang::Object {
  explicit Blob(int32_t v) : value(v) {}
  int32_t value;
  char payload[200] = {};
};

// The pool is held through its owner's handle, as a zone holds it.
struct PoolOwner {
  ZoneObjectPool* pool = ZoneObjectPool::Create();
  ~PoolOwner() {
    if (pool != nullptr) pool->Release();
  }
  void Release() {
    // The handle is given back once and then cleared, so the destructor does not release it again.
    // After this, a test must not reach the pool through the owner.
    pool->Release();
    pool = nullptr;
  }
};

// Integers allow distances between separate objects, which pointer subtraction does not define.
uintptr_t Address(const void* p) { return reinterpret_cast<uintptr_t>(p); }

TEST(ZoneObjectPoolTest, BlocksOfOneSizeLieTogetherAndTheLastFreedIsReusedFirst) {
  PoolOwner owner;
  std::vector<Ref<Blob>> blobs;
  for (int32_t i = 0; i < 4; ++i) blobs.push_back(NewPooled<Blob>(owner.pool, i));
  const uintptr_t step = Address(blobs[1].get()) - Address(blobs[0].get());
  EXPECT_GE(step, sizeof(Blob));
  EXPECT_EQ(step % ZoneObjectPool::kBlockAlign, 0u);
  for (size_t i = 1; i < blobs.size(); ++i) EXPECT_EQ(Address(blobs[i].get()) - Address(blobs[i - 1].get()), step);
  EXPECT_EQ(owner.pool->LiveBlocks(), 4);

  const Blob* second = blobs[1].get();
  const Blob* third = blobs[2].get();
  // The order of these two lines matters: the second block is freed before the third, so the third
  // is on top for reuse.
  blobs[1] = nullptr;
  blobs[2] = nullptr;
  EXPECT_EQ(owner.pool->LiveBlocks(), 2);
  EXPECT_EQ(NewPooled<Blob>(owner.pool, 7).get(), third);  // freed last, back first
  auto again = NewPooled<Blob>(owner.pool, 8);
  auto back = NewPooled<Blob>(owner.pool, 9);
  EXPECT_EQ(again.get(), third);  // the temporary above gave it back
  EXPECT_EQ(back.get(), second);
  // The block held value 1 before; 9 shows that a new object was constructed in it.
  EXPECT_EQ(back->value, 9);
}

TEST(ZoneObjectPoolTest, ABlockIsFreedOnlyWhenItsLastCountGoesWeakOnesIncluded) {
  PoolOwner owner;
  auto blob = NewPooled<Blob>(owner.pool, 1);
  CommonLang::WeakRef<Blob> weak = blob;
  blob = nullptr;
  EXPECT_TRUE(weak.expired());
  EXPECT_EQ(owner.pool->LiveBlocks(), 1);  // the count lives in the block
  weak.reset();
  EXPECT_EQ(owner.pool->LiveBlocks(), 0);
}

TEST(ZoneObjectPoolTest, ObjectsOutliveTheirOwnerAndMayEndOnAnotherThread) {
  // Without a sanitizer this shows no fault by itself; the sanitizer build
  // reports a read of freed memory or a leaked pool.
  PoolOwner owner;
  std::vector<Ref<Blob>> blobs;
  for (int32_t i = 0; i < 100; ++i) blobs.push_back(NewPooled<Blob>(owner.pool, i));
  owner.Release();
  for (int32_t i = 0; i < 100; ++i) EXPECT_EQ(blobs[static_cast<size_t>(i)]->value, i);
  // The move leaves this thread without references, so the last count of each blob drops on the
  // other thread, and the pool ends there with the hundredth block.
  std::thread other([moved = std::move(blobs)]() mutable {
    for (Ref<Blob>& b : moved) b = nullptr;
  });
  other.join();
}

TEST(ZoneObjectPoolTest, ChunksGrowToAlignedTwoMegabyteOnesAndSizesKeepApart) {
  PoolOwner owner;
  struct Large : CommonLang::Object {
    char payload[2000] = {};
  };
  std::vector<Ref<Blob>> small;
  std::vector<Ref<Large>> large;
  // Taking both sizes in turn makes them grow side by side, so a mix-up between their blocks would
  // show in the address set.
  for (int32_t i = 0; i < 3000; ++i) {
    small.push_back(NewPooled<Blob>(owner.pool, i));
    large.push_back(NewPooled<Large>(owner.pool));
  }
  std::set<uintptr_t> seen;
  // Dividing by the alignment gives a slot number. A failed insert means two live objects start in
  // the same slot; the set is shared by both sizes.
  for (const Ref<Blob>& b : small) EXPECT_TRUE(seen.insert(Address(b.get()) / ZoneObjectPool::kBlockAlign).second);
  for (const Ref<Large>& b : large) EXPECT_TRUE(seen.insert(Address(b.get()) / ZoneObjectPool::kBlockAlign).second);
  EXPECT_EQ(owner.pool->LiveBlocks(), 6000);
  // 6 MB of blocks: chunks of 16 KB doubling to 1 MB, then 2 MB ones.
  EXPECT_GE(owner.pool->ChunkBytes(), size_t{6} << 20);
  // The payloads alone take 3000 x 2200 = 6,600,000 bytes, already above the lower bound of
  // 6,291,456. This bound limits what growth and block overhead may add.
  EXPECT_LE(owner.pool->ChunkBytes(), size_t{12} << 20);
  for (int32_t i = 0; i < 3000; ++i) EXPECT_EQ(small[static_cast<size_t>(i)]->value, i);
}

TEST(ZoneObjectPoolTest, AZoneMakesItsUnitsInItsPoolAndTheyOutliveIt) {
  auto zone = MakeTestZone();
  ZoneObjectPool* pool = zone->ObjectPool();
  ASSERT_NE(pool, nullptr);
  Ref<TestUnit> unit = TestUnit::Make(*zone, 1);
  Ref<TestUnit> next = TestUnit::Make(*zone, 2);
  EXPECT_EQ(pool->LiveBlocks(), 2);
  // The zone gives up its pool here while two units still lie in it. From now on the raw pool
  // pointer is not read.
  zone->Dispose();
  zone = nullptr;
  EXPECT_EQ(unit->ID(), 1u);
  EXPECT_EQ(unit->Name(), "stub");
  next = nullptr;
  unit = nullptr;  // the pool goes with its last block
}

}  // namespace
}  // namespace CommonAI::Zone::Instance
