#include "netlib/reactor.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <string>

#include "base/log/logger_factory.h"

namespace CommonNetWork {

namespace {

constexpr uint64_t kReactorWakeId = 0;
constexpr int kReactorBatch = 64;

// Stops the reactor when the process ends, before the objects its
// handlers may reach are destroyed (they were made before it, so they go
// after it).
struct ReactorProcessHolder {
  std::shared_ptr<Reactor> reactor = std::make_shared<Reactor>();
  ~ReactorProcessHolder() {
    reactor->Stop();
    // Ended from a completion (exit() there): the loop still runs this
    // handler's frame, so the reactor must outlive it.
    if (reactor->InReactorThread()) (void)new std::shared_ptr<Reactor>(std::move(reactor));
  }
};

}  // namespace

std::shared_ptr<Reactor> Reactor::Instance() {
  static ReactorProcessHolder holder;
  return holder.reactor;
}

Reactor::Reactor() : log(CommonLang::LoggerFactory::GetLogger("Reactor")) {
  mEpoll = epoll_create1(EPOLL_CLOEXEC);
  mWakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (mEpoll < 0 || mWakeFd < 0) {
    log->Error(std::string("network reactor not started: ") + std::strerror(errno));
    mStopping = true;
    return;
  }
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.u64 = kReactorWakeId;
  epoll_ctl(mEpoll, EPOLL_CTL_ADD, mWakeFd, &ev);
  mThread = std::thread([this] { Run(); });
}

Reactor::~Reactor() {
  Stop();
  if (mWakeFd >= 0) close(mWakeFd);
  if (mEpoll >= 0) close(mEpoll);
}

void Reactor::Stop() {
  if (!mStopping.exchange(true)) Wake();
  if (mThread.joinable()) {
    if (std::this_thread::get_id() == mThread.get_id()) {
      mThread.detach();  // stopping from a handler: the loop ends after it returns
      return;
    }
    mThread.join();
  }
  // Dropped outside the lock: releasing a handler may run its destructor,
  // which may come back here.
  std::unordered_map<uint64_t, std::shared_ptr<ReactorHandler>> handlers;
  std::vector<std::function<void()>> posted;
  std::multimap<std::chrono::steady_clock::time_point, std::function<void()>> timers;
  {
    std::lock_guard<std::mutex> lock(mLock);
    handlers.swap(mHandlers);
    posted.swap(mPosted);
    timers.swap(mTimers);
  }
}

bool Reactor::Watch(int fd, uint64_t id, uint32_t events, bool modify,
                    const std::shared_ptr<ReactorHandler>& handler, int32_t& error) {
  if (mStopping.load()) {
    error = ESHUTDOWN;
    return false;
  }
  if (!modify) {
    std::lock_guard<std::mutex> lock(mLock);
    mHandlers[id] = handler;  // before the watch, so its first event finds it
  }
  epoll_event ev{};
  ev.events = events;
  ev.data.u64 = id;
  if (epoll_ctl(mEpoll, modify ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, fd, &ev) == 0) return true;
  error = errno;
  if (!modify) {
    std::shared_ptr<ReactorHandler> dropped;
    std::lock_guard<std::mutex> lock(mLock);
    const auto it = mHandlers.find(id);
    if (it != mHandlers.end()) {
      dropped = std::move(it->second);
      mHandlers.erase(it);
    }
    // `dropped` outlives the lock; the caller still holds its own reference.
  }
  return false;
}

std::shared_ptr<ReactorHandler> Reactor::Unwatch(int fd, uint64_t id) {
  epoll_event ev{};
  epoll_ctl(mEpoll, EPOLL_CTL_DEL, fd, &ev);
  std::lock_guard<std::mutex> lock(mLock);
  const auto it = mHandlers.find(id);
  if (it == mHandlers.end()) return nullptr;
  std::shared_ptr<ReactorHandler> handler = std::move(it->second);
  mHandlers.erase(it);
  return handler;
}

bool Reactor::Post(std::function<void()> work) {
  {
    std::lock_guard<std::mutex> lock(mLock);
    if (mStopping.load()) return false;
    mPosted.push_back(std::move(work));
  }
  Wake();
  return true;
}

bool Reactor::Poke(const std::shared_ptr<ReactorHandler>& handler) {
  return Post([handler] { handler->HandleEvents(0); });
}

bool Reactor::PostAfter(std::chrono::milliseconds delay, std::function<void()> work) {
  {
    std::lock_guard<std::mutex> lock(mLock);
    if (mStopping.load()) return false;
    mTimers.emplace(std::chrono::steady_clock::now() + delay, std::move(work));
  }
  Wake();  // the loop's wait may end sooner now
  return true;
}

int Reactor::RunDue() {
  for (;;) {
    std::function<void()> work;
    {
      std::lock_guard<std::mutex> lock(mLock);
      if (mTimers.empty()) return -1;
      const auto now = std::chrono::steady_clock::now();
      const auto first = mTimers.begin();
      if (first->first > now) {
        // Rounded up, so the loop never wakes just before the time.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(first->first - now).count();
        return static_cast<int>(std::min<int64_t>(wait, 60 * 1000));
      }
      work = std::move(first->second);
      mTimers.erase(first);
    }
    try {
      work();
    } catch (const std::exception& e) {
      log->Error("network completion failed", e);
    } catch (...) {
      log->Error("network completion failed");
    }
  }
}

void Reactor::Wake() {
  const uint64_t one = 1;
  while (write(mWakeFd, &one, sizeof one) < 0 && errno == EINTR) {
  }
}

void Reactor::RunPosted() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard<std::mutex> lock(mLock);
    work.swap(mPosted);
  }
  for (auto& w : work) {
    try {
      w();
    } catch (const std::exception& e) {
      log->Error("network completion failed", e);
    } catch (...) {
      log->Error("network completion failed");
    }
    w = nullptr;  // release what it holds now, on this thread
  }
}

void Reactor::Run() {
  mThreadId.store(std::this_thread::get_id());
  epoll_event events[kReactorBatch];
  int wait = -1;
  while (!mStopping.load()) {
    const int n = epoll_wait(mEpoll, events, kReactorBatch, wait);
    if (n < 0) {
      if (errno == EINTR) {
        wait = RunDue();
        continue;
      }
      log->Error(std::string("network reactor stopped: ") + std::strerror(errno));
      break;
    }
    bool posted = false;
    for (int i = 0; i < n && !mStopping.load(); ++i) {
      const uint64_t id = events[i].data.u64;
      if (id == kReactorWakeId) {
        uint64_t count = 0;
        while (read(mWakeFd, &count, sizeof count) < 0 && errno == EINTR) {
        }
        posted = true;
        continue;
      }
      std::shared_ptr<ReactorHandler> handler;
      {
        std::lock_guard<std::mutex> lock(mLock);
        const auto it = mHandlers.find(id);
        if (it != mHandlers.end()) handler = it->second;
      }
      if (handler == nullptr) continue;  // closed after the event was fetched
      try {
        handler->HandleEvents(events[i].events);
      } catch (const std::exception& e) {
        log->Error("network completion failed", e);
      } catch (...) {
        log->Error("network completion failed");
      }
    }
    if (posted && !mStopping.load()) RunPosted();
    wait = mStopping.load() ? -1 : RunDue();
  }
}

}  // namespace CommonNetWork
