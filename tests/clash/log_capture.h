/*
 * Redirects the CommonPrint sink into a list that a test can search. The destructor sets an empty
 * sink instead of the former one, so captures must not be nested.
 */
#pragma once

#include "common/base/common_print.h"

#include <QStringList>

// Collects the application's log lines while it lives.
class LogCapture {
public:
    LogCapture()
    {
        CommonPrint::setSink([this](const QString &line) { lines << line; });
    }
    ~LogCapture() { CommonPrint::setSink({}); }
    // The sink holds this object's address, so a copy would receive no lines.
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    bool contains(const QString &part) const
    {
        for (const auto &line : lines) {
            if (line.contains(part))
                return true;
        }
        return false;
    }

    QStringList lines;
};
