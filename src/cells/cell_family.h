#pragma once

#include "cells/derived_cell.h"

#include <QObject>

#include <functional>
#include <map>
#include <utility>

// Cells made per argument list: asking twice with equal arguments gives the same cell,
// shared by all its watchers. `Key` holds the arguments and orders them.
template <typename Key, typename T> class CellFamily {
public:
    using Make = std::function<DerivedCell<T> *(const Key &key, QObject *parent)>;

    CellFamily(QObject *owner, Make make)
        : m_owner(owner)
        , m_make(std::move(make))
    {
    }

    DerivedCell<T> *operator()(const Key &key)
    {
        const auto found = m_cells.find(key);
        if (found != m_cells.end())
            return found->second;
        DerivedCell<T> *cell = m_make(key, m_owner);
        m_cells.emplace(key, cell);
        return cell;
    }

    std::size_t size() const { return m_cells.size(); }

private:
    QObject *m_owner;
    Make m_make;
    std::map<Key, DerivedCell<T> *> m_cells;
};
