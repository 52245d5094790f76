/*
 * Serves ConfigTools' hooks from one parsed JSON document that is loaded on first use and kept for
 * the rest of the process. A hook receives an id, finds the matching entry through Row and copies
 * its fields into the config object it was handed; the work position and mood hooks return their
 * answer instead. An id without an entry leaves the object untouched, or gives 0 or null, so tests
 * can use such ids to reach the no-config paths. Install has to run before code that reads these
 * hooks or ConfigMain::constant.
 */
#pragma once

// FakeHomeConfig: fills ConfigTools' home hooks and the Constant table
// from testdata/home/home_config.json, as the script layer would. Rows are
// cached by ConfigTools for the whole run, so every test of the binary
// shares one table; add rows to the file rather than changing them.

#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "base/tests/support/golden_bytes.h"
#include "config/config_main.h"
#include "config/config_params.h"
#include "config/config_records.h"
#include "config/config_tools.h"
#include "config/constant_config.h"

class FakeHomeConfig {
 public:
  // Installs the hooks once per run; later calls only put the Constant
  // table back.
  static void Install() {
    // A function-local static runs InstallOnce a single time, so hooks that a test replaces later
    // are not put back by another Install call.
    static const bool installed = InstallOnce();
    (void)installed;
    // Built anew on each call, so a test that swapped or edited the table does not pass its values
    // on. This is also what loads the JSON during Install: a missing file throws here and not in
    // the middle of a test.
    ConfigMain::constant = Constant();
  }

  static const nlohmann::json& Data() {
    // If Load throws, the static stays uninitialised and the next call tries the file again.
    static const nlohmann::json data = Load();
    return data;
  }

 private:
  static nlohmann::json Load() {
    const std::string path = CommonLang::testing::TestDataPath("home/home_config.json");
    std::ifstream in(path);
    if (!in) throw std::runtime_error("missing " + path);
    return nlohmann::json::parse(in);
  }

  // Linear search in which the first entry with the id wins. The pointer leads into the static
  // document, so it stays valid after the call. Null means no such id, while a table name absent
  // from the file throws from at().
  static const nlohmann::json* Row(const char* table, int32_t id) {
    for (const auto& row : Data().at(table)) {
      if (row.at("ID").get<int32_t>() == id) return &row;
    }
    return nullptr;
  }

  // Expects an array of at least two numbers, x first; a shorter one throws.
  static std::shared_ptr<CVector2> Vec(const nlohmann::json& pair) {
    return std::make_shared<CVector2>(pair.at(0).get<float>(), pair.at(1).get<float>());
  }

  static std::shared_ptr<ConstantConfig> Constant() {
    auto constant = std::make_shared<ConstantConfig>();
    const auto& c = Data().at("constant");
    constant->HomeWorkerMaxLv = c.at("HomeWorkerMaxLv").get<int32_t>();
    constant->OneKeyBuildingLimitLv = c.at("OneKeyBuildingLimitLv").get<int32_t>();
    return constant;
  }

  static bool InstallOnce() {
    ConfigTools::SetBuildingConfigParam = [](int32_t cid, CommonLang::Ref<BuildingBaseConfigParam> row) {
      const nlohmann::json* j = Row("building", cid);
      // Returning early keeps the row exactly as the caller made it, ID included.
      if (j == nullptr) return;
      row->ID = cid;
      row->BuildingSub = j->at("BuildingSub").get<int32_t>();
      row->BuildingType = j->at("BuildingType").get<int32_t>();
      row->IsProduction = j->at("IsProduction").get<bool>();
      row->MaxLv = j->at("MaxLv").get<int32_t>();
      row->BuildingAreaType = j->at("BuildingAreaType").get<int32_t>();
      // Fields read with value() may be left out of the JSON and then get the default; those read
      // with at() are required and throw when absent.
      row->OpenType = j->value("OpenType", 0);
      row->BuildingSize = Vec(j->at("BuildingSize"));
      // Add appends to the list the row already owns, so filling the same row twice would double
      // its entries.
      for (const auto& p : j->at("WorkPos")) row->WorkPos->Add(Vec(p));
      for (const auto& p : j->at("WallPos")) row->WallPos->Add(Vec(p));
      for (const auto& t : j->value("StaffConfiguration", nlohmann::json::array()))
        row->StaffConfiguration->Add(CommonLang::Str(t.get<std::string>()));
    };
    ConfigTools::SetBuildingUpgradeConfigParam = [](int32_t cid, CommonLang::Ref<BuildingUpgradeConfigParam> row) {
      const nlohmann::json* j = Row("upgrade", cid);
      if (j == nullptr) return;
      row->ID = cid;
      row->BuildingBase = j->at("BuildingBase").get<int32_t>();
      row->BuildingLv = j->at("BuildingLv").get<int32_t>();
      row->WorkerNum = j->value("WorkerNum", 0);
      row->MaxProduceTime = j->value("MaxProduceTime", 0);
      row->RecoveryITotem = j->value("RecoveryITotem", 0);
    };
    ConfigTools::SetBuildingFuncPosConfigParam = [](int32_t cid, CommonLang::Ref<BuildingFuncPosConfigParam> row) {
      const nlohmann::json* j = Row("funcPos", cid);
      if (j == nullptr) return;
      row->ID = cid;
      for (const auto& f : j->value("Function", nlohmann::json::array())) row->Function->Add(f.get<int32_t>());
    };
    ConfigTools::SetHomePlantParam = [](int32_t cid, CommonLang::Ref<HomePlantConfigParam> row) {
      const nlohmann::json* j = Row("plant", cid);
      if (j == nullptr) return;
      row->ID = cid;
      row->Time = j->at("Time").get<int32_t>();
      row->ShowTime = j->at("ShowTime").get<int32_t>();
    };
    ConfigTools::SetHomeResidentParam = [](int32_t cid, CommonLang::Ref<HomeResidentConfigParam> row) {
      const nlohmann::json* j = Row("resident", cid);
      if (j == nullptr) return;
      row->ID = cid;
      row->UnitCid = j->at("UnitCid").get<int32_t>();
    };
    ConfigTools::SetWorkerSynsParam = [](int32_t cid, CommonLang::Ref<HomeWorkerSynsConfigParam> row) {
      const nlohmann::json* j = Row("synthesis", cid);
      if (j == nullptr) return;
      row->ID = cid;
      row->Level = j->at("Level").get<int32_t>();
      row->Quality = j->at("Quality").get<int32_t>();
      row->OutputUp = j->at("OutputUp").get<int32_t>();
    };
    // Work points are the base row's WorkPos entries: (area cell, logic
    // cell within it).
    ConfigTools::GetBuildingWorkPosCount = [](int32_t baseId) -> int32_t {
      const nlohmann::json* j = Row("building", baseId);
      // An unknown base id counts as having no work points, which agrees with the null that the
      // lookup by index gives for it.
      return j != nullptr ? static_cast<int32_t>(j->at("WorkPos").size()) : 0;
    };
    ConfigTools::GetBuildingWorkPosByWorkIndex = [](int32_t baseId,
                                                    int32_t index) -> CommonLang::Ref<RelatedPositionStruct> {
      const nlohmann::json* j = Row("building", baseId);
      // Valid indexes run from 0 to size - 1: with three WorkPos entries, 2 is the last that
      // answers, while 3 and -1 give null.
      if (j == nullptr || index < 0 || index >= static_cast<int32_t>(j->at("WorkPos").size())) return nullptr;
      auto pos = std::make_shared<RelatedPositionStruct>();
      // The same pair that the building hook stores as a float vector is read here as integers:
      // [12, 3] gives GridIndex 12 and SubGridIndex 3.
      pos->GridIndex = j->at("WorkPos").at(index).at(0).get<int32_t>();
      pos->SubGridIndex = j->at("WorkPos").at(index).at(1).get<int32_t>();
      return pos;
    };
    ConfigTools::GetWorkerMoodByQuality = [](int32_t quality) -> int32_t {
      const auto& moods = Data().at("moodByQuality");
      // JSON object keys are strings, so the number has to be turned into text before the search.
      const auto it = moods.find(std::to_string(quality));
      return it != moods.end() ? it->get<int32_t>() : 0;
    };
    return true;
  }
};
