/*
 * Supplies the functions with which the engine's factory builds client-side objects and registers
 * them as one table. All but the layer's forward to the Create of the mirror class, putting the
 * arguments in its order. The ZoneLayer constructor installs the table, so the factory calls made
 * while messages are applied find it in place.
 */
#include "zone_client/layer/client_mirror.h"

#include <mutex>

#include "zone/instance/instance_zone_factory.h"
#include "zone_client/actor/zone_actor.h"
#include "zone_client/layer/zone_item.h"
#include "zone_client/layer/zone_layer.h"
#include "zone_client/spell/zone_spell.h"
#include "zone_client/unit/zone_unit.h"

namespace CommonAIClient {

namespace {

using CommonLang::Ref;
namespace Zone = CommonAI::Zone;

Ref<ZoneLayer> MakeLayer(Zone::ZoneEditor::EditorTemplates& templates, ILayerClient* listener) {
  return CommonLang::New<ZoneLayer>(templates, listener);
}

Ref<ZoneSpell> MakeSpell(ZoneLayer& parent, const Ref<Zone::SpellTemplate>& info,
                         const Ref<Zone::SyncSpellInfo>& syn, const Ref<Zone::AddSpellEvent>& add) {
  return ZoneSpell::Create(info, syn, parent, add);
}

Ref<ZoneItem> MakeItem(ZoneLayer& parent, const Ref<Zone::ItemTemplate>& info, const Ref<Zone::SyncItemInfo>& syn,
                       const Ref<Zone::AddItemEvent>& add) {
  return ZoneItem::Create(info, syn, parent, add);
}

Ref<ZoneUnit> MakeUnit(ZoneLayer& parent, const Ref<Zone::UnitInfo>& info, const Ref<Zone::SyncUnitInfo>& syn,
                       const Ref<Zone::AddUnitEvent>& add) {
  return ZoneUnit::Create(info, syn, parent, add);
}

Ref<ZoneActor> MakeActor(ZoneLayer& parent, const Ref<Zone::UnitInfo>& info, const Ref<Zone::LockActorEvent>& e) {
  return ZoneActor::Create(info, e, parent);
}

// Handed over by address, hence the static storage. The entries are positional and must follow the
// field order of ClientMirrorCreators.
const Zone::Instance::ClientMirrorCreators kCreators{&MakeLayer, &MakeSpell, &MakeItem, &MakeUnit, &MakeActor};

}  // namespace

void InstallClientMirror() {
  // Concurrent first callers wait in call_once, so each returns with the table set.
  static std::once_flag once;
  std::call_once(once, [] { Zone::Instance::SetClientMirrorCreators(&kCreators); });
}

}  // namespace CommonAIClient
