#include "resources/ab_version_writer.h"

#include <fstream>
#include <system_error>
#include <vector>

#include "game_utils/fun.h"
#include "resources/ab_res_version.h"

void ABVersionWriter::SaveLocalABVersion(const std::shared_ptr<ABResVersion>& localABVersion) {
  if (isABVersionSaveing) {
    willSaveVersionFile = localABVersion;
    willSaveABVersion = true;
    return;
  }
  std::shared_ptr<ABResVersion> record = localABVersion;
  while (record) {
    isABVersionSaveing = true;
    SaveOnce(*record);
    isABVersionSaveing = false;
    record.reset();
    if (willSaveABVersion) {
      willSaveABVersion = false;
      record = std::move(willSaveVersionFile);
    }
  }
}

bool ABVersionWriter::SaveOnce(const ABResVersion& record) {
  std::filesystem::path temp = mTarget;
  temp += ".tmp";
  std::error_code ec;
  try {
    const std::vector<uint8_t> bytes = record.EncodeFile();
    {
      std::ofstream out(temp, std::ios::binary | std::ios::trunc);
      if (!out) throw CommonLang::IOException("cannot create " + temp.string());
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      out.flush();
      if (!out) throw CommonLang::IOException("cannot write " + temp.string());
    }
    std::filesystem::rename(temp, mTarget, ec);
    if (ec) throw CommonLang::IOException("cannot replace " + mTarget.string() + ": " + ec.message());
    return true;
  } catch (const std::exception& e) {
    std::filesystem::remove(temp, ec);
    Fun::LogErr(std::string("Save ") + std::string(ABResVersion::FileName) + " failed: " + e.what());
    return false;
  }
}
