/*
 * Forwards the port's calls to DataMain and the constant table, looking both up again on every
 * call. The adapter keeps no state of its own, so an instance or table that appears or goes away
 * later is noticed by the next call.
 */
#include "account/data_main_port_adapter.h"

#include "account/data_main.h"
#include "config/config_main.h"
#include "config/constant_config.h"

namespace {

class DataMainPortAdapter final : public IDataMainPort {
 public:
  bool ReLoadData(const Reply& rep, const LoadStepCallback& loadStep) override {
    if (DataMain::Instance == nullptr) return true;
    return DataMain::Instance->ReLoadData(rep, loadStep);
  }
  void SetEnterGameRepToLua(const Reply& rep) override {
    // This hook is static, so it works without a DataMain instance; calling an empty std::function
    // would throw.
    if (DataMain::SetEnterGameRepToLua) DataMain::SetEnterGameRepToLua(rep);
  }
  void SetReloadStep(int32_t reloadStep) override {
    if (DataMain::Instance != nullptr) DataMain::Instance->SetReloadStep(reloadStep);
  }
  std::string GetLoadingTips() override { return DataMain::GetLoadingTips(); }
  int32_t LoginRndWordWaitTime() const override {
    return ConfigMain::constant != nullptr ? ConfigMain::constant->LoginRndWordWaitTime : 0;
  }
};

}  // namespace

std::shared_ptr<IDataMainPort> MakeDataMainPort() { return std::make_shared<DataMainPortAdapter>(); }
