// Runs arbitrary bytes through the bundle file stream. The first three
// bytes pick the call: the offset into the caller's array, the count
// against the file's length (short, whole or past its end) and where a
// second read splits the file; the rest is the file. Every call must
// match a plain byte-by-byte model of the pattern: a whole write, a write
// from an array at an offset, a read of `count` bytes (the pattern follows
// the count, not what was read), a file read in two calls, and the whole
// file read at once and unscrambled as the bundle loader does. Ranges that
// leave the array are refused with the documented errors.

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "base/io/file_stream.h"
#include "base/lang/exceptions.h"
#include "fuzz/fuzz_support.h"
#include "resources/ab_stream.h"
#include "resources/ab_stream_settings.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

std::string gABFuzzFile;

// The pattern one byte at a time: from the call's first byte, a block of
// the key while more than the key's length remains, then a skip.
void ABFuzzModel(std::span<uint8_t> bytes) {
  const size_t k = ABStreamSettings::kKeyText.size();
  const size_t period = k + static_cast<size_t>(ABStreamSettings::kSkipLength);
  for (size_t p = 0; p + k < bytes.size(); p += period)
    for (size_t i = 0; i < k; ++i) bytes[p + i] ^= static_cast<uint8_t>(ABStreamSettings::kKeyText[i]);
}

Bytes ABFuzzModelled(Bytes bytes) {
  ABFuzzModel(bytes);
  return bytes;
}

Bytes ABFuzzOnDisk() {
  std::ifstream in(gABFuzzFile, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void ABFuzzSame(const char* what, const Bytes& got, const Bytes& want) {
  if (got != want) tolvane_fuzz::Fail(what, "got " + tolvane_fuzz::Hex(got) + ", want " + tolvane_fuzz::Hex(want));
}

// The array a read lands in holds bytes of its own before the call.
Bytes ABFuzzArray(size_t size, uint8_t salt) {
  Bytes array(size);
  for (size_t i = 0; i < size; ++i) array[i] = static_cast<uint8_t>(salt ^ (i * 7));
  return array;
}

template <class Error, class F>
void ABFuzzRefused(const char* what, F&& call) {
  try {
    call();
  } catch (const Error&) {
    return;
  }
  tolvane_fuzz::Fail(what, "a range outside the array was not refused");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tolvane_fuzz::InstallCheckingLogs();
  const fs::path folder = fs::temp_directory_path() / ("tolvane-ab-stream-fuzz-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  tolvane_fuzz::RemoveAtExit(folder);
  gABFuzzFile = (folder / "bundle.ab").string();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const size_t offset = data[0] % 32;
  const auto countShift = static_cast<int8_t>(data[1]);
  const uint8_t split = data[2];
  const Bytes file(data + 3, data + size);

  // The scramble is the model's and its own inverse.
  Bytes scrambled = file;
  ABStream::Scramble(scrambled);
  ABFuzzSame("scramble", scrambled, ABFuzzModelled(file));
  Bytes twice = scrambled;
  ABStream::Scramble(twice);
  ABFuzzSame("scramble twice", twice, file);

  // A whole write stores the scrambled bytes and leaves the caller's alone.
  {
    ABStream out(gABFuzzFile, CommonLang::FileMode::Create);
    out.Write(std::span<const uint8_t>(file));
  }
  ABFuzzSame("write", ABFuzzOnDisk(), scrambled);

  // A write from an array at an offset scrambles the array's bytes there in
  // place and writes them.
  {
    Bytes array = ABFuzzArray(offset + file.size() + 3, split);
    std::copy(file.begin(), file.end(), array.begin() + static_cast<std::ptrdiff_t>(offset));
    Bytes want = array;
    ABFuzzModel(std::span<uint8_t>(want).subspan(offset, file.size()));
    {
      ABStream out(gABFuzzFile, CommonLang::FileMode::Create);
      out.Write(array, static_cast<int32_t>(offset), static_cast<int32_t>(file.size()));
    }
    ABFuzzSame("write at offset: the array", array, want);
    ABFuzzSame("write at offset: the file", ABFuzzOnDisk(), scrambled);
  }

  // A read of `count` bytes: what the file holds up to the count, and the
  // pattern over all `count` bytes of the array, read or not.
  const int64_t wanted = static_cast<int64_t>(file.size()) + countShift;
  const size_t count = static_cast<size_t>(std::max<int64_t>(wanted, 0));
  {
    Bytes array = ABFuzzArray(offset + count + (split & 7), data[1]);
    Bytes want = array;
    const size_t n = std::min(count, file.size());
    std::copy(scrambled.begin(), scrambled.begin() + static_cast<std::ptrdiff_t>(n),
              want.begin() + static_cast<std::ptrdiff_t>(offset));
    ABFuzzModel(std::span<uint8_t>(want).subspan(offset, count));
    ABStream in(gABFuzzFile, CommonLang::FileMode::Open);
    const int32_t read = in.Read(array, static_cast<int32_t>(offset), static_cast<int32_t>(count));
    if (read != static_cast<int32_t>(n)) tolvane_fuzz::Fail("read", "a count of bytes the file does not hold");
    ABFuzzSame("read", array, want);
  }

  // Two calls: each call's pattern starts at its own first byte.
  {
    const size_t first = std::min<size_t>(split, file.size());
    Bytes want(file.size());
    std::copy(scrambled.begin(), scrambled.end(), want.begin());
    ABFuzzModel(std::span<uint8_t>(want).subspan(0, first));
    ABFuzzModel(std::span<uint8_t>(want).subspan(first));
    Bytes array(file.size());
    ABStream in(gABFuzzFile, CommonLang::FileMode::Open);
    const int32_t a = in.Read(array, 0, static_cast<int32_t>(first));
    const int32_t b = in.Read(array, static_cast<int32_t>(first), static_cast<int32_t>(file.size() - first));
    if (static_cast<size_t>(a) + static_cast<size_t>(b) != file.size())
      tolvane_fuzz::Fail("two reads", "the file was not read whole");
    ABFuzzSame("two reads", array, want);
  }

  // The bundle loader reads the file whole by other means and unscrambles
  // it: the same bytes as one read through the stream.
  {
    Bytes whole = ABFuzzOnDisk();
    ABStream::Scramble(whole);
    Bytes array(file.size());
    ABStream in(gABFuzzFile, CommonLang::FileMode::Open);
    in.Read(std::span<uint8_t>(array));
    ABFuzzSame("whole read", array, whole);
    ABFuzzSame("whole read: the file", whole, file);
  }

  // Ranges that leave the array.
  {
    Bytes array(offset + count);
    ABStream in(gABFuzzFile, CommonLang::FileMode::Open);
    ABFuzzRefused<CommonLang::ArgumentException>(
        "read past the array", [&] { in.Read(array, static_cast<int32_t>(offset), static_cast<int32_t>(count + 1)); });
    ABFuzzRefused<CommonLang::ArgumentOutOfRangeException>(
        "a negative count", [&] { in.Read(array, static_cast<int32_t>(offset), -1 - countShift * countShift); });
    ABFuzzRefused<CommonLang::ArgumentOutOfRangeException>(
        "a negative offset", [&] { in.Read(array, -1 - static_cast<int32_t>(offset), 0); });
    ABFuzzRefused<CommonLang::ArgumentException>(
        "write past the array", [&] { in.Write(array, static_cast<int32_t>(offset) + 1, static_cast<int32_t>(count)); });
  }
  return 0;
}
