// A container of typed values keyed by Int32 ids: preferences, settings, messages to gadgets.
#pragma once

#include <map>
#include <variant>

#include "host/filename.h"
#include "host/link.h"

namespace host {

class HostContainer {
 public:
  // New alternatives go at the end, so that the index of every existing one stays.
  using Value = std::variant<bool, Int32, Float, Vector, String, HostFilename, BaseLink>;

  HostContainer() = default;
  explicit HostContainer(Int32 id) : id_(id) {}

  Int32 GetId() const { return id_; }
  void SetId(Int32 id) { id_ = id; }

  /// Typed reads; a missing key or a value of another type gives `fallback`.
  bool GetBool(Int32 key, bool fallback = false) const { return Get(key, fallback); }
  Int32 GetInt32(Int32 key, Int32 fallback = 0) const { return Get(key, fallback); }
  Float GetFloat(Int32 key, Float fallback = 0.0) const { return Get(key, fallback); }
  Vector GetVector(Int32 key, Vector fallback = {}) const { return Get(key, fallback); }
  String GetString(Int32 key, String fallback = {}) const { return Get(key, fallback); }
  HostFilename GetFilename(Int32 key, HostFilename fallback = {}) const {
    return Get(key, fallback);
  }
  /// The linked element, or null (no entry, another type, or the element was freed).
  SceneElement* GetLink(Int32 key) const { return Get(key, BaseLink()).Get(); }

  void SetBool(Int32 key, bool v) { values_[key] = v; }
  void SetInt32(Int32 key, Int32 v) { values_[key] = v; }
  void SetFloat(Int32 key, Float v) { values_[key] = v; }
  void SetVector(Int32 key, Vector v) { values_[key] = v; }
  void SetString(Int32 key, String v) { values_[key] = std::move(v); }
  void SetFilename(Int32 key, HostFilename v) { values_[key] = std::move(v); }
  void SetLink(Int32 key, const SceneElement* element) { values_[key] = BaseLink(element); }

  bool Contains(Int32 key) const { return values_.count(key) != 0; }
  void Remove(Int32 key) { values_.erase(key); }
  /// Copies every value of `other` into this container, replacing values of the same key.
  void MergeFrom(const HostContainer& other);
  /// Entries in key order.
  const std::map<Int32, Value>& Entries() const { return values_; }

  friend bool operator==(const HostContainer&, const HostContainer&) = default;

 private:
  template <typename T>
  T Get(Int32 key, T fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return fallback;
  }

  Int32 id_ = 0;
  std::map<Int32, Value> values_;
};

}  // namespace host
