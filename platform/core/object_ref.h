// A reference to a scene object that reads as empty once the object is destroyed.
#pragma once

#include <memory>

namespace ll {

class GameObject;

class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(std::nullptr_t) {}
  ObjectRef(const std::shared_ptr<GameObject>& p) : ptr_(p) {}
  // The object, or null when it is empty or destroyed.
  GameObject* get() const;
  GameObject* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const ObjectRef& o) const { return get() == o.get(); }
  std::shared_ptr<GameObject> lock() const { return ptr_.lock(); }

 private:
  std::weak_ptr<GameObject> ptr_;
};

}  // namespace ll
