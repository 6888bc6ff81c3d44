// The remote configuration as a source hands it over: TXT record data merged and decoded,
// and the hosts mapping of a document read.
#include "common/config/remote_config.h"
#include "common/config/remote_config_fetcher.h"
#include "fuzz_support.h"
#include "models/json_parse.h"

#include <QStringList>

#include <exception>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::quietQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(fuzz::bytesOf(data, size));
    QStringList records;
    for (const QString &line : text.split(QLatin1Char('\n')))
        records.append(RemoteConfigFetcher::mergeTxtSegments(line));
    records.append(text);
    if (const auto document = RemoteConfigFetcher::tryDecodeTxtRecords(records)) {
        if (const auto hosts = document->find("hostsMapping"); hosts != document->end())
            (void)RemoteConfig::parseHostsMapping(*hosts);
    }
    try {
        const QByteArray utf8 = text.toUtf8();
        const Json json = parseJson(std::string_view(utf8.constData(), utf8.size()));
        (void)RemoteConfig::parseHostsMapping(json);
    } catch (const std::exception &) {
    }
    return 0;
}
