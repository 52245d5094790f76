/*
 * Keeps the current font port in a function-local static, empty until Install fills it; Current
 * lends out a raw pointer without sharing ownership.
 */
#include "game_utils/used_res_font_port.h"

#include <utility>

namespace GameUtils {
namespace {

std::shared_ptr<UsedResFontPort>& TheUsedResFonts() {
  static std::shared_ptr<UsedResFontPort> fonts;
  return fonts;
}

}  // namespace

void UsedResFontPort::Install(std::shared_ptr<UsedResFontPort> fonts) {
  TheUsedResFonts() = std::move(fonts);
}

UsedResFontPort* UsedResFontPort::Current() {
  return TheUsedResFonts().get();
}

}  // namespace GameUtils
