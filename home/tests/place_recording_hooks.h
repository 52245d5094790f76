/*
 * Gives placement tests a home whose tips, hook calls and log lines end up in lists they can
 * compare. The constructor changes process-wide state: it resets the UI manager, installs its own
 * tip port and sets the notice level to 0. The destructor undoes this while the home and the port
 * are still alive, since members go only after its body. Because that state is shared, instances
 * should live one at a time.
 */
#pragma once

// RecordingHomeHooks: a home over an ASCII grid whose floating tips and
// log lines are recorded, with the placement components at hand. Level-2
// log lines are let through while it lives.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frame/ports/float_text_port.h"
#include "game_utils/fun.h"
#include "home/home_opening_buildings_comp.h"
#include "home/home_selected_building_comp.h"
#include "home/opening_grid.h"
#include "home/tests/bld_home_fixture.h"
#include "platform/engine/engine_log.h"
#include "ui/manager/ui_manager.h"

namespace PlaceTesting {

class PlaceTipRecorder final : public IFloatTextPort {
 public:
  struct Tip {
    int32_t lang;
    float time;
    std::string style;
  };
  // The text argument is dropped; a tip is known by its language id, time and style.
  void Show(int32_t lang, const CommonLang::Str&, float time, const std::string& style) override {
    tips.push_back({lang, time, style});
  }
  std::vector<int32_t> Langs() const {
    std::vector<int32_t> langs;
    for (const auto& t : tips) langs.push_back(t.lang);
    return langs;
  }
  std::vector<Tip> tips;
};

class RecordingHomeHooks {
 public:
  explicit RecordingHomeHooks(const BldTesting::Rows& rows) : h(rows) {
    UIManager::TEST_Reset();
    FloatText::Install(tipPort);
    // exchange hands back the former level in the same step, so the destructor can restore exactly
    // that one.
    savedNotice = Fun::NoticeLv.exchange(0);
  }
  ~RecordingHomeHooks() {
    Fun::NoticeLv.store(savedNotice);
    FloatText::Reset();
    UIManager::TEST_Reset();
  }
  RecordingHomeHooks(const RecordingHomeHooks&) = delete;
  RecordingHomeHooks& operator=(const RecordingHomeHooks&) = delete;

  // Camera-centre and view-area answers; an unset list leaves its hook unset.
  void CameraCentre(std::vector<int32_t> grids) {
    // The list is captured by value, so every call gives the same answer, but the hook also holds
    // this and must not be called after the object is gone.
    Opening().OnFindRecommendGridByCameraCenter = [this, grids](int32_t area, std::vector<int32_t>& out) {
      hookCalls.push_back("centre " + std::to_string(area));
      out = grids;
    };
  }
  void ViewArea(std::vector<int32_t> grids) {
    Opening().OnFindRecommendGridInViewArea = [this, grids](int32_t area, std::vector<int32_t>& out) {
      hookCalls.push_back("view " + std::to_string(area));
      out = grids;
    };
  }

  HomeOpeningBuildingsComp& Opening() { return *h.home.OpeningBuildings(); }
  HomeSelectedBuildingComp& Selected() { return *h.home.Selected(); }
  int32_t Cell(int32_t col, int32_t row) const { return h.home.GetMapBasicData()->ToIndex(col, row); }
  std::vector<int32_t> Langs() const { return tipPort->Langs(); }
  bool Logged(const std::string& text) const {
    // A substring is enough, so callers can leave out whatever surrounds the text in the log line.
    for (const auto& entry : logs.Entries())
      if (entry.text.find(text) != std::string::npos) return true;
    return false;
  }

  BldTesting::BldHome h;
  std::shared_ptr<PlaceTipRecorder> tipPort = std::make_shared<PlaceTipRecorder>();
  std::vector<std::string> hookCalls;
  Platform::Engine::LogCapture logs;

 private:
  int32_t savedNotice = 4;
};

}  // namespace PlaceTesting
