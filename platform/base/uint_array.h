#pragma once
// CUIntArray: a growable array of unsigned 32-bit integers, owned by its user.
#include <cstddef>
#include <vector>

#include "platform/base/win_types.h"

class CUIntArray {
  public:
    long GetSize() const { return static_cast<long>(m_items.size()); }
    long GetCount() const { return GetSize(); }
    BOOL IsEmpty() const { return m_items.empty(); }
    // Empties the array and gives its storage back.
    void RemoveAll() { std::vector<UINT>().swap(m_items); }
    long Add(UINT value) {
        m_items.push_back(value);
        return GetSize() - 1;
    }
    UINT GetAt(long index) const { return m_items.at(static_cast<size_t>(index)); }
    UINT operator[](long index) const { return GetAt(index); }
    size_t Capacity() const { return m_items.capacity(); }

  private:
    std::vector<UINT> m_items;
};
