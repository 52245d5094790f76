#pragma once

// ResourceSingleton<T>: the lazily made manager singletons of the resource
// layer (T derives from ResourceSingleton<T>). The first Instance() makes
// a T, stores it and then calls its Init(); a failed Init is logged and the
// instance is handed out all the same. UnInit() lets go of the instance, so
// the next Instance() makes a new one.
//
// T may name itself for the log with `static constexpr const char*
// kTypeName`.
//
// Instance() hands out shared ownership, so an UnInit() called through it
// never frees the object under its own call.
//
// Threading: main thread only.

#include <memory>
#include <string>
#include <typeinfo>

namespace ResourceSingletonLog {
// Writes "[ResourceSingleton] getInstance().Init() failed, type={0}".
void InitFailed(const std::string& typeName);
}  // namespace ResourceSingletonLog

template <class T>
class ResourceSingleton {
 public:
  virtual ~ResourceSingleton() = default;

  static std::shared_ptr<T> Instance() {
    if (m_instance == nullptr) {
      std::shared_ptr<T> made(new T());
      m_instance = made;
      if (!made->Init()) ResourceSingletonLog::InitFailed(TypeName());
    }
    return m_instance;
  }
  // Returns the instance without making one (null when there is none).
  static std::shared_ptr<T> Peek() noexcept { return m_instance; }

  // Returns true.
  virtual bool Init() { return true; }
  // Lets go of the instance; returns true.
  virtual bool UnInit() {
    m_instance.reset();
    return true;
  }

  // Test hook: UnInit()s the instance, if any, so the next Instance()
  // starts clean.
  static void TEST_Reset() {
    if (std::shared_ptr<T> instance = m_instance) instance->UnInit();
    m_instance.reset();
  }

 protected:
  ResourceSingleton() = default;
  ResourceSingleton(const ResourceSingleton&) = delete;
  ResourceSingleton& operator=(const ResourceSingleton&) = delete;

  static inline std::shared_ptr<T> m_instance;

 private:
  // T's name in the log: its kTypeName when it has one.
  static std::string TypeName() {
    if constexpr (requires { T::kTypeName; }) {
      return T::kTypeName;
    } else {
      return typeid(T).name();
    }
  }
};
