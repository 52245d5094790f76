#include "base/lang/exceptions.h"

namespace CommonLang {

namespace {

// Deep enough for any real chain; a cycle of causes cannot run away.
constexpr int kMaxCauses = 16;

void AppendCause(std::string& text, const std::exception_ptr& cause) {
  try {
    std::rethrow_exception(cause);
  } catch (const std::exception& inner) {
    const std::string_view message = inner.what();
    if (!message.empty() && text.find(message) == std::string::npos) {
      text += ": ";
      text += message;
    }
  } catch (...) {
  }
}

}  // namespace

std::string ErrorTextWithCauses(const std::exception& e) {
  std::string text = e.what();
  const auto* own = dynamic_cast<const Exception*>(&e);
  std::exception_ptr cause;  // keeps the error `own` points into alive
  for (int depth = 0; own != nullptr && own->InnerException() != nullptr && depth < kMaxCauses; ++depth) {
    std::exception_ptr next = own->InnerException();  // copied before the old cause goes
    cause = std::move(next);
    AppendCause(text, cause);
    own = nullptr;
    try {
      std::rethrow_exception(cause);
    } catch (const Exception& inner) {
      own = &inner;
    } catch (...) {
    }
  }
  return text;
}

std::string ErrorTextWithCauses(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return ErrorTextWithCauses(e);
  } catch (...) {
    return "an error of unknown kind";
  }
}

}  // namespace CommonLang
