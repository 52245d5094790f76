#pragma once

// NetError: the notifier of download and connection failures during the
// start-up resource loading. Callbacks are held once each, newest last;
// both ShowError forms walk them from the newest to the oldest, and a
// callback that throws is removed while the walk goes on. A callback is
// known by its identity: the function for a plain function, the script
// function for a script's callback (the binding passes it), so registering
// the same one again moves it to the end.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class NetError {
 public:
  enum class ErrorCode : int32_t { None = 0, ConnectError = 1, DifferentVersion = 2 };
  using Callback = std::function<void(ErrorCode)>;

  // The one notifier, made on first use.
  static NetError& Instance();

  using PlainCallback = void (*)(ErrorCode);

  // Removes the callback of `identity` if present, then appends `callback`
  // under it. A null identity or an empty callback registers nothing.
  void Regist(Callback callback, const void* identity);
  void Regist(PlainCallback callback) { Regist(callback, reinterpret_cast<const void*>(callback)); }
  // Removes the callback of `identity` if present.
  void UnRegist(const void* identity);
  void UnRegist(PlainCallback callback) { UnRegist(reinterpret_cast<const void*>(callback)); }
  // ConnectError to every callback when `text` contains "Cannot connect to
  // destination"; otherwise nothing.
  void ShowError(std::string_view text);
  // `code` to every callback unless it is None.
  void ShowError(ErrorCode code);

  size_t Count() const noexcept { return uiCallbackList.size(); }
  void Clear() { uiCallbackList.clear(); }

 private:
  NetError() = default;
  void Walk(ErrorCode code);

  struct Entry {
    const void* identity;
    std::shared_ptr<Callback> callback;  // shared: a walk outlives a removal
  };
  std::vector<Entry> uiCallbackList;
};
