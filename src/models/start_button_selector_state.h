#pragma once

#include "models/record_string.h"

#include <QString>

// Whether the start button can act: start-up has finished and a profile exists.
struct StartButtonSelectorState {
    bool isInit = false;
    bool hasProfile = false;

    bool operator==(const StartButtonSelectorState &) const = default;
    QString toString() const
    {
        return RecordString("StartButtonSelectorState")
            .field("isInit", isInit)
            .field("hasProfile", hasProfile)
            .str();
    }
};
