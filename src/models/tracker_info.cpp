#include "models/tracker_info.h"

#include "models/record_string.h"

Json toJson(const TrackerInfo &info)
{
    return Json{{"id", writeValue(info.id)},
                {"upload", info.upload},
                {"download", info.download},
                {"start", writeValue(info.start)},
                {"metadata", toJson(info.metadata)},
                {"chains", writeValue(info.chains)},
                {"rule", writeValue(info.rule)},
                {"rulePayload", writeValue(info.rulePayload)},
                {"downloadSpeed", writeValue(info.downloadSpeed)},
                {"uploadSpeed", writeValue(info.uploadSpeed)}};
}

template <> TrackerInfo fromJson<TrackerInfo>(const Json &json)
{
    requireObject(json);
    TrackerInfo info;
    info.id = readRequired<QString>(json, "id");
    info.upload = readField<std::int64_t>(json, "upload", 0);
    info.download = readField<std::int64_t>(json, "download", 0);
    info.start = readRequired<QDateTime>(json, "start");
    info.metadata = readRequired<Metadata>(json, "metadata");
    info.chains = readRequired<QStringList>(json, "chains");
    info.rule = readRequired<QString>(json, "rule");
    info.rulePayload = readRequired<QString>(json, "rulePayload");
    info.downloadSpeed = readOptional<std::int64_t>(json, "downloadSpeed");
    info.uploadSpeed = readOptional<std::int64_t>(json, "uploadSpeed");
    return info;
}

QString TrackerInfo::progressText() const
{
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

QString TrackerInfo::toString() const
{
    return RecordString("TrackerInfo")
        .field("id", id)
        .field("upload", upload)
        .field("download", download)
        .field("start", start)
        .field("metadata", metadata)
        .field("chains", chains)
        .field("rule", rule)
        .field("rulePayload", rulePayload)
        .field("downloadSpeed", downloadSpeed)
        .field("uploadSpeed", uploadSpeed)
        .str();
}
