#include "battle_view/display_wrapper_port_install.h"

#include "battle_flow/display_wrapper_port.h"
#include "battle_view/unit_de.h"
#include "zone_client/unit/zone_unit.h"

void RegisterDisplayWrapperPort() {
  DisplayWrapperPort::makeUnitDE = [](const CommonLang::Ref<CommonAIClient::ZoneUnit>& unit,
                                      DisplayWrapperPort::WordReportHandler onWordReport) {
    auto unitDE = CommonLang::New<UnitDE>();
    unitDE->OnWordReportEvent = std::move(onWordReport);
    unitDE->Init(unit);
    return unitDE;
  };
  DisplayWrapperPort::hpPercent = [](UnitDE& unitDE) { return unitDE.HPPercent(); };
}
