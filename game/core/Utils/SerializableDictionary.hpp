#pragma once
// A dictionary that lives in an authored data asset as an ordered list of key/value pairs. The
// list is the stored form; the dictionary is the run-time form, rebuilt after reading (the first
// of repeated keys wins) and written back to the list before storing. Enumeration follows
// insertion order, so descriptions built from it keep the authored order. These dictionaries are
// small, so lookups scan.
#include <algorithm>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

template <class TKey, class TValue>
struct SerializableKeyValuePair {
  TKey Key{};
  TValue Value{};
  SerializableKeyValuePair() = default;
  SerializableKeyValuePair(TKey k, TValue v) : Key(std::move(k)), Value(std::move(v)) {}
};

template <class TKey, class TValue>
class SerializableDictionary {
 public:
  using Pair = SerializableKeyValuePair<TKey, TValue>;

  SerializableDictionary() = default;
  explicit SerializableDictionary(const std::map<TKey, TValue>* initialData) {
    if (initialData)
      for (auto& [k, v] : *initialData) dictionary_.emplace_back(k, v);
  }

  void OnBeforeSerialize() {
    list_.clear();
    for (auto& [k, v] : dictionary_) list_.emplace_back(k, v);
  }
  void OnAfterDeserialize() {
    dictionary_.clear();
    for (auto& p : list_)
      if (Find(p.Key) == dictionary_.end()) dictionary_.emplace_back(p.Key, p.Value);
  }

  // Reading a missing key is an error, as for any dictionary.
  const TValue& operator[](const TKey& key) const {
    auto it = Find(key);
    if (it == dictionary_.end()) throw std::out_of_range("SerializableDictionary: key not present");
    return it->second;
  }
  TValue& operator[](const TKey& key) {
    auto it = Find(key);
    if (it != dictionary_.end()) return it->second;
    return dictionary_.emplace_back(key, TValue{}).second;
  }
  void Add(const TKey& key, const TValue& value) {
    if (Find(key) != dictionary_.end()) throw std::invalid_argument("SerializableDictionary: key already present");
    dictionary_.emplace_back(key, value);
  }
  bool Remove(const TKey& key) {
    auto it = Find(key);
    if (it == dictionary_.end()) return false;
    dictionary_.erase(it);
    return true;
  }
  bool ContainsKey(const TKey& key) const { return Find(key) != dictionary_.end(); }
  bool TryGetValue(const TKey& key, TValue& value) const {
    auto it = Find(key);
    if (it == dictionary_.end()) return false;
    value = it->second;
    return true;
  }
  void Clear() { dictionary_.clear(); }
  size_t Count() const { return dictionary_.size(); }
  auto begin() const { return dictionary_.begin(); }
  auto end() const { return dictionary_.end(); }

  // The stored list, as the asset holds it.
  const std::vector<Pair>& List() const { return list_; }
  std::vector<Pair>& List() { return list_; }

  // Asset form: [{"Key": k, "Value": v}, ...]. Entries of the wrong shape are skipped.
  nlohmann::ordered_json ToJson() {
    OnBeforeSerialize();
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (auto& p : list_) out.push_back({{"Key", p.Key}, {"Value", p.Value}});
    return out;
  }
  void FromJson(const nlohmann::ordered_json& json) {
    list_.clear();
    if (json.is_array())
      for (auto& e : json) {
        if (!e.is_object() || !e.contains("Key") || !e.contains("Value")) continue;
        try {
          list_.emplace_back(e["Key"].template get<TKey>(), e["Value"].template get<TValue>());
        } catch (const nlohmann::json::exception&) {
        }
      }
    OnAfterDeserialize();
  }

 private:
  using Entries = std::vector<std::pair<TKey, TValue>>;
  typename Entries::iterator Find(const TKey& key) {
    return std::find_if(dictionary_.begin(), dictionary_.end(), [&](auto& e) { return e.first == key; });
  }
  typename Entries::const_iterator Find(const TKey& key) const {
    return std::find_if(dictionary_.begin(), dictionary_.end(), [&](auto& e) { return e.first == key; });
  }

  std::vector<Pair> list_;
  Entries dictionary_;
};

}  // namespace game
