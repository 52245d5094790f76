#pragma once

// The assets the resource layer hands out: texts (scripts, tables) and
// object templates. An asset is immutable once loaded and shared by every
// loader that holds it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/engine_object.h"
#include "platform/engine/scene_description.h"

namespace Resource {

enum class AssetType : int32_t { Text = 0, GameObject = 1 };

class Asset {
 public:
  virtual ~Asset() = default;
  Asset(const Asset&) = delete;
  Asset& operator=(const Asset&) = delete;

  // The full asset name it was loaded by ("Assets/ABResource/...").
  const std::string& Name() const noexcept { return mName; }
  virtual AssetType Type() const noexcept = 0;

 protected:
  explicit Asset(std::string name) : mName(std::move(name)) {}

 private:
  std::string mName;
};

// A text asset: its bytes as read.
class TextAsset final : public Asset {
 public:
  static constexpr AssetType kType = AssetType::Text;
  TextAsset(std::string name, std::string bytes)
      : Asset(std::move(name)), mBytes(std::move(bytes)) {}
  AssetType Type() const noexcept override { return kType; }
  const std::string& Bytes() const noexcept { return mBytes; }

 private:
  std::string mBytes;
};

// An object template, built into a runtime on request.
class GameObjectAsset final : public Asset {
 public:
  static constexpr AssetType kType = AssetType::GameObject;
  GameObjectAsset(std::string name,
                  std::shared_ptr<const Platform::Engine::ObjectDescription> description)
      : Asset(std::move(name)), mDescription(std::move(description)) {}
  AssetType Type() const noexcept override { return kType; }
  const Platform::Engine::ObjectDescription& Description() const noexcept { return *mDescription; }
  // Builds a new object from the template (see BuildObject for failures).
  Platform::Engine::Handle<Platform::Engine::SceneObject> Instantiate(
      Platform::Engine::Runtime& runtime, Platform::Engine::Transform* parent = nullptr) const {
    return Platform::Engine::BuildObject(runtime, *mDescription, parent);
  }

 private:
  std::shared_ptr<const Platform::Engine::ObjectDescription> mDescription;
};

}  // namespace Resource
