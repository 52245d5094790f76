#pragma once

// ObjectAoiStatus: an area-of-interest group, a set of zone objects keyed
// by object id that raises an enter event when an object joins and a leave
// event when it leaves, and answers counting and search questions about
// its units. A concrete group overrides the two hooks or listens to the
// two events; what a group means is up to the code that creates it.
//
// Membership and the object's link to its group (`AoiStatus`) change
// together: an object is in at most one group, and adding it here makes it
// leave the group it was in. Only one object per id can be a member.
//
// Ownership: neither side owns the other. A member destroyed while in the
// group leaves it, and a group destroyed with members clears their links;
// neither raises events.
//
// Enumeration (`Objects`, the counts and searches) follows the member map's
// slot order. Changing the membership while enumerating makes that
// enumeration throw InvalidOperationException at its next step.
//
// Threading: none; the group belongs to the thread that steps its zone.

#include <cstdint>
#include <functional>

#include "base/containers/hash_map.h"
#include "base/lang/object.h"
#include "base/lang/str.h"
#include "zone/instance/handler_list.h"
#include "zone/instance/instance_zone_object.h"
#include "zone/units/instance_unit.h"

namespace CommonAI::Zone::Instance {

class ObjectAoiStatus : public CommonLang::Object {
 public:
  using ObjectMap = CommonLang::HashMap<uint32_t, InstanceZoneObject*>;
  using ObjectHandler = std::function<void(ObjectAoiStatus& aoi, InstanceZoneObject& obj)>;

  ObjectAoiStatus(const ObjectAoiStatus&) = delete;
  ObjectAoiStatus& operator=(const ObjectAoiStatus&) = delete;
  // Clears the links of the remaining members, without events.
  ~ObjectAoiStatus() override;

  // Inserts `o` under its id iff no member has that id, after `o` left the
  // group it was in; then calls onObjectEnter and raises OnObjectEnter.
  // Nothing happens when `o` is a member already.
  void AddObject(InstanceZoneObject& o);
  // Removes `o` iff it is a member; then calls onObjectLeave and raises
  // OnObjectLeave.
  void RemoveObject(InstanceZoneObject& o);

  // Raised after an object joined, and after one left.
  HandlerList<ObjectHandler>& OnObjectEnter() noexcept { return m_OnObjectEnter; }
  HandlerList<ObjectHandler>& OnObjectLeave() noexcept { return m_OnObjectLeave; }

  // The members by id.
  const ObjectMap& Objects() const noexcept { return mObjects; }
  int32_t ObjectCount() const noexcept { return mObjects.Count(); }
  // Returns the member with id `id`, or null.
  InstanceZoneObject* GetObject(uint32_t id) const { return mObjects.Get(id); }

  // Returns the number of members of kind T for which `select(T&)` holds;
  // members of other kinds are skipped.
  template <class T, class Predicate>
  int32_t GetObjectCount(Predicate&& select) const {
    int32_t count = 0;
    for (InstanceZoneObject* o : mObjects.Values()) {
      if (T* t = dynamic_cast<T*>(o); t != nullptr && select(*t)) ++count;
    }
    return count;
  }
  // Returns the first member of kind T for which `select(T&)` holds, or null.
  template <class T, class Predicate>
  T* FindObject(Predicate&& select) const {
    for (InstanceZoneObject* o : mObjects.Values()) {
      if (T* t = dynamic_cast<T*>(o); t != nullptr && select(*t)) return t;
    }
    return nullptr;
  }

  // Unit questions. Names compare exactly; a unit without a template
  // matches no template id.
  int32_t GetUnitCountByName(const CommonLang::Str& name) const;
  int32_t GetUnitCountByForce(uint8_t force) const;
  int32_t GetUnitCountByTemplateID(int32_t unit_template_id) const;
  int32_t GetUnitCount(uint8_t force, int32_t unit_template_id) const;
  InstanceUnit* FindUnitByName(const CommonLang::Str& name) const;
  InstanceUnit* FindUnitByTemplateID(int32_t unit_template_id) const;

 protected:
  ObjectAoiStatus();

  // Called after `o` joined, before the event; does nothing here.
  virtual void onObjectEnter(InstanceZoneObject& o);
  // Called after `o` left, before the event; does nothing here.
  virtual void onObjectLeave(InstanceZoneObject& o);

 private:
  friend class InstanceZoneObject;

  // Returns the key under which `o` is a member, or false.
  bool findMember(const InstanceZoneObject& o, uint32_t& key) const;
  // Drops `o` without hooks or events (its destruction).
  void detach(InstanceZoneObject& o) noexcept;

  ObjectMap mObjects;
  HandlerList<ObjectHandler> m_OnObjectEnter;
  HandlerList<ObjectHandler> m_OnObjectLeave;
};

}  // namespace CommonAI::Zone::Instance
