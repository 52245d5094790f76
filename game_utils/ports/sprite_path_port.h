#pragma once

// SpritePathPort: the resource boot's class-wide hook from a sprite key to
// its path, which the script layer installs before any sprite path is
// asked for. Nothing answers while it is missing: asking then throws.
//
// Threading: any thread; installing while another thread asks is safe
// (the asker sees the old or the new hook).

#include <functional>
#include <string>

class SpritePathPort {
 public:
  // Sprite key to sprite path.
  using HandlerGetSpritePath = std::function<std::string(const std::string& key)>;

  // The installed hook's answer for `key`. Throws
  // CommonLang::InvalidOperationException while no hook is installed.
  static std::string GetSpritePath(const std::string& key);
  // Installs the hook (an empty one uninstalls it).
  static void SetHandlerGetSpritePath(HandlerGetSpritePath hook);
};
