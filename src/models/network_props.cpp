/*
 * Supplies the default bypass patterns and the table that ties the NetworkProps members to their
 * JSON keys, from which the last macro makes the record's functions.
 */
#include "models/network_props.h"

#include "models/record/define.h"
#include "models/record_codecs.h"

QStringList defaultBypassDomain()
{
    // The 172 entries together cover the private range 172.16 to 172.31: 16 to 19 and 30 to 31 are
    // listed singly, and 172.2* takes in 20 to 29.
    return {QStringLiteral("*jd.com"),    QStringLiteral("*zhihu.com"),
            QStringLiteral("*zhimg.com"), QStringLiteral("*360buyimg.com"),
            QStringLiteral("localhost"),  QStringLiteral("*.local"),
            QStringLiteral("127.*"),      QStringLiteral("10.*"),
            QStringLiteral("172.16.*"),   QStringLiteral("172.17.*"),
            QStringLiteral("172.18.*"),   QStringLiteral("172.19.*"),
            QStringLiteral("172.2*"),     QStringLiteral("172.30.*"),
            QStringLiteral("172.31.*"),   QStringLiteral("192.168.*")};
}

constexpr record::Field kNetworkPropsFields[] = {
    TAVRIX_FIELD(NetworkProps, systemProxy, "systemProxy"),
    TAVRIX_FIELD(NetworkProps, bypassDomain, "bypassDomain"),
    TAVRIX_FIELD(NetworkProps, routeMode, "routeMode"),
    TAVRIX_FIELD(NetworkProps, autoSetSystemDns, "autoSetSystemDns"),
};
constexpr record::Table kNetworkPropsTable{"NetworkProps", kNetworkPropsFields};

TAVRIX_RECORD_DEFINE(NetworkProps, kNetworkPropsTable)
