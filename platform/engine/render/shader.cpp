/*
 * Keeps one process-wide table from name to shader; a lookup either returns the stored object or
 * makes and stores it.
 */
#include "platform/engine/render/shader.h"

#include <map>
#include <mutex>

namespace Platform::Engine {

namespace {

struct RenderShaderTable {
  std::mutex lock;
  // The transparent comparison lets Find search with a string_view, without building a std::string
  // first.
  std::map<std::string, std::shared_ptr<const Shader>, std::less<>> byName;
};

RenderShaderTable& RenderShaders() {
  static RenderShaderTable table;  // lives to the process's end: materials may outlive any runtime
  return table;
}

}  // namespace

std::shared_ptr<const Shader> Shader::Find(std::string_view name) {
  if (name.empty()) return nullptr;
  RenderShaderTable& table = RenderShaders();
  // Held from lookup to insertion, so two threads asking for the same new name get one object.
  const std::lock_guard<std::mutex> guard(table.lock);
  const auto found = table.byName.find(name);
  if (found != table.byName.end()) return found->second;
  auto made = std::make_shared<const Shader>(std::string(name));
  table.byName.emplace(std::string(name), made);
  return made;
}

}  // namespace Platform::Engine
