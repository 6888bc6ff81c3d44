/*
 * Ties a connection record to its JSON keys and builds two of its display texts from the metadata.
 * The fields marked Required are those without which the record cannot be read.
 */
#include "models/tracker_info.h"

#include "models/record/define.h"
#include "models/record_codecs.h"

constexpr record::Field kTrackerInfoFields[] = {
    TAVRIX_FIELD(TrackerInfo, id, "id", rules::Required),
    TAVRIX_FIELD(TrackerInfo, upload, "upload"),
    TAVRIX_FIELD(TrackerInfo, download, "download"),
    TAVRIX_FIELD(TrackerInfo, start, "start", rules::Required),
    TAVRIX_FIELD(TrackerInfo, metadata, "metadata", rules::Required),
    TAVRIX_FIELD(TrackerInfo, chains, "chains", rules::Required),
    TAVRIX_FIELD(TrackerInfo, rule, "rule", rules::Required),
    TAVRIX_FIELD(TrackerInfo, rulePayload, "rulePayload", rules::Required),
    TAVRIX_FIELD(TrackerInfo, downloadSpeed, "downloadSpeed"),
    TAVRIX_FIELD(TrackerInfo, uploadSpeed, "uploadSpeed"),
};
constexpr record::Table kTrackerInfoTable{"TrackerInfo", kTrackerInfoFields};

TAVRIX_RECORD_DEFINE(TrackerInfo, kTrackerInfoTable)

QString TrackerInfo::progressText() const
{
    // A uid of 0 counts as none: "curl" stays "curl", while uid 1000 gives "curl(1000)".
    if (metadata.uid == 0)
        return metadata.process;
    return metadata.process + QLatin1Char('(') + QString::number(metadata.uid) + QLatin1Char(')');
}

QString TrackerInfo::desc() const
{
    QStringList targets;
    for (const QString &part : {metadata.host, metadata.destinationIP}) {
        if (!part.isEmpty())
            targets << part;
    }
    return metadata.network + QStringLiteral("://") + targets.join(QLatin1Char('/')) +
           QLatin1Char(':') + metadata.destinationPort;
}
