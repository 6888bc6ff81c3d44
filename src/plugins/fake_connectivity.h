#pragma once

#include "plugins/connectivity.h"

// Test double: reports whatever the test hands it.
class FakeConnectivity final : public Connectivity {
    Q_OBJECT
public:
    using Connectivity::Connectivity;

    void report(const ConnectivityList &results) { emit connectivityChanged(results); }
};
