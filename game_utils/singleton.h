#pragma once

// Singleton<T>: one lazily made instance of T for the main thread. The
// first read of instance() makes a T, stores it and then runs Init on it,
// so instance() inside Init already returns the new object. Release
// forgets the instance without calling anything on it; the next read makes
// a fresh one. Holders of the old instance keep it alive.
//
// REQUIRES: T derives from Singleton<T> and has a public default
// constructor. Threading: main thread only (no lock).

#include <memory>

template <class T>
class Singleton {
 public:
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;
  virtual ~Singleton() = default;

  // A constructor that throws leaves the slot absent; the next read tries
  // again.
  static const std::shared_ptr<T>& instance() {
    if (m_instance == nullptr) {
      m_instance = std::make_shared<T>();
      m_instance->Init();
    }
    return m_instance;
  }
  static void Release() noexcept { m_instance.reset(); }

  // Does nothing; called on instance() it only forces the creation.
  void Startup() const noexcept {}

  virtual void Init() {}
  // Never called by this class; the subclass's own users call it.
  virtual void Dispose() = 0;

 protected:
  Singleton() = default;

 private:
  inline static std::shared_ptr<T> m_instance;
};
