#pragma once

// FileTools: the per-user chat folders on the device, under the
// application's persistent data folder: "IM/", then the decimal chat user
// id, then "DB/" (the chat database) and "files/". Every path ends with
// "/" and is the empty text while no chat user is set, so nothing opens a
// store in the working folder or in a previous user's folder.
//
// Threading: the paths are process-wide and locked; written at chat login
// and logout, read from any thread.

#include <cstdint>

#include "base/lang/str.h"

class FileTools {
 public:
  FileTools() = delete;

  // The chat root, the user's folder, its database folder and its file
  // folder; empty until InitlizedUserFilePath, and again after Clear.
  static CommonLang::Str Path_IM();
  static CommonLang::Str Path_User();
  static CommonLang::Str Path_DB();
  static CommonLang::Str Path_Files();

  // Computes the four paths for `userId` and creates the missing folders;
  // a later call for another user replaces all four. Throws
  // CommonLang::IOException when a folder cannot be made (the paths are
  // then left empty).
  static void InitlizedUserFilePath(int64_t userId);

  // Forgets the user's paths (at chat logout).
  static void Clear();
  static void ResetForTests() { Clear(); }
};
