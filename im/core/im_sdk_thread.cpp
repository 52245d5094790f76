/*
 * Runs the chat thread: each pass delivers events, sleeps, counts itself and, when the count is
 * full, starts the user fetch. The loop and direct callers share one pass routine, whose result
 * says whether the loop goes on. The running flag ends both the loop and a sleep in progress.
 * Delivery and fetch catch their exceptions separately, because one that left the thread function
 * would terminate the process.
 */
#include "im/core/im_sdk_thread.h"

#include <chrono>
#include <exception>
#include <string>

#include "game_utils/fun.h"
#include "game_utils/loom.h"
#include "im/core/im_event_manager.h"
#include "im/core/im_user_ctrl.h"

namespace {

std::string FailureText() {
  try {
    // Rethrows the exception being handled to learn its type, so this must be called from inside a
    // catch block; with none active, a bare throw terminates.
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown failure";
  }
}

// The error log belongs to the main thread.
void PostFailure(std::string text) {
  Loom::QueueOnMainThread([text = std::move(text)] { Fun::LogErr(text); });
}

}  // namespace

IMSDKThread::IMSDKThread(bool start) {
  if (start) thread = std::thread([this] { Run(); });
}

IMSDKThread::~IMSDKThread() { Join(); }

void IMSDKThread::Stop() {
  {
    // The flag changes under the sleep lock, so the change can't fall between the sleeper's check
    // and its wait, where the notify would be lost.
    std::lock_guard<std::mutex> lock(mSleepLock);
    isRunning = false;
  }
  mWake.notify_all();
}

void IMSDKThread::Join() {
  Stop();
  if (!thread.joinable()) return;
  if (thread.get_id() == std::this_thread::get_id()) {
    thread.detach();  // stopped from its own pass: it ends when that pass returns
    return;
  }
  thread.join();
}

void IMSDKThread::Run() {
  while (isRunning) {
    if (!Pass(true)) return;
  }
  Fun::OutputLog(2, " IMSDKThread  out");
}

bool IMSDKThread::Pass(bool sleep) {
  try {
    IMEventManager::GetInstance().Update();
  } catch (...) {
    PostFailure(FailureText());
    return true;  // a failed delivery is neither slept nor counted
  }
  if (sleep) {
    std::unique_lock<std::mutex> lock(mSleepLock);
    mWake.wait_for(lock, std::chrono::milliseconds(kPassSleepMs), [this] { return !isRunning.load(); });
  }
  // fetch_add returns the old count: at 8, 8 + 1 = 9 is below 10 and the pass ends here; at 9 it
  // goes on to the fetch.
  if (passCount.fetch_add(1) + 1 < kFetchEveryPasses) return true;
  if (!isRunning) return false;
  // Reset before the fetch, so a fetch that throws is tried again after ten more counted passes,
  // not on the next one.
  passCount = 0;
  try {
    IMUserCtrl::Update();
  } catch (...) {
    PostFailure(FailureText());
  }
  return true;
}
