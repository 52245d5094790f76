#pragma once

// Shader: a named program materials draw with. Here it is only its name
// and the render queue its materials use unless they set their own.
//
// Find hands out one shared shader per name for the whole process, so two
// lookups of a name give the same object (compare by pointer). Shaders
// are immutable. Threading: any thread.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Platform::Engine {

class Shader {
 public:
  // The queue of opaque geometry; every shader Find makes uses it.
  static constexpr int32_t kDefaultRenderQueue = 2000;

  explicit Shader(std::string name, int32_t renderQueue = kDefaultRenderQueue)
      : mName(std::move(name)), mRenderQueue(renderQueue) {}

  // Returns the process's shader named `name`, made on first use. Null
  // for an empty name.
  static std::shared_ptr<const Shader> Find(std::string_view name);

  const std::string& GetName() const noexcept { return mName; }
  int32_t GetRenderQueue() const noexcept { return mRenderQueue; }

 private:
  std::string mName;
  int32_t mRenderQueue;
};

}  // namespace Platform::Engine
