#include "netlib/mem_pipe.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/lang/exceptions.h"

namespace CommonNetWork {
namespace {

std::vector<uint8_t> MemPipeRun(uint8_t first, int32_t n) {
  std::vector<uint8_t> out(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) out[static_cast<size_t>(i)] = static_cast<uint8_t>(first + i);
  return out;
}

TEST(MemPipeTest, HoldsOneByteLessThanItsSize) {
  struct Case {
    int32_t write;
    bool accepted;
  } cases[] = {{7, true}, {8, false}, {0, true}, {9, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.write);
    MemPipe pipe(8);
    const auto bytes = MemPipeRun(1, c.write);
    EXPECT_EQ(pipe.Write(bytes, 0, c.write), c.accepted);
    EXPECT_EQ(pipe.Length(), c.accepted ? c.write : 0);
  }
  MemPipe pipe(8);
  const auto five = MemPipeRun(1, 5);
  ASSERT_TRUE(pipe.Write(five, 0, 5));
  EXPECT_FALSE(pipe.Write(five, 0, 3));  // 5 + 3 = 8 would leave no free byte
  EXPECT_TRUE(pipe.Write(five, 3, 2));
  EXPECT_EQ(pipe.Space(), 0);
}

TEST(MemPipeTest, WriteEndingAtTheEndWrapsTailToZero) {
  MemPipe pipe(8);
  std::vector<uint8_t> out(8);
  const auto bytes = MemPipeRun(10, 5);
  ASSERT_TRUE(pipe.Write(bytes, 0, 5));
  ASSERT_TRUE(pipe.Read(out, 0, 5));
  ASSERT_TRUE(pipe.Write(bytes, 0, 3));  // 5 + 3 reaches the end exactly
  EXPECT_EQ(pipe.Tail(), 0);
  EXPECT_EQ(pipe.Length(), 3);
  ASSERT_TRUE(pipe.Read(out, 0, 3));
  EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 3), MemPipeRun(10, 3));
  EXPECT_EQ(pipe.Head(), 0);
}

TEST(MemPipeTest, ShortReadTakesNothingAndReadAllTakesWhatThereIs) {
  MemPipe pipe(8);
  const auto bytes = MemPipeRun(1, 4);
  ASSERT_TRUE(pipe.Write(bytes, 0, 4));
  std::vector<uint8_t> out(8, 0xEE);
  EXPECT_FALSE(pipe.Read(out, 0, 5));
  EXPECT_FALSE(pipe.Discard(5));
  EXPECT_EQ(pipe.Length(), 4);
  EXPECT_EQ(pipe.Head(), 0);
  EXPECT_EQ(out, std::vector<uint8_t>(8, 0xEE));

  EXPECT_EQ(pipe.ReadAll(out, 2, 6), 4);
  EXPECT_EQ(std::vector<uint8_t>(out.begin() + 2, out.begin() + 6), bytes);
  EXPECT_EQ(pipe.ReadAll(out, 0, 6), 0);
  EXPECT_EQ(pipe.Length(), 0);
}

TEST(MemPipeTest, ReadAndDiscardWrapAround) {
  // Each case: bytes first written and consumed (to move head/tail), then
  // a run that straddles the end.
  struct Case {
    int32_t skip;
    bool discard;  // consume the skip with Discard instead of Read
    int32_t run;
  } cases[] = {{6, false, 5}, {6, true, 5}, {7, false, 7}, {1, true, 7}, {3, false, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.skip << (c.discard ? " discard " : " read ") << c.run);
    MemPipe pipe(8);
    std::vector<uint8_t> out(8);
    const auto skip = MemPipeRun(100, c.skip);
    ASSERT_TRUE(pipe.Write(skip, 0, c.skip));
    if (c.discard)
      ASSERT_TRUE(pipe.Discard(c.skip));
    else
      ASSERT_TRUE(pipe.Read(out, 0, c.skip));
    EXPECT_EQ(pipe.Head(), c.skip % 8);
    const auto run = MemPipeRun(1, c.run);
    ASSERT_TRUE(pipe.Write(run, 0, c.run));
    EXPECT_EQ(pipe.Tail(), (c.skip + c.run) % 8);
    ASSERT_TRUE(pipe.Discard(1));
    ASSERT_TRUE(pipe.Read(out, 0, c.run - 1));
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + c.run - 1), MemPipeRun(2, c.run - 1));
    EXPECT_EQ(pipe.Length(), 0);
  }
}

TEST(MemPipeTest, ResetAndUnInitEmptyThePipe) {
  MemPipe pipe(8);
  const auto bytes = MemPipeRun(1, 5);
  std::vector<uint8_t> out(8);
  ASSERT_TRUE(pipe.Write(bytes, 0, 5));
  pipe.Reset();
  EXPECT_EQ(pipe.Length(), 0);
  EXPECT_EQ(pipe.Head(), 0);
  ASSERT_TRUE(pipe.Write(bytes, 0, 5));
  pipe.Dispose();
  EXPECT_EQ(pipe.Length(), 0);
  EXPECT_FALSE(pipe.Write(bytes, 0, 1));
  EXPECT_FALSE(pipe.Read(out, 0, 1));
  EXPECT_EQ(pipe.ReadAll(out, 0, 1), 0);
}

TEST(MemPipeTest, RangesOutsideTheArrayAreRefused) {
  MemPipe pipe(8);
  std::vector<uint8_t> bytes(4);
  EXPECT_THROW(pipe.Write(bytes, 2, 3), CommonLang::ArgumentOutOfRangeException);
  EXPECT_THROW(pipe.Write(bytes, -1, 1), CommonLang::ArgumentOutOfRangeException);
  EXPECT_THROW(pipe.Read(bytes, 0, -1), CommonLang::ArgumentOutOfRangeException);
  EXPECT_THROW(pipe.ReadAll(bytes, 5, 0), CommonLang::ArgumentOutOfRangeException);
  EXPECT_EQ(pipe.Length(), 0);
}

}  // namespace
}  // namespace CommonNetWork
