#pragma once

// A system library opened by its soname when first needed, for the ones a
// short command should not pay to map.

#include <string>

namespace Platform {

class SharedLibrary {
 public:
  // Opens `soname`. Throws std::runtime_error naming it when it cannot.
  explicit SharedLibrary(const char* soname);
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;
  // Kept open for the process: its functions stay in tables.

  // The function `name`, cast to `Fn`. Throws naming the library and the
  // function when it has none.
  template <typename Fn>
  void Take(Fn& into, const char* name) const {
    into = reinterpret_cast<Fn>(Symbol(name));
  }

  const std::string& Name() const noexcept { return mName; }

 private:
  void* Symbol(const char* name) const;

  std::string mName;
  void* mHandle = nullptr;
};

}  // namespace Platform
