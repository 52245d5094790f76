// The hand-written side of ConfigMain; the tables' statics and store steps
// are generated into config_main_tables.cpp.
#include "config/config_main.h"

#include "config/constant_config.h"

CommonLang::Ref<ConstantConfig> ConfigMain::constant;

std::string ConfigMain::AssetPath(const ConfigTableEntry& entry, std::string_view languageSuffix) {
  std::string path = "Config/Json/";
  path += entry.fileName;
  if (entry.languageSuffix) path += languageSuffix;
  return path;
}
