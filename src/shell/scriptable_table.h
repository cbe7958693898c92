// A table from keys to values, edited as a list of elements in a data file. Building it from a list
// with a repeated key leaves it empty (and says so in the development log), so every lookup in a
// broken table finds nothing rather than the wrong thing.
#pragma once

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "shell/editor_debug.h"

namespace shell {

template <typename TKey, typename TValue>
struct DictionaryElement {
  TKey key{};
  TValue value{};
  const TKey& Key() const { return key; }
  const TValue& Value() const { return value; }
};

template <typename TKey, typename TValue>
class ScriptableTable {
 public:
  using Element = DictionaryElement<TKey, TValue>;

  std::vector<Element> dictionary;

  // Rebuilds the lookup map from the elements; call again after editing them.
  void Build() {
    SetGenericDictionary();
    innerDictionary.clear();
    for (const Element& e : dictionary) {
      if (innerDictionary.count(e.key)) {
        EditorDebug::Log("Contains Duplicate Keys");
        innerDictionary.clear();
        return;
      }
      innerDictionary.emplace(e.key, e.value);
    }
  }

  // The value for key, or nothing when the table lacks it.
  std::optional<TValue> operator[](const TKey& key) const {
    auto it = innerDictionary.find(key);
    if (it == innerDictionary.end()) return std::nullopt;
    return it->second;
  }
  bool ContainsKey(const TKey& key) const { return innerDictionary.count(key) > 0; }
  const std::map<TKey, TValue>& Dictionary() const { return innerDictionary; }

 protected:
  virtual void SetGenericDictionary() {}
  std::map<TKey, TValue> innerDictionary;

 public:
  virtual ~ScriptableTable() = default;
};

}  // namespace shell
