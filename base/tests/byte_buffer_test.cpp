#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "base/io/byte_buffer.h"
#include "base/io/heap_byte_buffer.h"
#include "base/lang/exceptions.h"

namespace CommonLang {
namespace {

// Returns "" when `fn` succeeds, the message of a general error, or the
// kind name of a typed one ("IndexOutOfRangeException"), so tables can
// tell the two apart.
std::string ErrorOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const Exception& e) {
    const std::string kind = e.KindName();
    return kind == "Exception" ? e.Message() : kind;
  }
  return "";
}

constexpr const char* kIndexError = "IndexOutOfRangeException";

// An array holding 0, 1, ..., n - 1.
Ref<ByteArray> Counting(int32_t n) {
  auto array = New<ByteArray>(n);
  for (int32_t i = 0; i < n; i++) (*array)[i] = static_cast<uint8_t>(i);
  return array;
}

std::vector<uint8_t> WindowBytes(const ByteBuffer& buf) {
  std::vector<uint8_t> bytes;
  for (int32_t i = 0; i < buf.Limit(); i++) bytes.push_back(buf.Get(i));
  return bytes;
}

// A byte buffer without an array, so the generic byte-by-byte paths of
// ByteBuffer run.
class VectorByteBuffer : public ByteBuffer {
 public:
  explicit VectorByteBuffer(std::vector<uint8_t> bytes)
      : ByteBuffer(-1, 0, static_cast<int32_t>(bytes.size()), static_cast<int32_t>(bytes.size()),
                   nullptr, 0),
        mBytes(std::move(bytes)) {}

  bool IsReadOnly() const override { return false; }
  Ref<ByteBuffer> Slice() override { throw NotSupportedException(); }
  Ref<ByteBuffer> Duplicate() override { throw NotSupportedException(); }
  using ByteBuffer::Get;
  using ByteBuffer::Put;
  uint8_t Get() override { return mBytes.at(static_cast<size_t>(NextGetIndex())); }
  uint8_t Get(int32_t i) const override { return mBytes.at(static_cast<size_t>(CheckIndex(i))); }
  ByteBuffer& Put(uint8_t b) override {
    mBytes.at(static_cast<size_t>(NextPutIndex())) = b;
    return *this;
  }
  ByteBuffer& Put(int32_t i, uint8_t b) override {
    mBytes.at(static_cast<size_t>(CheckIndex(i))) = b;
    return *this;
  }
  ByteBuffer& Compact() override { throw NotSupportedException(); }

 protected:
  std::string_view KindName() const override { return "VectorByteBuffer"; }

 private:
  std::vector<uint8_t> mBytes;
};

// --- The cursor rules ---

TEST(BufferTest, FlipTurnsWrittenBytesIntoReadableOnes) {
  auto buf = ByteBuffer::Allocate(16);
  buf->Put(7).Put(8).Put(9);
  buf->Flip();
  EXPECT_EQ(buf->Position(), 0);
  EXPECT_EQ(buf->Limit(), 3);
  EXPECT_EQ(buf->Remaining(), 3);
  EXPECT_EQ(buf->Get(), 7);
  EXPECT_EQ(buf->Get(), 8);
  EXPECT_EQ(buf->Get(), 9);
  EXPECT_FALSE(buf->HasRemaining());
  EXPECT_EQ(ErrorOf([&] { buf->Get(); }), "BufferUnderflowException");
  EXPECT_EQ(buf->Position(), 3);

  buf->Clear();
  EXPECT_EQ(buf->Limit(), 16);
  buf->Position(16);
  EXPECT_EQ(ErrorOf([&] { buf->Put(1); }), "BufferOverflowException");
}

TEST(BufferTest, PositionOutsideLimitFailsAndKeepsPosition) {
  auto buf = ByteBuffer::Allocate(16);
  buf->Limit(10).Position(4);
  EXPECT_EQ(ErrorOf([&] { buf->Position(11); }), "IllegalArgumentException");
  EXPECT_EQ(ErrorOf([&] { buf->Position(-1); }), "IllegalArgumentException");
  EXPECT_EQ(buf->Position(), 4);
  EXPECT_EQ(ErrorOf([&] { buf->Limit(17); }), "IllegalArgumentException");
  EXPECT_EQ(ErrorOf([&] { buf->Limit(-1); }), "IllegalArgumentException");
  EXPECT_EQ(buf->Limit(), 10);
}

TEST(BufferTest, MarkIsDiscardedWhenPositionMovesBelowIt) {
  auto buf = ByteBuffer::Allocate(16);
  buf->Position(5).Mark();
  buf->Position(7).Reset();
  EXPECT_EQ(buf->Position(), 5);  // a mark still ahead survives

  buf->Position(2);
  EXPECT_EQ(buf->MarkValue(), -1);
  EXPECT_EQ(ErrorOf([&] { buf->Reset(); }), "InvalidMarkException");
  EXPECT_EQ(buf->Position(), 2);
}

TEST(BufferTest, LimitPullsPositionAndMarkDown) {
  auto buf = ByteBuffer::Allocate(16);
  buf->Position(5).Mark();
  buf->Limit(2);
  EXPECT_EQ(buf->Position(), 2);
  EXPECT_EQ(buf->MarkValue(), -1);

  buf->Limit(8).Position(3).Mark();
  buf->Limit(3);  // the mark at the new limit stays
  EXPECT_EQ(buf->MarkValue(), 3);
}

TEST(BufferTest, ResettersUnsetTheMark) {
  struct Case {
    const char* name;
    std::function<void(Buffer&)> op;
    int32_t position, limit, capacity;
  };
  const Case cases[] = {
      {"Clear", [](Buffer& b) { b.Clear(); }, 0, 16, 16},
      {"Flip", [](Buffer& b) { b.Flip(); }, 0, 6, 16},
      {"Rewind", [](Buffer& b) { b.Rewind(); }, 0, 10, 16},
      {"Truncate", [](Buffer& b) { b.Truncate(); }, 0, 0, 0},
      {"DiscardMark", [](Buffer& b) { b.DiscardMark(); }, 6, 10, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto buf = ByteBuffer::Allocate(16);
    buf->Limit(10).Position(4).Mark();
    buf->Position(6);
    c.op(*buf);
    EXPECT_EQ(buf->MarkValue(), -1);
    EXPECT_EQ(buf->Position(), c.position);
    EXPECT_EQ(buf->Limit(), c.limit);
    EXPECT_EQ(buf->Capacity(), c.capacity);
  }
}

TEST(BufferTest, ConstructorChecksInOrder) {
  struct Case {
    int32_t mark, pos, lim, cap;
    std::string error;
    int32_t markAfter;
  };
  const Case cases[] = {
      {-1, 0, 0, -1, "Negative capacity: -1", 0},
      {-1, 9, 9, -1, "Negative capacity: -1", 0},  // capacity is checked first
      {-1, 0, 9, 8, "IllegalArgumentException", 0},
      {-1, 0, -1, 8, "IllegalArgumentException", 0},
      {-1, 5, 4, 8, "IllegalArgumentException", 0},
      {-1, -1, 4, 8, "IllegalArgumentException", 0},
      {5, 2, 4, 8, "mark > position: (5 > 2)", 0},
      {3, 3, 4, 8, "", 3},
      {-7, 2, 4, 8, "", -1},
  };
  auto array = New<ByteArray>(8);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.mark << " " << c.pos << " " << c.lim << " " << c.cap);
    Ref<HeapByteBuffer> buf;
    EXPECT_EQ(ErrorOf([&] { buf = New<HeapByteBuffer>(array, c.mark, c.pos, c.lim, c.cap, 0); }),
              c.error);
    if (c.error.empty()) {
      EXPECT_EQ(buf->MarkValue(), c.markAfter);
      EXPECT_EQ(buf->Position(), c.pos);
    }
  }
  EXPECT_EQ(ErrorOf([] { HeapByteBuffer(-1, 0); }), "Negative capacity: -1");
}

TEST(BufferTest, WindowMustLieInsideTheArray) {
  struct Case {
    int32_t cap, off;
    bool fits;
  };
  const Case cases[] = {
      {4, 4, true},  {8, 0, true},   {0, 8, true},        {4, 5, false},
      {9, 0, false}, {4, -1, false}, {8, INT_MAX, false},
  };
  auto array = New<ByteArray>(8);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.cap << " @ " << c.off);
    EXPECT_EQ(ErrorOf([&] { New<HeapByteBuffer>(array, -1, 0, c.cap, c.cap, c.off); }),
              c.fits ? "" : kIndexError);
  }
  EXPECT_THROW(New<HeapByteBuffer>(nullptr, -1, 0, 0, 0, 0), ArgumentNullException);
}

TEST(BufferTest, NextIndexAdvancesOnlyWhenBytesRemain) {
  struct Case {
    int32_t nb;
    std::string getError, putError;
  };
  const Case cases[] = {
      {0, "", ""},
      {3, "", ""},
      {4, "BufferUnderflowException", "BufferOverflowException"},
      {INT_MAX, "BufferUnderflowException", "BufferOverflowException"},
      // A negative count would move the position below 0.
      {-1, "IllegalArgumentException", "IllegalArgumentException"},
      {INT_MIN, "IllegalArgumentException", "IllegalArgumentException"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nb);
    auto buf = ByteBuffer::Allocate(8);
    buf->Limit(5).Position(2);
    int32_t got = -1;
    EXPECT_EQ(ErrorOf([&] { got = buf->NextGetIndex(c.nb); }), c.getError);
    EXPECT_EQ(buf->Position(), c.getError.empty() ? 2 + c.nb : 2);
    EXPECT_EQ(got, c.getError.empty() ? 2 : -1);

    buf->Position(2);
    EXPECT_EQ(ErrorOf([&] { buf->NextPutIndex(c.nb); }), c.putError);
    EXPECT_EQ(buf->Position(), c.putError.empty() ? 2 + c.nb : 2);
  }
}

TEST(BufferTest, IndexChecks) {
  auto buf = ByteBuffer::Allocate(8);
  buf->Limit(4);
  struct Case {
    int32_t i, nb;
    bool single;  // the one-argument form, nb unused
    bool ok;
  };
  const Case cases[] = {
      {0, 0, true, true},    {3, 0, true, true},    {4, 0, true, false},
      {-1, 0, true, false},  {0, 4, false, true},   {4, 0, false, true},
      {1, 4, false, false},  {-1, 0, false, false}, {INT_MAX, 1, false, false},
      {5, -1, false, false},  // a negative count must not let an index past the limit through
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.i << ", " << c.nb << (c.single ? " single" : ""));
    int32_t got = -1;
    EXPECT_EQ(ErrorOf([&] { got = c.single ? buf->CheckIndex(c.i) : buf->CheckIndex(c.i, c.nb); }),
              c.ok ? "" : kIndexError);
    EXPECT_EQ(got, c.ok ? c.i : -1);
  }
}

TEST(BufferTest, CheckBoundsNeverOverflows) {
  struct Case {
    int32_t off, len, size;
    bool ok;
  };
  const Case cases[] = {
      {0, 0, 0, true},
      {2, 3, 5, true},
      {5, 0, 5, true},
      {2, 4, 5, false},
      {-1, 1, 5, false},
      {1, -1, 5, false},
      {0, 0, -1, false},
      {INT_MAX, INT_MAX, 5, false},
      {1, INT_MAX, INT_MAX, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.off << ", " << c.len << ", " << c.size);
    EXPECT_EQ(ErrorOf([&] { Buffer::CheckBounds(c.off, c.len, c.size); }), c.ok ? "" : kIndexError);
  }
}

// --- Factories and views ---

TEST(ByteBufferTest, AllocateGivesZeroedHeapBuffer) {
  auto buf = ByteBuffer::Allocate(16);
  EXPECT_EQ(buf->ToString(), "HeapByteBuffer[pos=0 lim=16 cap=16]");
  EXPECT_TRUE(buf->HasArray());
  EXPECT_FALSE(buf->IsReadOnly());
  EXPECT_EQ(buf->ArrayOffset(), 0);
  EXPECT_EQ(buf->Array()->Length(), 16);
  EXPECT_EQ(WindowBytes(*buf), std::vector<uint8_t>(16, 0));

  EXPECT_EQ(ByteBuffer::Allocate(0)->Capacity(), 0);
  EXPECT_EQ(ErrorOf([] { ByteBuffer::Allocate(-1); }), "IllegalArgumentException");
}

TEST(ByteBufferTest, WrapSharesTheCallersArray) {
  auto array = Counting(8);
  auto buf = ByteBuffer::Wrap(array, 2, 3);
  EXPECT_EQ(buf->ToString(), "HeapByteBuffer[pos=2 lim=5 cap=8]");
  EXPECT_EQ(buf->Array(), array);
  EXPECT_EQ(buf->ArrayOffset(), 0);

  buf->Put(0xAA);
  EXPECT_EQ((*array)[2], 0xAA);
  (*array)[3] = 0xBB;
  EXPECT_EQ(buf->Get(), 0xBB);

  auto whole = ByteBuffer::Wrap(array);
  EXPECT_EQ(whole->Position(), 0);
  EXPECT_EQ(whole->Limit(), 8);
}

TEST(ByteBufferTest, WrapOfAWindowOutsideTheArrayIsAnIndexError) {
  struct Case {
    int32_t offset, length;
    bool ok;
  };
  const Case cases[] = {
      {5, 10, false}, {-1, 2, false},      {2, -3, false},
      {9, 0, false},  {INT_MAX, 1, false},  // the sum wraps in 32 bits
      {8, 0, true},   {0, 8, true},
  };
  auto array = New<ByteArray>(8);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.offset << ", " << c.length);
    EXPECT_EQ(ErrorOf([&] { ByteBuffer::Wrap(array, c.offset, c.length); }),
              c.ok ? "" : kIndexError);
  }
  EXPECT_THROW(ByteBuffer::Wrap(nullptr), ArgumentNullException);
}

TEST(ByteBufferTest, SliceIsAWindowFromThePosition) {
  auto buf = ByteBuffer::Wrap(Counting(16));
  buf->Limit(10).Position(4).Mark();
  auto slice = buf->Slice();
  EXPECT_EQ(slice->ToString(), "HeapByteBuffer[pos=0 lim=6 cap=6]");
  EXPECT_EQ(slice->MarkValue(), -1);
  EXPECT_EQ(slice->ArrayOffset(), 4);
  EXPECT_EQ(slice->Get(0), 4);

  slice->Put(0, 0xEE);
  EXPECT_EQ(buf->Get(4), 0xEE);
  EXPECT_EQ(ErrorOf([&] { slice->Put(6, 1); }), kIndexError);  // cannot reach past its window

  slice->Position(2);
  auto inner = slice->Slice();
  EXPECT_EQ(inner->ArrayOffset(), 6);
  inner->Put(0x11);
  EXPECT_EQ((*buf->Array())[6], 0x11);
}

TEST(ByteBufferTest, DuplicateSharesBytesButNotIndices) {
  auto buf = ByteBuffer::Allocate(16);
  buf->Limit(12).Position(3).Mark();
  buf->Position(5);
  auto dup = buf->Duplicate();
  EXPECT_EQ(dup->MarkValue(), 3);
  EXPECT_EQ(dup->Position(), 5);
  EXPECT_EQ(dup->Limit(), 12);
  EXPECT_EQ(dup->Capacity(), 16);

  dup->Put(0x42);
  EXPECT_EQ(dup->Position(), 6);
  EXPECT_EQ(buf->Position(), 5);
  EXPECT_EQ(buf->Get(), 0x42);
}

TEST(ByteBufferTest, CompactMovesRemainingBytesToTheFront) {
  auto buf = ByteBuffer::Wrap(Counting(8));
  buf->Limit(5).Position(2).Mark();
  buf->Compact();
  EXPECT_EQ(buf->Position(), 3);
  EXPECT_EQ(buf->Limit(), 8);
  EXPECT_EQ(buf->MarkValue(), -1);
  EXPECT_EQ(WindowBytes(*buf), (std::vector<uint8_t>{2, 3, 4, 3, 4, 5, 6, 7}));

  // In a slice only its own window moves.
  auto array = Counting(8);
  auto outer = ByteBuffer::Wrap(array, 2, 4);
  auto slice = outer->Slice();  // array bytes 2..5
  slice->Position(1);
  slice->Compact();
  EXPECT_EQ(slice->Position(), 3);
  EXPECT_EQ(std::vector<uint8_t>(array->begin(), array->end()),
            (std::vector<uint8_t>{0, 1, 3, 4, 5, 5, 6, 7}));
}

// --- Bulk copies ---

TEST(ByteBufferTest, BulkGetCopiesAndAdvances) {
  auto buf = ByteBuffer::Wrap(Counting(8));
  buf->Position(3);
  std::vector<uint8_t> dst(6, 0xFF);
  buf->Get(dst, 1, 4);
  EXPECT_EQ(dst, (std::vector<uint8_t>{0xFF, 3, 4, 5, 6, 0xFF}));
  EXPECT_EQ(buf->Position(), 7);

  std::vector<uint8_t> one(1);
  buf->Get(one);
  EXPECT_EQ(one[0], 7);
}

TEST(ByteBufferTest, BulkFailuresMoveNothing) {
  struct Case {
    const char* name;
    std::function<void(ByteBuffer&, std::vector<uint8_t>&)> op;
    std::string error;
  };
  const Case cases[] = {
      {"get too many", [](ByteBuffer& b, std::vector<uint8_t>& a) { b.Get(a, 0, 4); },
       "BufferUnderflowException"},
      {"get whole", [](ByteBuffer& b, std::vector<uint8_t>& a) { b.Get(a); },
       "BufferUnderflowException"},
      {"get past dst", [](ByteBuffer& b, std::vector<uint8_t>& a) { b.Get(a, 6, 3); }, kIndexError},
      {"get negative", [](ByteBuffer& b, std::vector<uint8_t>& a) { b.Get(a, 0, -1); },
       kIndexError},
      {"get huge", [](ByteBuffer& b, std::vector<uint8_t>& a) { b.Get(a, INT_MAX, INT_MAX); },
       kIndexError},
      {"put too many", [](ByteBuffer& b, std::vector<uint8_t>& a) { b.Put(a, 0, 4); },
       "BufferOverflowException"},
      {"put whole", [](ByteBuffer& b, std::vector<uint8_t>& a) { b.Put(a); },
       "BufferOverflowException"},
      {"put past src", [](ByteBuffer& b, std::vector<uint8_t>& a) { b.Put(a, 7, 2); }, kIndexError},
      {"put negative", [](ByteBuffer& b, std::vector<uint8_t>& a) { b.Put(a, -1, 1); },
       kIndexError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto array = Counting(8);
    auto buf = ByteBuffer::Wrap(array, 5, 3);
    std::vector<uint8_t> outside(8, 0xFF);
    EXPECT_EQ(ErrorOf([&] { c.op(*buf, outside); }), c.error);
    EXPECT_EQ(buf->Position(), 5);
    EXPECT_EQ(outside, std::vector<uint8_t>(8, 0xFF));
    EXPECT_EQ(WindowBytes(*buf), WindowBytes(*ByteBuffer::Wrap(Counting(8))));
  }
}

TEST(ByteBufferTest, BulkPutWritesAtThePosition) {
  auto buf = ByteBuffer::Allocate(6);
  const std::vector<uint8_t> src{1, 2, 3, 4};
  buf->Position(1);
  buf->Put(src, 1, 3).Put(src, 0, 1);
  EXPECT_EQ(buf->Position(), 5);
  EXPECT_EQ(WindowBytes(*buf), (std::vector<uint8_t>{0, 2, 3, 4, 1, 0}));

  // Zero bytes from an empty source are a no-op, not an error.
  buf->Put(std::span<const uint8_t>()).Get(std::span<uint8_t>());
  EXPECT_EQ(buf->Position(), 5);
}

TEST(ByteBufferTest, PutBufferMovesAllRemainingBytes) {
  auto src = ByteBuffer::Wrap(Counting(8), 2, 3);
  auto dst = ByteBuffer::Allocate(4);
  dst->Put(*src);
  EXPECT_EQ(src->Position(), 5);
  EXPECT_EQ(dst->Position(), 3);
  EXPECT_EQ(WindowBytes(*dst), (std::vector<uint8_t>{2, 3, 4, 0}));

  src->Position(0);  // 5 remaining, 1 room
  EXPECT_EQ(ErrorOf([&] { dst->Put(*src); }), "BufferOverflowException");
  EXPECT_EQ(src->Position(), 0);
  EXPECT_EQ(dst->Position(), 3);

  EXPECT_EQ(ErrorOf([&] { dst->Put(*dst); }), "IllegalArgumentException");
}

TEST(ByteBufferTest, PutBufferBetweenOverlappingViewsCopiesTheSourceAsItWas) {
  auto array = Counting(10);
  auto buf = ByteBuffer::Wrap(array, 2, 8);
  auto dup = buf->Duplicate();
  dup->Position(0).Limit(6);  // bytes 0..5, to be written at 2..7
  buf->Put(*dup);
  EXPECT_EQ(std::vector<uint8_t>(array->begin(), array->end()),
            (std::vector<uint8_t>{0, 1, 0, 1, 2, 3, 4, 5, 8, 9}));

  // A bulk get into the buffer's own array overlaps the same way.
  auto again = ByteBuffer::Wrap(Counting(10), 0, 6);
  again->Get(again->Array()->Span(), 2, 6);
  EXPECT_EQ(WindowBytes(*ByteBuffer::Wrap(again->Array())),
            (std::vector<uint8_t>{0, 1, 0, 1, 2, 3, 4, 5, 8, 9}));
}

// --- Content equality and hash ---

TEST(ByteBufferTest, EqualityLooksOnlyAtRemainingBytes) {
  auto a = ByteBuffer::Wrap(New<ByteArray>(std::initializer_list<uint8_t>{9, 9, 1, 0xFF}), 2, 2);
  auto b = ByteBuffer::Wrap(New<ByteArray>(std::initializer_list<uint8_t>{1, 0xFF, 7}), 0, 2);
  b->Mark();
  EXPECT_TRUE(a->Equals(*b));
  EXPECT_TRUE(b->Equals(*a));
  EXPECT_EQ(a->GetHashCode(), b->GetHashCode());
  EXPECT_EQ(a->GetHashCode(), 8867);  // 31 * (31 * 1 + 0xFF) + 1, bytes taken unsigned

  b->Limit(3);
  EXPECT_FALSE(a->Equals(*b));  // remaining counts differ
  b->Limit(2);
  b->Put(1, 0xFE);
  EXPECT_FALSE(a->Equals(*b));
  EXPECT_TRUE(a->Equals(*a));
  EXPECT_FALSE(a->Equals(ByteArray{1, 0xFF}));  // not a buffer

  auto empty1 = ByteBuffer::Allocate(0);
  auto empty2 = ByteBuffer::Allocate(8);
  empty2->Position(8);
  EXPECT_TRUE(empty1->Equals(*empty2));
  EXPECT_EQ(empty1->GetHashCode(), 1);
}

TEST(ByteBufferTest, HashWrapsInThirtyTwoBits) {
  auto buf = ByteBuffer::Wrap(New<ByteArray>(std::vector<uint8_t>(16, 0xFF)));
  EXPECT_EQ(buf->GetHashCode(), -28459775);
}

// --- The generic paths of a buffer without an array ---

TEST(ByteBufferTest, BufferWithoutArrayUsesTheByteByBytePaths) {
  VectorByteBuffer plain({1, 2, 3, 4});
  EXPECT_FALSE(plain.HasArray());
  EXPECT_EQ(ErrorOf([&] { plain.Array(); }), "UnsupportedOperationException");
  EXPECT_EQ(ErrorOf([&] { plain.ArrayOffset(); }), "UnsupportedOperationException");
  EXPECT_EQ(plain.ToString(), "VectorByteBuffer[pos=0 lim=4 cap=4]");

  std::vector<uint8_t> two(2);
  plain.Get(two);
  EXPECT_EQ(two, (std::vector<uint8_t>{1, 2}));
  std::vector<uint8_t> three(3, 0xFF);
  EXPECT_EQ(ErrorOf([&] { plain.Get(three); }), "BufferUnderflowException");
  EXPECT_EQ(three, std::vector<uint8_t>(3, 0xFF));
  EXPECT_EQ(plain.Position(), 2);

  auto heap = ByteBuffer::Allocate(4);
  heap->Put(plain);  // falls back to the byte-by-byte form
  EXPECT_EQ(plain.Position(), 4);
  EXPECT_EQ(WindowBytes(*heap), (std::vector<uint8_t>{3, 4, 0, 0}));

  plain.Rewind();
  plain.Put(std::vector<uint8_t>{3, 4});
  heap->Flip();
  EXPECT_EQ(ErrorOf([&] { plain.Put(plain); }), "IllegalArgumentException");
  plain.Put(*heap);
  EXPECT_EQ(WindowBytes(plain), (std::vector<uint8_t>{3, 4, 3, 4}));

  plain.Rewind();
  auto same = ByteBuffer::Wrap(New<ByteArray>(std::initializer_list<uint8_t>{3, 4, 3, 4}));
  EXPECT_TRUE(plain.Equals(*same));
  EXPECT_TRUE(same->Equals(plain));
  EXPECT_EQ(plain.GetHashCode(), same->GetHashCode());
}

TEST(ByteBufferTest, ByteOrderValues) {
  EXPECT_EQ(static_cast<int32_t>(ByteOrder::LITTLE_ENDIAN), 0);
  EXPECT_EQ(static_cast<int32_t>(ByteOrder::BIG_ENDIAN), 1);
}

}  // namespace
}  // namespace CommonLang
