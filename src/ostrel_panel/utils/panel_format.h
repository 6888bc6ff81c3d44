#pragma once

#include "models/record/checked_math.h"

#include <QDateTime>
#include <QString>

#include <optional>

using record::saturatingSum;

// A double rounded half away from zero into qint64, held at its ends (NaN gives 0).
qint64 saturatingRound(double value);

// Byte counts as the panel pages write them: B, KB and MB with one decimal, GB with two.
// Negative counts are written as they are.
QString formatByteCount(qint64 bytes);

// A traffic figure of the traffic log; a negative count is taken as 0.
QString formatTrafficBytes(qint64 bytes);

// A plan's quota: "--" for nothing or a count not above 0; below 2^30 the count is
// already in gigabytes; from 2^30 up it is bytes.
QString formatPlanTransferDisplay(std::optional<qint64> transferEnable);

// Unix seconds as local "yyyy-MM-dd HH:mm".
QString formatPanelDateTime(qint64 unixSeconds);

// Unix seconds as a local date and time.
QDateTime panelLocalDateTime(qint64 unixSeconds);
