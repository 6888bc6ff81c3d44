#pragma once

#include "common/platform/macos_tool_paths.h"

#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <map>
#include <optional>

class CommandRunner;

// The primary network service and its DNS server list. While TUN runs the application
// adds one resolver to that list; which services got it, and what their lists were
// before, is kept in a file so that a restore after a crash still removes it.
// Failures (a tool that cannot start or reports an error) reach the caller as
// CommandError. Must outlive the tasks it returns.
class MacDns {
public:
    static inline const QString addedResolver = QStringLiteral("223.5.5.5");

    MacDns(CommandRunner &runner, MacosToolPaths tools, QString dnsRecordPath);

    // The name of the network service behind the default route; absent when there is
    // no default route or no service for its interface.
    QCoro::Task<std::optional<QString>> defaultServiceName();

    // The DNS servers of the primary service (empty when none are set); absent when
    // there is no primary service. The list read is remembered.
    QCoro::Task<std::optional<QStringList>> systemDns();

    // restore false: add the resolver to the primary service's list unless it is there.
    // restore true: take the added resolver out again wherever it was added.
    QCoro::Task<> updateDns(bool restore);

    // The list read by the last systemDns().
    const std::optional<QStringList> &rememberedDns() const { return m_rememberedDns; }

    static std::optional<QString> parseRouteInterface(const QString &routeOutput);
    static std::optional<QString> parseServiceName(const QString &serviceOrderOutput,
                                                   const QString &interfaceName);
    static QStringList parseDnsServers(const QString &output);

private:
    // Original lists by service name, as kept in the record file.
    using DnsRecord = std::map<QString, QStringList>;

    QCoro::Task<QStringList> readDnsServers(QString service);
    QCoro::Task<> writeDnsServers(QString service, QStringList servers);
    QCoro::Task<> addResolver();
    QCoro::Task<> removeResolver();
    DnsRecord loadRecord() const;
    void saveRecord(const DnsRecord &record) const;

    CommandRunner &m_runner;
    MacosToolPaths m_tools;
    QString m_recordPath;
    std::optional<QStringList> m_rememberedDns;
};
