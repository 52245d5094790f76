#pragma once

// BuiltinResources: the resources built into the application itself (the
// channel file among them), read without the resource layer's bundles or
// updates. The host installs their root at start-up; with none installed,
// they are the folder "res" of the working directory.
//
// Threading: main thread only.

#include <memory>

#include "platform/engine/resource_root.h"

// The installed root.
const Platform::Engine::ResourceRoot& BuiltinResources();
// Installs `root` (null: the default); returns the root it replaces.
std::shared_ptr<const Platform::Engine::ResourceRoot> SetBuiltinResources(
    std::shared_ptr<const Platform::Engine::ResourceRoot> root);
