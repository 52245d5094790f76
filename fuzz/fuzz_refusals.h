#pragma once

// What the zone-data fuzzers accept as a decoder's refusal: the library's
// own error kinds (CommonLang::Exception and below), also when a loader
// wraps them or only logs them. Any other error kind reaching a catch or a
// log line (std::out_of_range, std::bad_alloc, a JSON library error, ...)
// aborts the run so libFuzzer keeps the input.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <span>
#include <string_view>

#include "base/lang/console.h"
#include "base/lang/exceptions.h"
#include "base/log/logger.h"
#include "base/log/logger_factory.h"

namespace tolvane_fuzz {

[[noreturn]] inline void Unexpected(std::string_view where, const std::exception& e) {
  std::fprintf(stderr, "%.*s: unexpected error kind: %s\n", static_cast<int>(where.size()), where.data(), e.what());
  std::abort();
}

// Aborts unless `e` and every error it wraps are the library's own kinds.
inline void CheckRefusal(std::string_view where, const std::exception& e) {
  const auto* own = dynamic_cast<const CommonLang::Exception*>(&e);
  if (own == nullptr) Unexpected(where, e);
  if (own->InnerException() == nullptr) return;
  try {
    std::rethrow_exception(own->InnerException());
  } catch (const std::exception& inner) {
    CheckRefusal(where, inner);
  } catch (...) {
    std::fprintf(stderr, "%.*s: a wrapped error that is not an exception\n", static_cast<int>(where.size()),
                 where.data());
    std::abort();
  }
}

// Prints nothing (the fuzzers would spend their time on the console) and
// checks each logged error.
class RefusalLogger : public CommonLang::Logger {
 public:
  void LogLevelInternal(uint32_t, const CommonLang::FormatArg&, std::span<const CommonLang::FormatArg>,
                        const std::exception* exception) override {
    if (exception != nullptr) CheckRefusal("logged", *exception);
  }
  void Print(std::string_view) override {}
};

class RefusalLoggerFactory : public CommonLang::LoggerFactory {
 public:
  CommonLang::Ref<CommonLang::Logger> CreateLogger(const CommonLang::Str&) override {
    return CommonLang::New<RefusalLogger>();
  }
};

class SilentConsole : public CommonLang::ConsoleSink {
 public:
  void WriteLine(std::string_view) override {}
};

// Installs the checking loggers and silences the console.
inline void InstallRefusalLogging() {
  CommonLang::LoggerFactory::SetFactory(CommonLang::New<RefusalLoggerFactory>());
  CommonLang::Console::SetSink(std::make_shared<SilentConsole>());
}

}  // namespace tolvane_fuzz
