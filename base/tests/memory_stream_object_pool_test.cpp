#include "base/pools/memory_stream_object_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/pools/object_pool_status.h"

namespace CommonLang {
namespace {

using Pool = MemoryStreamObjectPool;

std::vector<uint8_t> ReadAll(Stream& s) {
  std::vector<uint8_t> out;
  for (int b = s.ReadByte(); b >= 0; b = s.ReadByte()) out.push_back(static_cast<uint8_t>(b));
  return out;
}

TEST(MemoryStreamObjectPoolTest, WrittenStreamComesBackEmptyWithCapacityKept) {
  Pool::AutoRelease* object = nullptr;
  int32_t capacity = 0;
  {
    auto s = Pool::AllocAutoRelease();
    const uint8_t bytes[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    s->Write(bytes);
    capacity = s->Capacity();
    object = s.get();
  }
  auto s = Pool::AllocAutoRelease();
  ASSERT_EQ(s.get(), object);
  EXPECT_EQ(s->Length(), 0);
  EXPECT_EQ(s->Position(), 0);
  EXPECT_EQ(s->Capacity(), capacity);
}

TEST(MemoryStreamObjectPoolTest, CloseReturnsStreamStillUsable) {
  auto s = Pool::AllocAutoRelease();
  Pool::AutoRelease* object = s.get();
  s->WriteByte(9);
  const int64_t idle = Pool::Pool().countInactive();
  s->Close();
  EXPECT_EQ(Pool::Pool().countInactive(), idle + 1);
  auto next = Pool::AllocAutoRelease();
  ASSERT_EQ(next.get(), object);
  next->WriteByte(7);
  next->SetPosition(0);
  EXPECT_EQ(ReadAll(*next), (std::vector<uint8_t>{7}));
}

TEST(MemoryStreamObjectPoolTest, DirectReleaseEmptiesTooAndTwiceFails) {
  auto s = Pool::AllocAutoRelease();
  s->WriteByte(1);
  Pool::Release(*s);
  EXPECT_EQ(s->Length(), 0);
  EXPECT_THROW(s->Dispose(), InvalidOperationException);
}

TEST(MemoryStreamObjectPoolTest, CopiesBufferOrSliceAtPositionZero) {
  const auto bytes = New<ByteArray>(std::initializer_list<uint8_t>{1, 2, 3, 4, 5, 6});
  auto slice = Pool::AllocAutoRelease(bytes, 2, 3);
  EXPECT_EQ(slice->Length(), 3);
  EXPECT_EQ(slice->Position(), 0);
  EXPECT_EQ(ReadAll(*slice), (std::vector<uint8_t>{3, 4, 5}));
  auto whole = Pool::AllocAutoRelease(bytes);
  EXPECT_EQ(whole->Position(), 0);
  EXPECT_EQ(ReadAll(*whole), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
  auto empty = Pool::AllocAutoRelease(bytes, 6, 0);
  EXPECT_EQ(empty->Length(), 0);
}

TEST(MemoryStreamObjectPoolTest, CapacityOverloadSetsCapacity) {
  auto s = Pool::AllocAutoRelease(64);
  EXPECT_EQ(s->Capacity(), 64);
  EXPECT_EQ(s->Length(), 0);
}

TEST(MemoryStreamObjectPoolTest, BadArgumentsFailAndLendNothing) {
  const auto bytes = New<ByteArray>(std::initializer_list<uint8_t>{1, 2, 3, 4, 5, 6});
  const int64_t active = ObjectPoolStatus::TotalActive();
  EXPECT_THROW(Pool::AllocAutoRelease(Ref<ByteArray>()), ArgumentNullException);
  EXPECT_THROW(Pool::AllocAutoRelease(Ref<ByteArray>(), 0, 0), ArgumentNullException);
  struct Slice {
    int offset, length;
  };
  for (const Slice& c : {Slice{-1, 2}, Slice{2, -1}, Slice{4, 3}, Slice{7, 0}}) {
    SCOPED_TRACE(::testing::Message() << c.offset << "," << c.length);
    EXPECT_THROW(Pool::AllocAutoRelease(bytes, c.offset, c.length), ArgumentException);
  }
  EXPECT_THROW(Pool::AllocAutoRelease(-1), ArgumentOutOfRangeException);
  EXPECT_EQ(ObjectPoolStatus::TotalActive(), active);
}

}  // namespace
}  // namespace CommonLang
