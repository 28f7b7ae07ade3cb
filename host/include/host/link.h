// A link from a container entry or a parameter to a scene element. A link never keeps its
// element alive and never dangles: once the element is freed, the link answers null.
#pragma once

#include <memory>

namespace host {

class SceneElement;

class BaseLink {
 public:
  BaseLink() = default;
  explicit BaseLink(const SceneElement* element);

  /// The linked element, or null when there is none or it has been freed.
  SceneElement* Get() const { return anchor_ ? *anchor_ : nullptr; }
  /// The linked element as `T`, or null when it is gone or of another kind.
  template <typename T>
  T* GetAs() const {
    return dynamic_cast<T*>(Get());
  }
  bool IsEmpty() const { return Get() == nullptr; }

  friend bool operator==(const BaseLink& a, const BaseLink& b) { return a.Get() == b.Get(); }

 private:
  // Shared with the element, which clears it when it is destroyed.
  std::shared_ptr<SceneElement*> anchor_;
};

}  // namespace host
