/*
 * Fills a world with sample data once, in the constructor; afterwards the object only keeps a
 * temporary folder alive. Logs and requests go into the cells of the app state, while connections
 * and the folder path go to the canned core. The same connection records serve both the
 * connections and the requests. The world keeps the path of the folder, which is deleted with this
 * object, so the object has to live as long as the resources are shown.
 */
#pragma once

#include "cells/cell_operations.h"
#include "cells/config_cells.h"
#include "models/app_state.h"
#include "models/clash_config.h"
#include "models/fixed_list.h"
#include "models/log.h"
#include "standalone_world.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// The logs, connections, requests and resources screens of the gallery over canned state: a
// few log lines of every level, live connections and requests through a proxy chain, and
// geodata files of different ages in the core's folder (all in the given world). Nothing
// reaches a core.
class CannedCoreScreens {
public:
    explicit CannedCoreScreens(StandaloneWorld &world)
    {
        // One timestamp for the whole batch, so the lines cannot differ in time however long the
        // setup takes.
        const QString now = Log::currentDateTime();
        const Log lines[] = {
            {LogLevel::info, QStringLiteral("[Init] core started, version 1.19.3"), now},
            {LogLevel::debug, QStringLiteral("[DNS] cache hit example.com --> 93.184.216.34"), now},
            {LogLevel::info,
             QStringLiteral("[TCP] 127.0.0.1:51234 --> example.com:443 match DomainSuffix(com) "
                            "using Proxy[HK 01]"),
             now},
            {LogLevel::warning,
             QStringLiteral("[TCP] dial DIRECT (match GeoIP(CN)) 127.0.0.1:51300 --> "
                            "10.0.0.8:8080 error: connect: connection refused"),
             now},
            {LogLevel::error, QStringLiteral("[Provider] subscription update failed: timeout"),
             now},
            {LogLevel::info, QStringLiteral("<b>plain text, not markup</b> 日志行"), now},
        };
        for (const Log &line : lines)
            CellOperations::append(*world.app.logs(), line);

        // The last argument is the start in seconds relative to now, hence negative: -40 is forty
        // seconds ago, -2 * 3600 two hours. The records also vary in what is empty: c2 has no host
        // and c3 no process.
        world.cannedCore.connections = {
            record("c1", "tcp", "www.example.com", "93.184.216.34", "443", {"Proxy", "HK 01"},
                   "curl", 0, 1536, qint64{2} * 1024 * 1024, -40),
            record("c2", "udp", "", "8.8.8.8", "53", {"DIRECT"}, "dnsmasq", 501, 640, 1200,
                   qint64{-3} * 60),
            record("c3", "tcp", "api.github.com", "140.82.112.6", "443", {"Proxy", "JP 02"}, "", 0,
                   qint64{48} * 1024, qint64{3} * 1024 * 1024, qint64{-2} * 3600),
        };
        for (const TrackerInfo &info : world.cannedCore.connections)
            CellOperations::append(*world.app.requests(), info);

        // Makes a file of the given size and age in the temporary folder. If it cannot be opened
        // it is skipped silently, and the resource is then simply absent.
        const auto geo = [this](const char *name, qsizetype size, qint64 secondsAgo) {
            QFile file(QDir(m_home.path()).filePath(QLatin1String(name)));
            if (file.open(QIODevice::WriteOnly)) {
                file.resize(size);
                // Qt sets file times only on an open file, and the call has to follow resize(),
                // which would otherwise move the modification time back to now. With 40 * 86400
                // the file looks forty days old.
                file.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo),
                                 QFileDevice::FileModificationTime);
            }
        };
        geo("GeoIP.dat", qsizetype{1200} * 1024, 30);
        geo("GeoSite.dat", qsizetype{4} * 1024 * 1024, qint64{5} * 3600);
        geo("geoip.metadb", qsizetype{900} * 1024, qint64{40} * 86400);
        world.cannedCore.home = m_home.path();
        ValueCell<ClashConfig> &patchCell = *world.config.patchClashConfig();
        // The value is copied, changed in one field and set again, so the rest of the
        // configuration stays as the world had it.
        ClashConfig patch = patchCell.value();
        patch.geoXUrl.asn = QStringLiteral("https://mirror.example.net/geodata/asn.mmdb");
        patchCell.setValue(patch);
    }
    CannedCoreScreens(const CannedCoreScreens &) = delete;
    CannedCoreScreens &operator=(const CannedCoreScreens &) = delete;

private:
    // Builds one record from Latin-1 texts. Source address, source port and rule are the same for
    // each record; the start is counted from the moment of the call, not from the timestamp of the
    // logs.
    static TrackerInfo record(const char *id, const char *network, const char *host, const char *ip,
                              const char *port, QStringList chains, const char *process, int uid,
                              qint64 up, qint64 down, qint64 startOffset)
    {
        TrackerInfo info;
        info.id = QLatin1String(id);
        info.upload = up;
        info.download = down;
        info.start = QDateTime::currentDateTime().addSecs(startOffset);
        info.metadata.network = QLatin1String(network);
        info.metadata.host = QLatin1String(host);
        info.metadata.destinationIP = QLatin1String(ip);
        info.metadata.destinationPort = QLatin1String(port);
        info.metadata.sourceIP = QStringLiteral("127.0.0.1");
        info.metadata.sourcePort = QStringLiteral("51234");
        info.metadata.process = QLatin1String(process);
        info.metadata.uid = uid;
        info.chains = std::move(chains);
        info.rule = QStringLiteral("Match");
        return info;
    }

    // The core's folder with the geodata files.
    QTemporaryDir m_home;
};
