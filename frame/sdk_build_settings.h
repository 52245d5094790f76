#pragma once

// SdkBuildSettings: the build settings of the channel SDK bridge: the
// product id (decimal digits) and product key (20 lower-case letters and
// digits) that the publisher's SDK is started with, its debug switch, and
// the developer switch that lets a bridge without SDK send test payments
// to the game server (off unless a developer build turns it on). The
// composition root installs them before the SDK starts. The id and key
// are secrets of the build: nothing here writes them to a log or an error.
//
// Threading: main thread only.

#include <string>

struct SdkBuildSettings {
  std::string productId;
  std::string productKey;
  bool sdkDebug = false;
  bool allowTestPayment = false;

  // The installed settings; all empty and off before the first Install.
  static const SdkBuildSettings& Current();
  // Throws CommonLang::ArgumentException (naming the field, never its
  // value) when an id or key is given in the wrong form; both empty is
  // the unset state.
  static void Install(SdkBuildSettings settings);
  static void Reset() { Install({}); }
};
