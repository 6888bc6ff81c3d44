#pragma once

#include "models/list_truncate.h"

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <vector>

// A list that keeps only its newest `maxLength` items (0 means no bound).
//
// A FixedList value is a handle: copies of the handle are the same list, and two handles
// compare equal only when they are the same list, so a state cell that publishes a new
// list always counts as a change. `copyWith` makes a new list over the same items, which is
// how the runtime state publishes an added item without copying a thousand log lines.
template <typename T> class FixedList {
public:
    explicit FixedList(int maxLength = 0, std::vector<T> items = {})
        : m_list(std::make_shared<Instance>(
              Instance{maxLength, std::make_shared<std::vector<T>>(std::move(items))}))
    {
        truncate();
    }

    int maxLength() const { return m_list->maxLength; }
    std::size_t size() const { return m_list->items->size(); }
    bool empty() const { return m_list->items->empty(); }

    void add(T item)
    {
        m_list->items->push_back(std::move(item));
        truncate();
    }

    void clear() { m_list->items->clear(); }

    // A new list with the same bound over the same items.
    FixedList copyWith() const
    {
        FixedList copy(*this);
        copy.m_list = std::make_shared<Instance>(*m_list);
        return copy;
    }

    // A snapshot of the items, oldest first; later changes do not show in it.
    std::vector<T> list() const { return *m_list->items; }

    const T &operator[](std::size_t index) const
    {
        if (index >= m_list->items->size())
            throw std::out_of_range("FixedList index out of range");
        return (*m_list->items)[index];
    }

    bool operator==(const FixedList &other) const { return m_list == other.m_list; }

private:
    struct Instance {
        int maxLength = 0;
        std::shared_ptr<std::vector<T>> items;
    };

    void truncate() { ListExt::truncate(*m_list->items, m_list->maxLength); }

    std::shared_ptr<Instance> m_list;
};
