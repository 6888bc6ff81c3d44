#pragma once

#include "models/core_limit.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the user is told, in their language, when the core or the build of its configuration
// runs into a limit on outside input: the groups or providers left without members, or the
// profile refused.
namespace LimitNotices {

// The limits the core names when it refuses a profile.
enum class Refusal { tooLarge, tooDeep, nameTooLong };

// The limit a refusal of the core names, or nothing when it names none (a profile that is
// merely wrong is told in the core's words).
std::optional<Refusal> refusalOf(const QString &coreError);

QString refusedProfile(const QString &profileName, Refusal refusal);
QString groupsPastLimit(const CoreLimit &limit);
QString nodeExclusionPastLimit(const QStringList &groups);

} // namespace LimitNotices
