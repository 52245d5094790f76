#pragma once

// SdkPooledText: a text builder borrowed from the shared pool for the
// length of one report line, given back however the building ends.

#include <string>

#include "game_utils/string_builder_pool.h"

struct SdkPooledText {
  SdkPooledText() : text(StringBuilderPool::Instance().Get()) {}
  ~SdkPooledText() { StringBuilderPool::Instance().Put(text); }
  SdkPooledText(const SdkPooledText&) = delete;
  SdkPooledText& operator=(const SdkPooledText&) = delete;

  std::string& operator*() const { return *text; }
  std::string* operator->() const { return text.get(); }

  const StringBuilder text;
};
