#pragma once

#include "base/lang/object.h"
#include "base/lang/str.h"
#include "base/log/list_logger.h"
#include "base/log/logger_factory.h"

namespace CommonAIClient::testing_log {

// Keeps the client driver's logger when it is made, to read what the
// driver logged.
class KeepingLoggerFactory : public CommonLang::LoggerFactory {
 public:
  CommonLang::Ref<CommonLang::Logger> CreateLogger(const CommonLang::Str& name) override {
    auto logger = CommonLang::New<CommonLang::ListLogger>(name);
    if (name.str() == "ZoneClient") kept = logger;
    return logger;
  }
  CommonLang::Ref<CommonLang::ListLogger> kept;
};

}  // namespace CommonAIClient::testing_log
