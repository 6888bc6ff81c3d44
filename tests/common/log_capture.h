/*
 * Routes CommonPrint's output into a list for as long as the object exists, so that a test can
 * check which lines were logged and how often.
 */
#pragma once

#include "common/base/common_print.h"

#include <QStringList>

// Collects the application's log lines (without the "[APP] " prefix) while it lives.
class LogCapture {
public:
    LogCapture()
    {
        // Drops 6 characters, the length of "[APP] ".
        CommonPrint::setSink([this](const QString &line) { m_lines.append(line.mid(6)); });
    }
    ~LogCapture() { CommonPrint::setSink({}); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    const QStringList &lines() const { return m_lines; }
    int count(const QString &line) const { return static_cast<int>(m_lines.count(line)); }
    bool contains(const QString &line) const { return m_lines.contains(line); }

private:
    QStringList m_lines;
};
