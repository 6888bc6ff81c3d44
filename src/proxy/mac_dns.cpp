/*
 * Finds the primary network service by chaining two tool outputs: the default route gives an
 * interface, and the service order list turns that interface into a service name. Adding the
 * resolver reads that service's servers, writes the record file, and only then changes the system.
 * Removal works from the record file alone, so it also covers services that are no longer primary.
 * The static parsers take plain text and run no tool, while non-zero exits from networksetup
 * become CommandError through requireSuccess.
 */
#include "proxy/mac_dns.h"

#include "common/base/atomic_file.h"
#include "common/base/common_print.h"
#include "common/platform/command_runner.h"
#include "proxy/proxy_log.h"

#include <QFile>
#include <QRegularExpression>

#include <nlohmann/json.hpp>

namespace {
// networksetup answers with this sentence instead of a list when a service has no servers; the
// service name follows it, so it is matched as a prefix.
const QString kNoServers = QStringLiteral("There aren't any DNS Servers set on");

// Turns a non-zero exit into a CommandError such as "networksetup -getdnsservers failed with exit
// code 4: ...". Standard output stands in when standard error is blank.
void requireSuccess(const QString &tool, const QStringList &arguments, const CommandResult &result)
{
    if (result.succeeded())
        return;
    QString detail = result.standardError.trimmed();
    if (detail.isEmpty())
        detail = result.standardOutput.trimmed();
    throw CommandError(QStringLiteral("%1 %2 failed with exit code %3: %4")
                           .arg(tool, arguments.value(0))
                           .arg(result.exitCode)
                           .arg(detail)
                           .toStdString());
}
} // namespace

MacDns::MacDns(CommandRunner &runner, MacosToolPaths tools, QString dnsRecordPath)
    : m_runner(runner)
    , m_tools(std::move(tools))
    , m_recordPath(std::move(dnsRecordPath))
{
}

// Takes the first line holding "interface:", so "  interface: en0" trims and splits into two parts
// and yields "en0". Without such a line the split of an empty string gives one part, hence no
// result.
std::optional<QString> MacDns::parseRouteInterface(const QString &routeOutput)
{
    QString line;
    for (const QString &candidate : routeOutput.split(QLatin1Char('\n'))) {
        if (candidate.contains(QLatin1String("interface:"))) {
            line = candidate;
            break;
        }
    }
    const QStringList parts = line.trimmed().split(QLatin1Char(' '));
    if (parts.size() != 2)
        return std::nullopt;
    return parts[1];
}

std::optional<QString> MacDns::parseServiceName(const QString &serviceOrderOutput,
                                                const QString &interfaceName)
{
    // Each block reads "(n) Name" then "(Hardware Port: ..., Device: en0)". The device is
    // matched with its closing parenthesis so that en1 does not find the block of en10.
    const QString device = QStringLiteral("Device: ") + interfaceName + QLatin1Char(')');
    QString block;
    for (const QString &candidate : serviceOrderOutput.split(QStringLiteral("\n\n"))) {
        if (candidate.contains(device)) {
            block = candidate;
            break;
        }
    }
    if (block.isEmpty())
        return std::nullopt;

    // Only a line with digits in the parentheses carries the name: "(1) Wi-Fi" matches, while
    // "(Hardware Port: ..." and a "(*)" entry do not.
    static const QRegularExpression numbered(QStringLiteral("^\\(\\d+\\).*"));
    QString line;
    for (const QString &candidate : block.split(QLatin1Char('\n'))) {
        if (numbered.match(candidate).hasMatch()) {
            line = candidate.trimmed();
            break;
        }
    }
    // Cuts at the first space only, so a name with spaces survives: "(2) USB LAN" has its space at
    // index 3 and gives "USB LAN". An empty line gives -1 and no result.
    const qsizetype space = line.indexOf(QLatin1Char(' '));
    if (space < 0 || space + 1 >= line.size())
        return std::nullopt;
    return line.mid(space + 1);
}

QStringList MacDns::parseDnsServers(const QString &output)
{
    const QString text = output.trimmed();
    if (text.startsWith(kNoServers))
        return {};
    QStringList servers;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QString server = line.trimmed();
        if (!server.isEmpty())
            servers.append(server);
    }
    return servers;
}

QCoro::Task<std::optional<QString>> MacDns::defaultServiceName()
{
    const QStringList routeArguments{QStringLiteral("-n"), QStringLiteral("get"),
                                     QStringLiteral("default")};
    const CommandResult route = co_await m_runner.run(m_tools.route, routeArguments);
    // route fails when there is no default route: that simply means no primary service.
    if (!route.succeeded())
        co_return std::nullopt;
    const auto interfaceName = parseRouteInterface(route.standardOutput);
    if (!interfaceName)
        co_return std::nullopt;

    const QStringList orderArguments{QStringLiteral("-listnetworkserviceorder")};
    const CommandResult order = co_await m_runner.run(m_tools.networksetup, orderArguments);
    // Unlike a failing route, a failure here is a real error and throws; an interface without a
    // service still ends as nullopt.
    requireSuccess(QStringLiteral("networksetup"), orderArguments, order);
    co_return parseServiceName(order.standardOutput, *interfaceName);
}

QCoro::Task<std::optional<QStringList>> MacDns::systemDns()
{
    const auto service = co_await defaultServiceName();
    if (!service)
        co_return std::nullopt;
    QStringList servers = co_await readDnsServers(*service);
    // Reached only after a successful read: with no primary service, or when the read throws, the
    // previously remembered list stays. addResolver comes through here too, so it remembers the
    // list as it was before the addition.
    m_rememberedDns = servers;
    co_return servers;
}

QCoro::Task<> MacDns::updateDns(bool restore)
{
    if (restore)
        co_await removeResolver();
    else
        co_await addResolver();
}

QCoro::Task<> MacDns::addResolver()
{
    const auto service = co_await defaultServiceName();
    if (!service)
        co_return;
    const auto current = co_await systemDns();
    // A resolver already in the list gets no new record entry, so one the user set without an
    // earlier entry is not taken out by a restore.
    if (!current || current->contains(addedResolver))
        co_return;

    // Written down before the system changes, so that a crash right after still leaves
    // a record for the next restore.
    DnsRecord record = loadRecord();
    // emplace leaves an existing entry for this service untouched, so the list recorded first is
    // kept.
    record.emplace(*service, *current);
    saveRecord(record);

    QStringList servers = *current;
    servers.append(addedResolver);
    co_await writeDnsServers(*service, servers);
    CommonPrint::log(lcProxy(),
                     QStringLiteral("[DNS] added %1 to %2").arg(addedResolver, *service));
}

QCoro::Task<> MacDns::removeResolver()
{
    DnsRecord record = loadRecord();
    while (!record.empty()) {
        // Copied, because the name is still needed across the awaits and in the log while the
        // entry itself is erased below.
        const QString service = record.begin()->first;
        // Only the resolver comes out: anything the user changed meanwhile stays.
        QStringList servers = co_await readDnsServers(service);
        if (servers.contains(addedResolver)) {
            servers.removeAll(addedResolver);
            co_await writeDnsServers(service, servers);
            CommonPrint::log(
                lcProxy(), QStringLiteral("[DNS] removed %1 from %2").arg(addedResolver, service));
        }
        // An entry goes only after its service was dealt with, and the file is saved each round.
        // If a read or write throws, this entry and those after it remain for the next restore.
        record.erase(record.begin());
        saveRecord(record);
    }
}

// The name is taken by value so that the coroutine frame owns it while the tool runs.
QCoro::Task<QStringList> MacDns::readDnsServers(QString service)
{
    const QStringList arguments{QStringLiteral("-getdnsservers"), service};
    const CommandResult result = co_await m_runner.run(m_tools.networksetup, arguments);
    requireSuccess(QStringLiteral("networksetup"), arguments, result);
    co_return parseDnsServers(result.standardOutput);
}

QCoro::Task<> MacDns::writeDnsServers(QString service, QStringList servers)
{
    QStringList arguments{QStringLiteral("-setdnsservers"), service};
    // networksetup takes the word "Empty" to clear the list; this happens when the resolver was
    // the only server.
    if (servers.isEmpty())
        arguments.append(QStringLiteral("Empty"));
    else
        arguments.append(servers);
    const CommandResult result = co_await m_runner.run(m_tools.networksetup, arguments);
    requireSuccess(QStringLiteral("networksetup"), arguments, result);
}

MacDns::DnsRecord MacDns::loadRecord() const
{
    QFile file(m_recordPath);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return {};
    // With exceptions off, malformed text parses to a discarded value, which is not an object and
    // so ends in the check below.
    const auto json = nlohmann::ordered_json::parse(file.readAll().toStdString(), nullptr, false);
    DnsRecord record;
    // The order matters: looking up a missing key on a const JSON value is undefined, so
    // contains() must come before the subscript.
    if (!json.is_object() || !json.contains("services") || !json["services"].is_object()) {
        CommonPrint::log(lcProxy(), QStringLiteral("[DNS] ignoring an unreadable DNS record"));
        return record;
    }
    for (const auto &[service, servers] : json["services"].items()) {
        // Damaged parts are dropped singly: a service without an array is skipped, and within an
        // array only strings are taken.
        if (!servers.is_array())
            continue;
        QStringList list;
        for (const auto &server : servers) {
            if (server.is_string())
                list.append(QString::fromStdString(server.get<std::string>()));
        }
        record.emplace(QString::fromStdString(service), list);
    }
    return record;
}

void MacDns::saveRecord(const DnsRecord &record) const
{
    // No file stands for an empty record, which is also how loadRecord reads a missing one.
    if (record.empty()) {
        removeFileIfPresent(m_recordPath);
        return;
    }
    nlohmann::ordered_json services = nlohmann::ordered_json::object();
    for (const auto &[service, servers] : record) {
        auto list = nlohmann::ordered_json::array();
        for (const QString &server : servers)
            list.push_back(server.toStdString());
        services[service.toStdString()] = list;
    }
    const nlohmann::ordered_json json{{"added", addedResolver.toStdString()},
                                      {"services", services}};
    writeFileAtomically(m_recordPath, QByteArray::fromStdString(json.dump(2)), true);
}
