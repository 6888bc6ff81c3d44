#pragma once

#include <functional>
#include <memory>
#include <utility>

// A function held by a record. Records compare callbacks by identity: copies of one
// Callback are equal, two Callbacks made from separate functions are not.
template <typename Signature> class Callback {
public:
    Callback() = default;

    // The requires clause keeps copies and moves of a Callback off this constructor (clang-tidy
    // 14 does not read requires clauses).
    // NOLINTBEGIN(bugprone-forwarding-reference-overload)
    template <typename F>
    requires(!std::is_same_v<std::decay_t<F>, Callback>) Callback(F &&function)
        : m_function(std::make_shared<const std::function<Signature>>(std::forward<F>(function)))
    {
    }
    // NOLINTEND(bugprone-forwarding-reference-overload)

    explicit operator bool() const { return m_function && *m_function; }

    template <typename... Args> decltype(auto) operator()(Args &&...args) const
    {
        return (*m_function)(std::forward<Args>(args)...);
    }

    bool operator==(const Callback &other) const { return m_function == other.m_function; }

private:
    std::shared_ptr<const std::function<Signature>> m_function;
};
