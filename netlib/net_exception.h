#pragma once

// NetException: the error type of the message sessions. A session hands it
// to its error notification; nothing is thrown back to a caller of Send.

#include <exception>
#include <string>

#include "base/lang/exceptions.h"

namespace CommonNetWork {

class NetException : public CommonLang::Exception {
 public:
  explicit NetException(std::string message, std::exception_ptr inner = nullptr)
      : Exception(std::move(message), std::move(inner)) {}
  const char* KindName() const noexcept override { return "NetException"; }
};

}  // namespace CommonNetWork
