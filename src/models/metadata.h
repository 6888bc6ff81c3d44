/*
 * Holds the details of a connection as a plain value that can be compared, printed and turned to
 * or from JSON.
 */
#pragma once

#include "enum/enums.h"
#include "models/record/record_header.h"

#include <QString>
#include <QStringList>

#include <optional>

// The facts the core reports about one connection. Ports are texts on this wire.
struct Metadata {
    int uid = 0;
    QString network;
    QString sourceIP;
    QString sourcePort;
    QString destinationIP;
    QString destinationPort;
    QString host;
    std::optional<DnsMode> dnsMode;
    QString process;
    QString processPath;
    QString remoteDestination;
    QStringList sourceGeoIP;
    QStringList destinationGeoIP;
    QString destinationIPASN;
    QString sourceIPASN;
    QString specialRules;
    QString specialProxy;

    // Compares each member, so one added later takes part without a change here.
    bool operator==(const Metadata &) const = default;
    QString toString() const;
};

TAVRIX_RECORD_JSON(Metadata);
