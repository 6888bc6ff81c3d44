#pragma once

#include "cells/cell_identity.h"
#include "cells/cells_logging.h"
#include "cells/state_cell.h"

#include <functional>
#include <utility>

// A cell of type T with the change hook every mirrored cell uses: a value that is not the
// same as the held one (cell_identity) is stored, handed to the write-back, and only then
// announced, so watchers always find the global state already up to date.
template <typename T> class ValueCell : public StateCell {
public:
    using WriteBack = std::function<void(const T &)>;

    explicit ValueCell(T initial, WriteBack writeBack = {}, QObject *parent = nullptr)
        : StateCell(parent)
        , m_value(std::move(initial))
        , m_writeBack(std::move(writeBack))
    {
    }

    const T &value() const { return m_value; }

    void setValue(const T &next)
    {
        if (cell_identity::same(m_value, next))
            return;
        m_value = next;
        if (m_writeBack)
            m_writeBack(m_value);
        emit valueChanged();
    }

    // Sets the value the cell's function gives for the current one.
    template <typename F> void update(F &&change) { setValue(change(m_value)); }

    // Changes the held value in place and announces it, for large values where a copy and a
    // comparison per small change would cost more than the change. The caller only calls it
    // for a change that makes the value differ.
    template <typename F> void modify(F &&change)
    {
        change(m_value);
        if (m_writeBack)
            m_writeBack(m_value);
        emit valueChanged();
    }

    QVariant variantValue() const override { return QVariant::fromValue(m_value); }

    void setVariantValue(const QVariant &value) override
    {
        if (value.canConvert<T>())
            setValue(value.value<T>());
        else
            qCWarning(lcCells) << "A state cell cannot store a" << value.typeName();
    }

private:
    T m_value;
    WriteBack m_writeBack;
};
