/*
 * Writes version records one at a time. The first call loops: it saves its own record, then
 * whichever record a call made during that save left in the pending pointer. Such a nested call
 * stores its record and returns at once.
 */
#include "resources/ab_version_writer.h"

#include <exception>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/files/whole_file_write.h"
#include "game_utils/fun.h"
#include "resources/ab_res_version.h"

void ABVersionWriter::SaveLocalABVersion(const std::shared_ptr<ABResVersion>& localABVersion) {
  if (isABVersionSaveing) {
    willSaveVersionFile = localABVersion;
    willSaveABVersion = true;
    return;
  }
  std::shared_ptr<ABResVersion> record = localABVersion;
  // A null record, passed in or left pending, ends the loop without a write.
  while (record) {
    isABVersionSaveing = true;
    SaveOnce(*record);
    isABVersionSaveing = false;
    record.reset();
    if (willSaveABVersion) {
      // Cleared before the next write, so a request made during that write counts as a new one.
      willSaveABVersion = false;
      record = std::move(willSaveVersionFile);
    }
  }
}

bool ABVersionWriter::SaveOnce(const ABResVersion& record) {
  std::string failure;
  try {
    const std::vector<uint8_t> bytes = record.EncodeFile();
    failure = CommonLang::WriteFileWhole(
        mTarget, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
        {.makeFolders = false, .uniqueTemporary = false});
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (failure.empty()) return true;
  Fun::LogErr(std::string("Save ") + std::string(ABResVersion::FileName) + " failed: " + failure);
  return false;
}
