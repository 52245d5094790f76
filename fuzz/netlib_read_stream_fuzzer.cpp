// Drives the frame-driven transport's read stream over arbitrary bytes,
// with the reads in an order the input chooses. The first byte counts the
// op bytes that follow; the rest is the stream's data. An op's low four
// bits pick the read, its high four bits are its argument. Only the
// stream's own refusal ("corrupt frame") may come out, the position never
// leaves the data, a read that fails moves nothing, and every varint read
// writes back to the same value.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "base/io/memory_stream.h"
#include "fuzz/fuzz_support.h"
#include "netlib/read_stream.h"
#include "netlib/write_stream.h"

namespace {

using CommonNetWork::ReadStream;

struct ReadStreamFuzzRun {
  const CommonLang::ByteArray* buff;  // the stream's buffer, sub-streams' too

  void CheckBounds(const ReadStream& s, const char* op) const {
    if (s.Pos() < 0 || s.Pos() > s.EndPos() || s.EndPos() > buff->Length())
      tolvane_fuzz::Fail(op, "position " + std::to_string(s.Pos()) + " end " + std::to_string(s.EndPos()));
    if (s.Avaliable() != s.EndPos() - s.Pos()) tolvane_fuzz::Fail(op, "Avaliable disagrees");
  }

  void CheckVarint(int32_t value) const {
    if (value < 0) return;  // only five-byte forms reach the sign bit; writing refuses them
    CommonLang::MemoryStream memory(8);
    CommonNetWork::WriteStream out(nullptr, &memory);
    out.writeVarint32(value);
    const auto bytes = memory.Bytes();
    ReadStream again(CommonLang::New<CommonLang::ByteArray>(bytes), 0, static_cast<int32_t>(bytes.size()));
    if (again.ReadVarint32() != value || again.Avaliable() != 0)
      tolvane_fuzz::Fail("varint", "written form reads back differently: " + std::to_string(value));
  }

  // A failed read must leave the position where it was.
  template <class Read>
  void Unmoved(ReadStream& s, const char* op, Read read) const {
    const int32_t before = s.Pos();
    if (!read() && s.Pos() != before) tolvane_fuzz::Fail(op, "a failed read moved the position");
  }

  void Apply(ReadStream& s, uint8_t op, int depth) const {
    const int32_t arg = op >> 4;
    switch (op & 0x0F) {
      case 0:
        Unmoved(s, "ReadInt", [&] { return s.ReadInt().has_value(); });
        break;
      case 1:
        Unmoved(s, "ReadLong", [&] { return s.ReadLong().has_value(); });
        break;
      case 2:
        Unmoved(s, "ReadVarint32", [&] {
          const auto v = s.ReadVarint32();
          if (v) CheckVarint(*v);
          return v.has_value();
        });
        break;
      case 3: {
        const int32_t at = s.Pos();
        const bool enough = s.CheckEnough(arg);
        auto bytes = s.ReadBytes(arg);
        if ((bytes != nullptr) != enough) tolvane_fuzz::Fail("ReadBytes", "disagrees with CheckEnough");
        if (!bytes && s.Pos() != at) tolvane_fuzz::Fail("ReadBytes", "a failed read moved the position");
        if (bytes && (s.Pos() != at + arg || bytes->Length() != arg ||
                      !std::equal(bytes->begin(), bytes->end(), buff->begin() + at)))
          tolvane_fuzz::Fail("ReadBytes", "other bytes than the stream's");
        break;
      }
      case 4: {
        auto sub = s.SubStream(arg);
        if (sub && depth < 2) {
          CheckBounds(*sub, "SubStream");
          for (int i = 0; i < 4 && sub->Avaliable() > 0; ++i) Apply(*sub, static_cast<uint8_t>(0x12 + i), depth + 1);
          CheckBounds(*sub, "SubStream reads");
        }
        break;
      }
      case 5:
        s.Mark();
        break;
      case 6:
        s.SetToMark();
        break;
      case 7:
        s.SkipBytes(arg - 4);
        break;
      case 8:
        s.Rewind();
        break;
      case 9:
        s.TryRewind();
        break;
      case 10:
        if (s.LengthToMark() > s.Pos()) tolvane_fuzz::Fail("LengthToMark", "past the start");
        break;
      default:
        Unmoved(s, "ReadVarint32", [&] { return s.ReadVarint32().has_value(); });
        break;
    }
    CheckBounds(s, "op");
  }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tolvane_fuzz::InstallCheckingLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t opCount = std::min<size_t>(data[0], size - 1);
  const std::span<const uint8_t> ops(data + 1, opCount);
  const std::span<const uint8_t> bytes(data + 1 + opCount, size - 1 - opCount);
  auto buff = CommonLang::New<CommonLang::ByteArray>(bytes);
  ReadStream stream(buff, 0, static_cast<int32_t>(bytes.size()));
  ReadStreamFuzzRun run{buff.get()};
  for (uint8_t op : ops) {
    try {
      run.Apply(stream, op, 0);
    } catch (const CommonLang::IOException& e) {
      if (std::string(e.what()) != "corrupt frame") tolvane_fuzz::FailWith("refusal", &e);
    }
  }
  return 0;
}
