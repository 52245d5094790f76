#pragma once

// PooledClassObject: an object lent by a ClassObjPool, which hands itself
// back with Release. `usingSeq` is the number of the current loan (the
// pool counts its loans from 1) and 0 while the object is idle.
// ClassObjPoolBase: the registry of every ClassObjPool made so far, for
// disposing their idle objects at shutdown.
//
// Threading: one thread; no locks.

#include <cstdint>
#include <memory>
#include <vector>

class PooledClassObject;

class ClassObjPoolBase {
 public:
  virtual ~ClassObjPoolBase() = default;
  ClassObjPoolBase(const ClassObjPoolBase&) = delete;
  ClassObjPoolBase& operator=(const ClassObjPoolBase&) = delete;

  // Takes `obj` back as idle.
  virtual void Release(PooledClassObject& obj) = 0;

  // Disposes the idle objects of every registered pool, in registration
  // order, then empties the registry. Lent objects are left alone.
  static void Dispose();

  // Returns the registered pools, oldest first.
  static const std::vector<ClassObjPoolBase*>& InstanceList() { return instanceList; }

 protected:
  ClassObjPoolBase() = default;

  virtual void OnDispose() = 0;
  static void AddInstance(ClassObjPoolBase& pool) { instanceList.push_back(&pool); }

 private:
  static inline std::vector<ClassObjPoolBase*> instanceList;
};

class PooledClassObject : public std::enable_shared_from_this<PooledClassObject> {
 public:
  virtual ~PooledClassObject() = default;
  PooledClassObject(const PooledClassObject&) = delete;
  PooledClassObject& operator=(const PooledClassObject&) = delete;

  // Clears the object's state (OnRelease) and gives it back to its pool.
  // An idle object is left alone, so one loan is never given back twice.
  // Throws CommonLang::InvalidOperationException for an object no pool
  // has lent.
  void Release();
  // Frees what the object holds; empty here.
  virtual void Dispose() {}

  uint32_t UsingSeq() const noexcept { return usingSeq; }
  ClassObjPoolBase* Holder() const noexcept { return holder; }

  bool bChkReset = true;

 protected:
  PooledClassObject() = default;

  virtual void OnRelease() = 0;
  virtual void OnInit() = 0;

 private:
  template <class T>
  friend class ClassObjPool;

  ClassObjPoolBase* holder = nullptr;
  uint32_t usingSeq = 0;
};
