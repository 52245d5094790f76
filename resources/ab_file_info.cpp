#include "resources/ab_file_info.h"

#include "resources/res_file_codec.h"

void ABFileInfo::Encode(ResFileWriter& writer) const {
  writer.WriteText(fileName);
  writer.WriteText(md5);
  writer.WriteInt32(size);
  writer.WriteFlag(perload);
}

void ABFileInfo::Decode(ResFileReader& reader) {
  fileName = reader.ReadText();
  CheckResFileName(fileName, reader.Kind(), "bundle file name");
  md5 = reader.ReadText();
  size = reader.ReadInt32();
  perload = reader.ReadFlag();
}
