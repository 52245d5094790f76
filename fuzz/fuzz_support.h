#pragma once

// Shared by the fuzz targets: what counts as a decoder's refusal, logging
// that prints nothing but checks every error it is handed, and a bound on
// the heap a decoder may keep for its input.
//
// A refusal is one of the library's own error kinds (CommonLang::Exception
// and below, wrapped ones included). Anything else that reaches a catch of
// ours or a log line (std::out_of_range, std::bad_alloc, ...) aborts, so
// libFuzzer keeps the input: decoders that catch and log would otherwise
// hide it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <sanitizer/allocator_interface.h>

#include "base/binding/xml_util.h"
#include "base/lang/console.h"
#include "base/lang/exceptions.h"
#include "base/lang/str.h"
#include "base/lang/utf.h"
#include "base/log/logger.h"
#include "base/log/logger_factory.h"

namespace tolvane_fuzz {

[[noreturn]] inline void Fail(std::string_view what, std::string_view detail) {
  std::fprintf(stderr, "fuzz: %.*s: %.*s\n", static_cast<int>(what.size()), what.data(),
               static_cast<int>(detail.size()), detail.data());
  std::abort();
}

// The same, with the text of the error that caused it, if any.
[[noreturn]] inline void FailWith(std::string_view what, const std::exception* e) {
  Fail(what, e != nullptr ? std::string_view(e->what()) : std::string_view("(no error)"));
}

// Bytes in upper-case hex, for showing two encodings that differ.
inline std::string Hex(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const uint8_t b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}
inline std::string Hex(std::string_view bytes) {
  return Hex(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

// The input as the text loaders see a file: malformed UTF-8 replaced.
inline CommonLang::Str AsText(const uint8_t* data, size_t size) {
  return CommonLang::Str(
      CommonLang::SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(data), size)));
}

// The input parsed as an XML document; null when it is not XML.
inline CommonLang::Ref<CommonLang::XmlDocument> ParsedXml(const uint8_t* data, size_t size) {
  try {
    return CommonLang::XmlUtil::LoadXML(std::span<const uint8_t>(data, size));
  } catch (const CommonLang::XmlException&) {
    return nullptr;
  }
}

// Runs `read`; the refusals the record streams document (and so every
// decoder built on them) end it quietly, anything else goes on up.
template <class F>
void RecordRefusable(F&& read) {
  try {
    read();
  } catch (const CommonLang::IOException&) {
  } catch (const CommonLang::InvalidCastException&) {
  } catch (const CommonLang::FormatException&) {
  } catch (const CommonLang::OverflowException&) {
  } catch (const CommonLang::XmlException&) {
  } catch (const CommonLang::ArgumentOutOfRangeException& e) {
    // The sync messages refuse a negative element count so.
    if (e.ParamName() != "capacity") throw;
  }
}

// Aborts unless `e`, and every error it wraps, is the library's own kind.
inline void CheckRefusal(std::string_view where, const std::exception& e) {
  const auto* own = dynamic_cast<const CommonLang::Exception*>(&e);
  if (own == nullptr) Fail(where, std::string("not a library error: ") + e.what());
  if (own->InnerException() == nullptr) return;
  try {
    std::rethrow_exception(own->InnerException());
  } catch (const std::exception& inner) {
    CheckRefusal(where, inner);
  } catch (...) {
    Fail(where, "wraps something that is not an exception");
  }
}

class CheckingLogger : public CommonLang::Logger {
 public:
  void LogLevelInternal(uint32_t, const CommonLang::FormatArg&,
                        std::span<const CommonLang::FormatArg>,
                        const std::exception* exception) override {
    if (exception != nullptr) CheckRefusal("logged", *exception);
  }
  void Print(std::string_view) override {}
};

class CheckingLoggerFactory : public CommonLang::LoggerFactory {
 public:
  CommonLang::Ref<CommonLang::Logger> CreateLogger(const CommonLang::Str&) override {
    return CommonLang::New<CheckingLogger>();
  }
};

class SilentConsole : public CommonLang::ConsoleSink {
 public:
  void WriteLine(std::string_view) override {}
};

// Heap kept by what a decoder built from `size` bytes, measured from when
// this was made: past a generous multiple of the input it counts as a
// failure (a count or size that the bytes do not back, multiplied).
class HeapGrowth {
 public:
  static constexpr size_t kFloor = size_t{64} << 20;
  static constexpr size_t kPerInputByte = 4096;

  void Check(std::string_view what, size_t size) const {
    const size_t now = __sanitizer_get_current_allocated_bytes();
    if (now > mStart && now - mStart > kFloor + kPerInputByte * size)
      Fail(what, std::to_string((now - mStart) >> 20) + " MiB kept for " + std::to_string(size) +
                     " input bytes");
  }

 private:
  size_t mStart = __sanitizer_get_current_allocated_bytes();
};

// Call first, before anything asks for a logger (loggers are kept in
// statics once made).
inline void InstallCheckingLogs() {
  CommonLang::LoggerFactory::SetFactory(CommonLang::New<CheckingLoggerFactory>());
  CommonLang::Console::SetSink(std::make_shared<SilentConsole>());
}

// Removes `folder` (a target's scratch folder under the temporary one)
// when the run ends normally, so runs leave nothing behind; a crash keeps
// it for the replay.
inline void RemoveAtExit(const std::filesystem::path& folder) {
  static std::vector<std::filesystem::path> folders;  // made before the handler is registered
  if (folders.empty())
    std::atexit([] {
      std::error_code ignored;
      for (const auto& f : folders) std::filesystem::remove_all(f, ignored);
    });
  folders.push_back(folder);
}

}  // namespace tolvane_fuzz
