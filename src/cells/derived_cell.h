#pragma once

#include "cells/cells_logging.h"
#include "cells/state_cell.h"

#include <functional>
#include <utility>

// A cell computed from other cells. It recomputes when one of the cells it watches
// announces a change and announces its own change only when the new value differs by
// equality, so watchers of a selected part hear of changes of that part only. Read-only.
template <typename T> class DerivedCell : public StateCell {
public:
    using Compute = std::function<T()>;

    explicit DerivedCell(Compute compute, QObject *parent = nullptr)
        : StateCell(parent)
        , m_compute(std::move(compute))
        , m_value(m_compute())
    {
    }

    const T &value() const { return m_value; }

    // Recomputes whenever `input` changes.
    DerivedCell *watch(const StateCell *input)
    {
        QObject::connect(input, &StateCell::valueChanged, this, [this] { recompute(); });
        return this;
    }

    // Recomputes whenever `sender` emits `signal` (inputs that are plain properties).
    template <typename Sender, typename Signal>
    DerivedCell *watch(const Sender *sender, Signal signal)
    {
        QObject::connect(sender, signal, this, [this] { recompute(); });
        return this;
    }

    void recompute()
    {
        T next = m_compute();
        if (next == m_value)
            return;
        m_value = std::move(next);
        emit valueChanged();
    }

    QVariant variantValue() const override { return QVariant::fromValue(m_value); }

    void setVariantValue(const QVariant &) override
    {
        qCWarning(lcCells) << "A derived cell cannot be assigned";
    }

private:
    Compute m_compute;
    T m_value;
};

// A derived cell watching `inputs`.
template <typename T, typename F, typename... Inputs>
DerivedCell<T> *derive(QObject *parent, F &&compute, const Inputs *...inputs)
{
    auto *cell = new DerivedCell<T>(std::forward<F>(compute), parent);
    (cell->watch(inputs), ...);
    return cell;
}
