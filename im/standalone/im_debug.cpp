/*
 * Forwards log text to Fun::OutputLog, copying it into a std::string only while `isDebug` is set.
 */
#include "im/standalone/im_debug.h"

#include <string>

#include "game_utils/fun.h"

void IMDebug::Log(std::string_view text) {
  if (isDebug) Fun::OutputLog(1, std::string(text));
}

void IMDebug::LogError(std::string_view text) {
  if (isDebug) Fun::OutputLog(1, std::string(text));
}
