/*
 * Turns the core's limit errors and counts into localized notices. refusalOf finds the limit by
 * phrases in the error text, and refusedProfile words it for one profile. The notices about groups
 * and providers share one helper that joins the names.
 */
#include "controller/limit_notices.h"

#include "l10n/app_localizations.h"

namespace LimitNotices {
namespace {

// The names as a notice lists them; "…" stands for those left out of the list.
QString listed(const QStringList &names, int count)
{
    QString out = names.join(QStringLiteral(", "));
    // The count may exceed the names given: A and B with a count of 5 read "A, B, …", with a count
    // of 2 "A, B".
    if (count > names.size())
        out += QStringLiteral(", …");
    return out;
}

} // namespace

std::optional<Refusal> refusalOf(const QString &coreError)
{
    // The phrases of the core's refusals (core/config_document.cpp).
    if (coreError.contains(QLatin1String("document too large")) ||
        coreError.contains(QLatin1String("excessive aliasing")))
        return Refusal::tooLarge;
    if (coreError.contains(QLatin1String("nesting deeper than")) ||
        coreError.contains(QLatin1String("brackets nested deeper than")) ||
        coreError.contains(QLatin1String("more than 64 directives")))
        return Refusal::tooDeep;
    if (coreError.contains(QLatin1String("a name longer than")))
        return Refusal::nameTooLong;
    // The matches are case-sensitive, so a refusal the core words differently ends here too.
    return std::nullopt;
}

QString refusedProfile(const QString &profileName, Refusal refusal)
{
    const AppLocalizations &texts = AppLocalizations::instance();
    switch (refusal) {
    case Refusal::tooLarge:
        return texts.profileRefusedTooLarge(profileName);
    case Refusal::tooDeep:
        return texts.profileRefusedTooDeep(profileName);
    case Refusal::nameTooLong:
        return texts.profileRefusedNameTooLong(profileName);
    }
    return {};
}

QString groupsPastLimit(const CoreLimit &limit)
{
    const AppLocalizations &texts = AppLocalizations::instance();
    // Groups go first: providers are told only when no group is listed, and with neither the text
    // is empty.
    if (limit.groups.isEmpty())
        return limit.providers.isEmpty()
                   ? QString()
                   : texts.providersPastLimit(listed(limit.providers, limit.providerCount));
    return texts.proxyGroupsPastLimit(listed(limit.groups, limit.groupCount));
}

QString nodeExclusionPastLimit(const QStringList &groups)
{
    return AppLocalizations::instance().nodeExclusionPastLimit(listed(groups, int(groups.size())));
}

} // namespace LimitNotices
