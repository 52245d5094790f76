#include "base/tests/support/hostile_bytes.h"

#include <algorithm>
#include <exception>
#include <span>

#include <gtest/gtest.h>

#include "base/io/input_stream.h"
#include "base/io/memory_stream.h"
#include "base/io/output_stream.h"
#include "base/tests/support/golden_bytes.h"
#include "base/lang/exceptions.h"

namespace CommonLang::testing {

std::vector<uint8_t> NestingPrefix(const std::vector<uint8_t>& alone, const std::vector<uint8_t>& twice) {
  if (twice.size() <= alone.size()) return {};
  const size_t outer = twice.size() - alone.size();  // |P| + |S|
  for (size_t p = 1; p <= outer; ++p) {
    const size_t s = outer - p;
    if (s > alone.size()) continue;
    if (!std::equal(alone.begin(), alone.end(), twice.begin() + p)) continue;
    if (!std::equal(alone.end() - s, alone.end(), twice.end() - s)) continue;
    return {twice.begin(), twice.begin() + p};
  }
  return {};
}

std::vector<uint8_t> Repeat(const std::vector<uint8_t>& prefix, int times) {
  std::vector<uint8_t> out;
  out.reserve(prefix.size() * static_cast<size_t>(std::max(times, 0)));
  for (int i = 0; i < times; ++i) out.insert(out.end(), prefix.begin(), prefix.end());
  return out;
}

std::string FirstCutNotAtEof(const std::vector<uint8_t>& bytes, IExternalizableFactory* factory,
                             const std::function<void(IInputStream&)>& read) {
  for (size_t cut = 0; cut <= bytes.size(); ++cut) {
    MemoryStream ms{std::span<const uint8_t>(bytes.data(), cut)};
    InputStream input(&ms, factory);
    const std::string at = "cut at " + std::to_string(cut) + " of " + std::to_string(bytes.size());
    try {
      read(input);
      if (cut < bytes.size()) return at + ": read without failing";
    } catch (const EndOfStreamException& e) {
      if (cut == bytes.size()) return "the whole record fails: " + std::string(e.what());
      if (e.Message() != "EOF of stream") return at + ": " + e.Message();
    } catch (const std::exception& e) {
      return at + ": " + e.what();
    }
    if (input.Depth() != 0) return at + ": the nesting count did not unwind";
  }
  return {};
}

EveryCutCount CutEveryRecordKindAndCase(MessageFactoryGenerator& codec,
                                        std::initializer_list<const char*> goldenFiles) {
  const auto readAny = [](IInputStream& input) { input.GetExtAny(); };
  EveryCutCount count;
  codec.ForEach([&](int32_t, const TypeMeta* type) {
    SCOPED_TRACE(type->FullName());
    Ref<Object> record;
    try {
      record = type->CreateInstance().ObjectRef();
    } catch (const Exception&) {
      return;  // abstract
    }
    MemoryStream written;
    OutputStream output(&written, &codec);
    output.PutExt(dynamic_cast<IExternalizable*>(record.get()));
    const auto bytes = written.Bytes();
    EXPECT_EQ(FirstCutNotAtEof({bytes.begin(), bytes.end()}, &codec, readAny), "");
    ++count.kinds;
  });
  for (const char* file : goldenFiles) {
    for (const auto& [name, bytes] : GoldenCasesIn(file)) {
      SCOPED_TRACE(std::string(file) + " " + name);
      MemoryStream whole{std::span<const uint8_t>(bytes)};
      InputStream input(&whole, &codec);
      try {
        input.GetExtAny();
      } catch (const Exception&) {
        continue;  // not one whole tagged record
      }
      if (whole.Position() != whole.Length()) continue;
      EXPECT_EQ(FirstCutNotAtEof(bytes, &codec, readAny), "");
      ++count.cases;
    }
  }
  return count;
}

}  // namespace CommonLang::testing
