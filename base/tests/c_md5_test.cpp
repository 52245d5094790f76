/*
 * Checks CMD5::CalculateMD5 for byte spans, byte arrays, encoded text, open streams and file paths
 * against known digests. One table of reference vectors feeds both the test of these forms and the
 * thread test. The others cover lengths at the padding edges, short reads, the stream position,
 * large inputs, and whether the file form closes its file when it fails.
 */
#include "base/ext/c_md5.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "base/ext/c_utils.h"
#include "base/io/memory_stream.h"
#include "base/lang/exceptions.h"
#include "base/tests/support/temp_dir.h"
#include "base/tests/support/test_streams.h"

namespace CommonLang {
namespace {

struct Vector {
  const char* text;
  const char* digest;
};
// RFC 1321, appendix A.5.
const Vector kVectors[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

// The span points into s and owns nothing, so s must outlive it. A temporary string made from a
// literal lasts until the end of the full expression, which is long enough for a direct call.
std::span<const uint8_t> BytesOf(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Linux only. The directory iterator holds a descriptor of its own that is counted too, but
// equally in each call, so two counts can still be compared.
int OpenFileCount() {
  int n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

TEST(CMD5Test, EveryFormMatchesTheReferenceVectors) {
  testing::TempDir dir;
  for (const auto& v : kVectors) {
    const std::string text = v.text;
    EXPECT_EQ(CMD5::CalculateMD5(BytesOf(text)), v.digest) << text;
    EXPECT_EQ(CMD5::CalculateMD5(ByteArray(BytesOf(text))), v.digest);
    EXPECT_EQ(CMD5::CalculateMD5(Str(text), CUtils::UTF8), v.digest);
    MemoryStream stream(BytesOf(text));
    EXPECT_EQ(CMD5::CalculateMD5(stream), v.digest);
    // The name comes from the text length; the lengths in the table all differ, so no file
    // overwrites another.
    const std::string path = dir.File("v" + std::to_string(text.size()));
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is hashed.
    std::ofstream(path, std::ios::binary) << text;
    EXPECT_EQ(CMD5::CalculateMD5(Str(path)), v.digest);
  }
}

// Lengths around the 64-byte block and the 56 bytes that leave room for
// the length in the last block; digests from Python's hashlib. Each is
// also hashed from a stream that hands out 7 bytes a read, so blocks are
// filled across reads.
TEST(CMD5Test, LengthsAroundTheBlockEdgesMatchTheReference) {
  // Padding adds one byte and an 8-byte length: 55 + 9 = 64 still fits one block, 56 needs a
  // second. In the same way 119 fills two blocks and 120 needs a third.
  const std::pair<size_t, const char*> cases[] = {
      {55, "52c0e574e1198de5fe3f8f11440dcb1b"},  {56, "46c9907fc908ee68b1e7b8e71286a518"},
      {57, "1c805dd236c35cab25fcb1bc73802c51"},  {63, "a62f6d59e837867693f042f5b8f5a236"},
      {64, "7160b8fb5e9e4023d549c3971fbaeead"},  {65, "70bd662e7aefbda85a0f7244167b7897"},
      {119, "e84905d4214f4d1ca56c2cdcc152b143"}, {120, "e3eb5a6c8669ea01a8c185b8abc8a5dc"},
      {128, "10b2da1a82f16d99a81a7203fe9f02cb"}, {129, "03fefbbcebe2959cf2270241aafe0250"},
  };
  for (const auto& [length, digest] : cases) {
    std::vector<uint8_t> bytes(length);
    for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>((i * 7 + 3) % 256);
    EXPECT_EQ(CMD5::CalculateMD5(std::span<const uint8_t>(bytes)), digest) << length;
    // 64 is not a multiple of 7: nine full reads give 63 bytes, and the tenth crosses into the
    // next block.
    testing::TrickleStream trickle(bytes, 7);
    EXPECT_EQ(CMD5::CalculateMD5(trickle), digest) << length;
  }
}

TEST(CMD5Test, StreamIsHashedFromItsPositionAndLeftOpen) {
  const std::string text = "xxabc";
  MemoryStream stream(BytesOf(text));
  stream.SetPosition(2);
  EXPECT_EQ(CMD5::CalculateMD5(stream), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(stream.Position(), 5);
  EXPECT_TRUE(stream.CanRead());
  EXPECT_EQ(CMD5::CalculateMD5(stream), "d41d8cd98f00b204e9800998ecf8427e");  // nothing left
}

TEST(CMD5Test, LargeInputsSpanManyReads) {
  // 1000000 is 15625 * 64, so the data ends exactly on a block edge and the padding takes a block
  // of its own.
  const std::string million(1000000, 'a');
  MemoryStream stream(BytesOf(million));
  EXPECT_EQ(CMD5::CalculateMD5(stream), "7707d6ae4e027c70eea2a935c2296f21");
  EXPECT_EQ(CMD5::CalculateMD5(BytesOf(million)), "7707d6ae4e027c70eea2a935c2296f21");
}

// Digests keep no state between calls: threads hashing at the same
// moment, the process's first digests among them, each get the right one.
TEST(CMD5Test, ThreadsHashingAtOnceAllMatchTheReference) {
  // Each thread writes only to its own element, and the vector is never resized, so the references
  // stay valid and no lock is needed. The counts are read only after every join.
  std::vector<int> wrong(8, 0);
  std::vector<std::thread> threads;
  for (auto& count : wrong)
    threads.emplace_back([&count] {
      for (int round = 0; round < 20; ++round)
        for (const auto& v : kVectors)
          if (CMD5::CalculateMD5(BytesOf(v.text)) != v.digest) ++count;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(wrong, std::vector<int>(8, 0));
}

TEST(CMD5Test, FileFormFailsWithIOErrorAndClosesTheFile) {
  testing::TempDir dir;
  const int before = OpenFileCount();
  EXPECT_THROW(CMD5::CalculateMD5(Str(dir.File("missing"))), IOException);
  // A directory opens for reading but fails on the first read.
  EXPECT_THROW(CMD5::CalculateMD5(Str(dir.Path().string())), IOException);
  EXPECT_EQ(OpenFileCount(), before);
  const std::string path = dir.File("ok");
  std::ofstream(path) << "abc";
  EXPECT_EQ(CMD5::CalculateMD5(Str(path)), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(OpenFileCount(), before);
}

}  // namespace
}  // namespace CommonLang
