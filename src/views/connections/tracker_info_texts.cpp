/*
 * Words one connection record for display, as short texts for a list row and as labelled rows for
 * the detail view. source builds on traffic, and detailRows puts its rows together through two
 * small helpers, one that adds a row regardless and one that skips an empty value. The functions
 * keep no state, and labels are looked up on each call.
 */
#include "views/connections/tracker_info_texts.h"

#include "common/base/date_time_extension.h"
#include "l10n/app_localizations.h"
#include "models/traffic_value.h"

#include <QVariantMap>

namespace TrackerInfoTexts {

QString traffic(const TrackerInfo &info)
{
    return TrafficValue(info.upload).toString() + QStringLiteral("↑ ") +
           TrafficValue(info.download).toString() + QStringLiteral("↓");
}

QString source(const TrackerInfo &info)
{
    const QString process = info.progressText();
    return process.isEmpty() ? traffic(info) : process + QStringLiteral(" · ") + traffic(info);
}

QString age(const QDateTime &start, const QDateTime &now)
{
    // The date helper picks a message key and this callback turns it into text, which keeps the
    // helper free of the localizations.
    return DateTimeExtension::lastUpdateTimeDesc(start, now, [](QStringView key) {
        return appLocalizations().messageForKey(key.toString());
    });
}

namespace {
QString withPort(const QString &ip, const QString &port)
{
    if (ip.isEmpty())
        return {};
    return port.isEmpty() ? ip : ip + QLatin1Char(':') + port;
}
} // namespace

QVariantList detailRows(const TrackerInfo &info)
{
    const AppLocalizations &text = appLocalizations();
    const Metadata &m = info.metadata;
    QVariantList rows;
    const auto add = [&rows](const QString &label, const QString &value) {
        rows << QVariantMap{{QStringLiteral("label"), label}, {QStringLiteral("value"), value}};
    };
    // For values a record may lack; rows added with add() appear even when their value is empty.
    const auto addIf = [&add](const QString &label, const QString &value) {
        if (!value.isEmpty())
            add(label, value);
    };
    add(text.creationTime(), DateTimeExtension::showFull(info.start.toLocalTime()));
    addIf(text.progress(), info.progressText());
    add(text.networkType(), m.network);
    // The payload goes in brackets after the rule: rule "A" with payload "b" reads "A(b)", and
    // without a payload just "A".
    add(text.rule(), info.rulePayload.isEmpty()
                         ? info.rule
                         : info.rule + QLatin1Char('(') + info.rulePayload + QLatin1Char(')'));
    addIf(text.host(), m.host);
    addIf(text.source(), withPort(m.sourceIP, m.sourcePort));
    addIf(text.destination(), withPort(m.destinationIP, m.destinationPort));
    add(text.upload(), TrafficValue(info.upload).show());
    add(text.download(), TrafficValue(info.download).show());
    // An empty list joins to an empty text, so this row too is left out when there is nothing to
    // show.
    addIf(text.destinationGeoIP(), m.destinationGeoIP.join(QLatin1Char(' ')));
    addIf(text.destinationIPASN(), m.destinationIPASN);
    if (m.dnsMode)
        add(text.dnsMode(), QString::fromLatin1(enumName(*m.dnsMode)));
    addIf(text.specialProxy(), m.specialProxy);
    addIf(text.specialRules(), m.specialRules);
    addIf(text.remoteDestination(), m.remoteDestination);
    return rows;
}

} // namespace TrackerInfoTexts
