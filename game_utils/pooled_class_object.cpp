#include "game_utils/pooled_class_object.h"

#include "base/lang/exceptions.h"

void ClassObjPoolBase::Dispose() {
  // A pool stays made after this; its next loan does not register it again.
  for (ClassObjPoolBase* pool : instanceList) pool->OnDispose();
  instanceList.clear();
}

void PooledClassObject::Release() {
  if (holder == nullptr)
    throw CommonLang::InvalidOperationException("The object was not lent by a pool.");
  if (usingSeq == 0) return;  // idle already
  OnRelease();
  holder->Release(*this);
}
