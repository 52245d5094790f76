#include "zone/data/template_manager.h"

#include <atomic>
#include <mutex>

#include "zone/formula/i_formula.h"
#include "zone/instance/simple_instance_zone_factory.h"

namespace CommonAI::Zone {

namespace {

// The process-wide settings, made in this order on first use.
struct EngineSettings {
  std::atomic<bool> isEditor{false};
  std::mutex lock;
  Ref<Instance::InstanceZoneFactory> factory =
      Instance::InstanceZoneFactory::Create<Instance::SimpleInstanceZoneFactory>();
  CommonLang::MessageFactoryGenerator codec;
};

EngineSettings& Settings() {
  static EngineSettings settings;
  return settings;
}

}  // namespace

bool TemplateManager::IsEditor() { return Settings().isEditor; }
void TemplateManager::IsEditor(bool value) { Settings().isEditor = value; }

Instance::InstanceZoneFactory& TemplateManager::Factory() {
  std::lock_guard<std::mutex> g(Settings().lock);
  return *Settings().factory;
}

Formula::IFormula& TemplateManager::Formula() { return Factory().Formula(); }

CommonLang::MessageFactoryGenerator& TemplateManager::MessageCodec() { return Settings().codec; }

}  // namespace CommonAI::Zone
