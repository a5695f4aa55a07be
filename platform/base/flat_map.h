#pragma once
// A map kept as a vector sorted by key, for the few small tables a program builds as it
// starts (resources, brushes, icons). All of its code is in this header:
// std::map's tree code lives in the C++ library, whose pages a start would then read in
// (measured: 64 KB more resident memory for the first tree, from a part of the library
// nothing else at start-up touches). Lookups are binary searches; an insertion moves
// the entries after it, which suits tables of tens of entries, not thousands.
#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

namespace posbench {

// Its members have std::map's names, so that it stands where a map would and range-for
// and structured bindings work on it.
// NOLINTBEGIN(readability-identifier-naming)
template <typename Key, typename Value>
class FlatMap {
  public:
    using value_type = std::pair<Key, Value>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    bool empty() const { return m_entries.empty(); }
    std::size_t size() const { return m_entries.size(); }

    iterator find(const Key& key) {
        const iterator at = LowerBound(key);
        return at != end() && !(key < at->first) ? at : end();
    }
    const_iterator find(const Key& key) const {
        const const_iterator at = LowerBound(key);
        return at != end() && !(key < at->first) ? at : end();
    }
    std::size_t count(const Key& key) const { return find(key) != end() ? 1 : 0; }

    // As std::map's: the entry for key, made from args only when there is none.
    template <typename... Args>
    std::pair<iterator, bool> try_emplace(const Key& key, Args&&... args) {
        const iterator at = LowerBound(key);
        if (at != end() && !(key < at->first)) return {at, false};
        return {m_entries.emplace(at, std::piecewise_construct, std::forward_as_tuple(key),
                                  std::forward_as_tuple(std::forward<Args>(args)...)),
                true};
    }
    Value& operator[](const Key& key) { return try_emplace(key).first->second; }
    const Value& at(const Key& key) const {
        const const_iterator found = find(key);
        if (found == end()) throw std::out_of_range("FlatMap::at: no such key");
        return found->second;
    }

    iterator erase(iterator at) { return m_entries.erase(at); }
    std::size_t erase(const Key& key) {
        const iterator found = find(key);
        if (found == end()) return 0;
        m_entries.erase(found);
        return 1;
    }

  private:
    iterator LowerBound(const Key& key) {
        return std::lower_bound(begin(), end(), key, [](const value_type& entry, const Key& k) {
            return entry.first < k;
        });
    }
    const_iterator LowerBound(const Key& key) const {
        return std::lower_bound(begin(), end(), key, [](const value_type& entry, const Key& k) {
            return entry.first < k;
        });
    }

    std::vector<value_type> m_entries;
};
// NOLINTEND(readability-identifier-naming)

}  // namespace posbench
