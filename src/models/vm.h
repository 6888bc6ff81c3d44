/*
 * Bundles two to five values of independent types into one value that compares and prints as a
 * unit. The four templates are separate types, so a VM2 cannot be compared with a VM3.
 */
#pragma once

#include "models/record_string.h"

#include <QString>

// Small tuples for cells that select several values at once.
template <typename A, typename B> struct VM2 {
    A a;
    B b;
    // Compares in order of declaration. If a member's type has no equality, the tuple can still be
    // built, but comparing it does not compile.
    bool operator==(const VM2 &) const = default;
    // Instantiated only where it is called, so a type that RecordString cannot print matters only
    // there.
    QString toString() const { return RecordString("VM2").field("a", a).field("b", b).str(); }
};

template <typename A, typename B, typename C> struct VM3 {
    A a;
    B b;
    C c;
    bool operator==(const VM3 &) const = default;
    QString toString() const
    {
        return RecordString("VM3").field("a", a).field("b", b).field("c", c).str();
    }
};

template <typename A, typename B, typename C, typename D> struct VM4 {
    A a;
    B b;
    C c;
    D d;
    bool operator==(const VM4 &) const = default;
    QString toString() const
    {
        return RecordString("VM4").field("a", a).field("b", b).field("c", c).field("d", d).str();
    }
};

template <typename A, typename B, typename C, typename D, typename E> struct VM5 {
    A a;
    B b;
    C c;
    D d;
    E e;
    bool operator==(const VM5 &) const = default;
    QString toString() const
    {
        return RecordString("VM5")
            .field("a", a)
            .field("b", b)
            .field("c", c)
            .field("d", d)
            .field("e", e)
            .str();
    }
};
