#pragma once

// Error kinds of the library. The message is the system's own text (kind
// names such as "IllegalArgumentException" included where a caller expects
// them); `KindName()` names the kind for logs and Lua errors.

#include <exception>
#include <string>
#include <string_view>

namespace CommonLang {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message = "Exception of type 'Exception' was thrown.",
                     std::exception_ptr inner = nullptr)
      : mMessage(std::move(message)), mInner(std::move(inner)) {}

  const char* what() const noexcept override { return mMessage.c_str(); }
  const std::string& Message() const noexcept { return mMessage; }
  // The error that caused this one, or null.
  const std::exception_ptr& InnerException() const noexcept { return mInner; }
  // The text of the calling code, where it was recorded; usually empty.
  const std::string& StackTrace() const noexcept { return mStackTrace; }
  void SetStackTrace(std::string trace) { mStackTrace = std::move(trace); }
  virtual const char* KindName() const noexcept { return "Exception"; }

 private:
  std::string mMessage;
  std::exception_ptr mInner;
  std::string mStackTrace;
};

#define CL_DECLARE_EXCEPTION(Name, Base, DefaultMessage)                       \
  class Name : public Base {                                                   \
   public:                                                                     \
    explicit Name(std::string message = DefaultMessage,                        \
                  std::exception_ptr inner = nullptr)                          \
        : Base(std::move(message), std::move(inner)) {}                        \
    const char* KindName() const noexcept override { return #Name; }           \
  }

// An argument error names the parameter it is about.
class ArgumentException : public Exception {
 public:
  explicit ArgumentException(std::string message = "Value does not fall within the expected range.",
                             std::string paramName = {}, std::exception_ptr inner = nullptr)
      : Exception(std::move(message), std::move(inner)), mParamName(std::move(paramName)) {}
  const std::string& ParamName() const noexcept { return mParamName; }
  const char* KindName() const noexcept override { return "ArgumentException"; }

 private:
  std::string mParamName;
};

class ArgumentNullException : public ArgumentException {
 public:
  explicit ArgumentNullException(std::string paramName,
                                 std::string message = "Value cannot be null.")
      : ArgumentException(std::move(message), std::move(paramName)) {}
  const char* KindName() const noexcept override { return "ArgumentNullException"; }
};

class ArgumentOutOfRangeException : public ArgumentException {
 public:
  explicit ArgumentOutOfRangeException(
      std::string paramName, std::string message = "Specified argument was out of the range of valid values.")
      : ArgumentException(std::move(message), std::move(paramName)) {}
  const char* KindName() const noexcept override { return "ArgumentOutOfRangeException"; }
};

// Adding a key that is already present.
class DuplicateKeyException : public ArgumentException {
 public:
  explicit DuplicateKeyException(std::string message = "An item with the same key has already been added.")
      : ArgumentException(std::move(message), "key") {}
  const char* KindName() const noexcept override { return "DuplicateKeyException"; }
};

CL_DECLARE_EXCEPTION(KeyNotFoundException, Exception,
                     "The given key was not present in the dictionary.");
CL_DECLARE_EXCEPTION(InvalidOperationException, Exception,
                     "Operation is not valid due to the current state of the object.");
CL_DECLARE_EXCEPTION(InvalidCastException, Exception, "Specified cast is not valid.");
CL_DECLARE_EXCEPTION(NullReferenceException, Exception, "Object reference not set to an instance of an object.");
CL_DECLARE_EXCEPTION(OverflowException, Exception, "Arithmetic operation resulted in an overflow.");
CL_DECLARE_EXCEPTION(FormatException, Exception, "Input string was not in a correct format.");
CL_DECLARE_EXCEPTION(IOException, Exception, "I/O error occurred.");
CL_DECLARE_EXCEPTION(EndOfStreamException, IOException, "Unable to read beyond the end of the stream.");
CL_DECLARE_EXCEPTION(NotSupportedException, Exception, "Specified method is not supported.");
CL_DECLARE_EXCEPTION(NotImplementedException, Exception, "The method or operation is not implemented.");
CL_DECLARE_EXCEPTION(IndexOutOfRangeException, Exception,
                     "Index was outside the bounds of the array.");
CL_DECLARE_EXCEPTION(MissingMethodException, Exception, "Constructor on type not found.");
CL_DECLARE_EXCEPTION(MemberAccessException, Exception, "Cannot create an abstract class.");
CL_DECLARE_EXCEPTION(AmbiguousMatchException, Exception, "Ambiguous match found.");

// Returns the message of any error: our own kinds and std::exception alike.
inline std::string_view ErrorMessage(const std::exception& e) noexcept { return e.what(); }
// The message followed by those of the errors that caused it ("outer:
// inner: …"), so a wrapped script error keeps the script's own words. An
// inner message already inside the outer one is not repeated.
std::string ErrorTextWithCauses(const std::exception& e);
// The same for a caught error of any kind.
std::string ErrorTextWithCauses(const std::exception_ptr& error);
// Returns the recorded stack text of our own kinds, or empty.
inline std::string_view ErrorStackTrace(const std::exception& e) noexcept {
  const auto* own = dynamic_cast<const Exception*>(&e);
  return own != nullptr ? std::string_view(own->StackTrace()) : std::string_view();
}

}  // namespace CommonLang
