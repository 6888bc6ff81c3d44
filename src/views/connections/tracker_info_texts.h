#pragma once

#include "models/tracker_info.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>

// The texts a connection row and its detail view show, in the current language.
namespace TrackerInfoTexts {
// "1.50KB↑ 3.00MB↓"
QString traffic(const TrackerInfo &info);
// The process text and " · " when there is one, then the traffic.
QString source(const TrackerInfo &info);
// The age of the start time: "Just now" under a minute, else "<n> <unit> Ago".
QString age(const QDateTime &start, const QDateTime &now);
// The detail rows that apply, in order: { label, value } maps (chains not included).
QVariantList detailRows(const TrackerInfo &info);
} // namespace TrackerInfoTexts
