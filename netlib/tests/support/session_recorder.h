#pragma once

// A session listener for tests that writes every notification as one line,
// in arrival order: "opened", "closed", "recv <id>:<text>",
// "sent <id>:<text>" (messages of the test codec; "?" for others) and
// "error <message>".

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "netlib/i_net_session.h"
#include "netlib/tests/support/test_session_codec.h"

namespace CommonNetWork::Testing {

class SessionRecorder : public INetSessionListener {
 public:
  // Runs after the received line is written, on the session's thread.
  std::function<void(INetSession&, const Ref<CommonLang::Object>&)> onReceived;

  void sessionOpened(INetSession&) override { Add("opened"); }
  void sessionClosed(INetSession&) override { Add("closed"); }
  void messageReceived(INetSession& s, const Ref<CommonLang::Object>& data) override {
    Add("recv " + Describe(data));
    if (onReceived) onReceived(s, data);
  }
  void messageSent(INetSession&, const Ref<CommonLang::Object>& data) override { Add("sent " + Describe(data)); }
  void onError(INetSession&, const std::exception_ptr& err) override { Add("error " + ErrorText(err)); }

  std::vector<std::string> Lines() const {
    std::lock_guard<std::mutex> hold(mLock);
    return mLines;
  }
  // The lines that start with `prefix`.
  std::vector<std::string> Starting(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& l : Lines())
      if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
  }
  // Waits until some line starts with `prefix`.
  bool WaitFor(const std::string& prefix, int timeoutMs = 3000) const {
    return Wait(timeoutMs, [&] {
      for (const auto& l : mLines)
        if (l.rfind(prefix, 0) == 0) return true;
      return false;
    });
  }
  // Waits until `line` itself is there.
  bool WaitLine(const std::string& line, int timeoutMs = 3000) const {
    return Wait(timeoutMs, [&] {
      for (const auto& l : mLines)
        if (l == line) return true;
      return false;
    });
  }
  bool WaitLines(size_t count, int timeoutMs = 3000) const {
    return Wait(timeoutMs, [&] { return mLines.size() >= count; });
  }

  static std::string ErrorText(const std::exception_ptr& err) {
    try {
      std::rethrow_exception(err);
    } catch (const std::exception& e) {
      return e.what();
    } catch (...) {
      return "?";
    }
  }

 private:
  static std::string Describe(const Ref<CommonLang::Object>& data) {
    auto* m = dynamic_cast<TestSessionMessage*>(data.get());
    return m == nullptr ? std::string("?") : std::to_string(m->MessageID()) + ":" + m->Text.str();
  }
  template <class Pred>
  bool Wait(int timeoutMs, Pred pred) const {
    std::unique_lock<std::mutex> hold(mLock);
    return mChanged.wait_for(hold, std::chrono::milliseconds(timeoutMs), pred);
  }
  void Add(std::string line) {
    {
      std::lock_guard<std::mutex> hold(mLock);
      mLines.push_back(std::move(line));
    }
    mChanged.notify_all();
  }

  mutable std::mutex mLock;
  mutable std::condition_variable mChanged;
  std::vector<std::string> mLines;
};

}  // namespace CommonNetWork::Testing
