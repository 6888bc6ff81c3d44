#include "common/profiles/subscription_converter.h"

#include "common/base/common_print.h"
#include "common/profiles/profiles_log.h"
#include "models/json_parse.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

#include <algorithm>
#include <stdexcept>

namespace {
using Json = SubscriptionConverter::Json;

std::optional<QString> strictUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Base64 in the standard or the URL-safe alphabet, padded as needed.
std::optional<QByteArray> decodeBase64(QByteArray text)
{
    text.replace('-', '+').replace('_', '/');
    const auto decoded = QByteArray::fromBase64Encoding(SubscriptionConverter::padBase64(text),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

QString percentDecoded(const QString &text, bool plusIsBlank)
{
    QByteArray bytes = text.toUtf8();
    if (plusIsBlank)
        bytes.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

std::string str(const QString &text)
{
    return text.toStdString();
}

// scheme://userinfo@host:port/path?query#fragment, with the user-info kept as written.
struct ShareLink {
    QString userInfo;
    QString host;
    int port = 0;
    QHash<QString, QString> params;
    QString name;

    bool has(const QString &key) const { return params.contains(key); }
    QString param(const QString &key) const { return params.value(key); }

    static ShareLink parse(const QString &line)
    {
        ShareLink link;
        QString rest = line.mid(line.indexOf(QStringLiteral("://")) + 3);
        if (const auto hash = rest.indexOf(QLatin1Char('#')); hash >= 0) {
            link.name = percentDecoded(rest.mid(hash + 1), false);
            rest.truncate(hash);
        }
        QString query;
        if (const auto mark = rest.indexOf(QLatin1Char('?')); mark >= 0) {
            query = rest.mid(mark + 1);
            rest.truncate(mark);
        }
        QString authority = rest.left(
            rest.indexOf(QLatin1Char('/')) >= 0 ? rest.indexOf(QLatin1Char('/')) : rest.size());
        if (const auto at = authority.lastIndexOf(QLatin1Char('@')); at >= 0) {
            link.userInfo = authority.left(at);
            authority = authority.mid(at + 1);
        }
        QString portText;
        if (authority.startsWith(QLatin1Char('['))) {
            const auto close = authority.indexOf(QLatin1Char(']'));
            if (close < 0)
                throw std::invalid_argument("unterminated IPv6 host");
            link.host = authority.mid(1, close - 1);
            if (authority.mid(close + 1).startsWith(QLatin1Char(':')))
                portText = authority.mid(close + 2);
        } else if (const auto colon = authority.lastIndexOf(QLatin1Char(':')); colon >= 0) {
            link.host = authority.left(colon);
            portText = authority.mid(colon + 1);
        } else {
            link.host = authority;
        }
        link.host = link.host.toLower();
        if (!portText.isEmpty()) {
            bool ok = false;
            link.port = portText.toInt(&ok);
            if (!ok || link.port < 0 || link.port > 65535)
                throw std::invalid_argument("invalid port");
        }
        for (const auto &pair : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
            const auto equals = pair.indexOf(QLatin1Char('='));
            const QString key = percentDecoded(equals < 0 ? pair : pair.left(equals), true);
            const QString value =
                equals < 0 ? QString() : percentDecoded(pair.mid(equals + 1), true);
            link.params.insert(key, value);
        }
        return link;
    }
};

// "ws-opts" or "grpc-opts" for a link whose transport is ws or grpc.
void addTransportOptions(Json &entry, const ShareLink &link, const QString &network)
{
    if (network == QLatin1String("ws")) {
        Json options = Json::object();
        if (link.has(QStringLiteral("path")))
            options["path"] = str(link.param(QStringLiteral("path")));
        Json headers = Json::object();
        if (link.has(QStringLiteral("host")))
            headers["Host"] = str(link.param(QStringLiteral("host")));
        options["headers"] = headers;
        entry["ws-opts"] = options;
    } else if (network == QLatin1String("grpc")) {
        Json options = Json::object();
        if (link.has(QStringLiteral("serviceName")))
            options["grpc-service-name"] = str(link.param(QStringLiteral("serviceName")));
        entry["grpc-opts"] = options;
    }
}

Json anytls(const QString &line, SubscriptionConverter::NameTable &names)
{
    const auto link = ShareLink::parse(line);
    Json entry = {{"name", str(SubscriptionConverter::uniqueName(names, link.name))},
                  {"type", "anytls"},
                  {"server", str(link.host)},
                  {"port", link.port},
                  {"password", str(link.userInfo)}};
    if (!link.param(QStringLiteral("sni")).isEmpty())
        entry["sni"] = str(link.param(QStringLiteral("sni")));
    entry["skip-cert-verify"] = link.param(QStringLiteral("insecure")) == QLatin1String("1");
    entry["udp"] = true;
    if (!link.param(QStringLiteral("hpkp")).isEmpty())
        entry["fingerprint"] = str(link.param(QStringLiteral("hpkp")));
    return entry;
}

Json vless(const QString &line, SubscriptionConverter::NameTable &names)
{
    const auto link = ShareLink::parse(line);
    const QString network = link.has(QStringLiteral("type")) ? link.param(QStringLiteral("type"))
                                                             : QStringLiteral("tcp");
    const QString security = link.param(QStringLiteral("security"));
    const bool tls = security == QLatin1String("tls") || security == QLatin1String("reality");
    Json entry = {{"name", str(SubscriptionConverter::uniqueName(names, link.name))},
                  {"type", "vless"},
                  {"server", str(link.host)},
                  {"port", link.port},
                  {"uuid", str(link.userInfo)},
                  {"network", str(network)},
                  {"udp", true}};
    if (tls) {
        entry["tls"] = true;
        if (link.has(QStringLiteral("sni")))
            entry["servername"] = str(link.param(QStringLiteral("sni")));
        if (link.has(QStringLiteral("fp")))
            entry["client-fingerprint"] = str(link.param(QStringLiteral("fp")));
    }
    if (security == QLatin1String("reality")) {
        Json reality = Json::object();
        if (link.has(QStringLiteral("pbk")))
            reality["public-key"] = str(link.param(QStringLiteral("pbk")));
        if (link.has(QStringLiteral("sid")))
            reality["short-id"] = str(link.param(QStringLiteral("sid")));
        entry["reality-opts"] = reality;
    }
    if (link.has(QStringLiteral("flow")))
        entry["flow"] = str(link.param(QStringLiteral("flow")));
    addTransportOptions(entry, link, network);
    return entry;
}

// The common start of a trojan or hysteria2 entry: the password is the link's user-info.
Json passwordProxy(const ShareLink &link, SubscriptionConverter::NameTable &names, const char *type,
                   const QString &insecureParam)
{
    Json entry = {{"name", str(SubscriptionConverter::uniqueName(names, link.name))},
                  {"type", type},
                  {"server", str(link.host)},
                  {"port", link.port},
                  {"password", str(link.userInfo)},
                  {"udp", true}};
    if (link.has(QStringLiteral("sni")))
        entry["sni"] = str(link.param(QStringLiteral("sni")));
    if (link.param(insecureParam) == QLatin1String("1"))
        entry["skip-cert-verify"] = true;
    return entry;
}

Json trojan(const QString &line, SubscriptionConverter::NameTable &names)
{
    const auto link = ShareLink::parse(line);
    Json entry = passwordProxy(link, names, "trojan", QStringLiteral("allowInsecure"));
    const QString type = link.param(QStringLiteral("type"));
    if (type == QLatin1String("ws") || type == QLatin1String("grpc"))
        entry["network"] = str(type);
    addTransportOptions(entry, link, type);
    return entry;
}

Json hysteria2(const QString &line, SubscriptionConverter::NameTable &names)
{
    const auto link = ShareLink::parse(line);
    Json entry = passwordProxy(link, names, "hysteria2", QStringLiteral("insecure"));
    if (link.has(QStringLiteral("obfs")))
        entry["obfs"] = str(link.param(QStringLiteral("obfs")));
    if (link.has(QStringLiteral("obfs-password")))
        entry["obfs-password"] = str(link.param(QStringLiteral("obfs-password")));
    return entry;
}

std::optional<Json> shadowsocks(const QString &line, SubscriptionConverter::NameTable &names)
{
    std::optional<ShareLink> link;
    try {
        link = ShareLink::parse(line);
    } catch (const std::exception &) {
    }
    if (link && !link->userInfo.isEmpty() && !link->host.isEmpty()) {
        const auto decoded = decodeBase64(link->userInfo.toLatin1());
        const auto text = decoded ? strictUtf8(*decoded) : std::nullopt;
        const QString credentials = text.value_or(link->userInfo);
        const QStringList pieces = credentials.split(QLatin1Char(':'));
        if (pieces.size() < 2)
            return std::nullopt;
        return Json{{"name", str(SubscriptionConverter::uniqueName(names, link->name))},
                    {"type", "ss"},
                    {"server", str(link->host)},
                    {"port", link->port},
                    {"cipher", str(pieces.first())},
                    {"password", str(pieces.mid(1).join(QLatin1Char(':')))},
                    {"udp", true}};
    }
    QString rest = line.mid(5);
    QString name;
    if (const auto hash = rest.indexOf(QLatin1Char('#')); hash >= 0) {
        name = rest.mid(hash + 1);
        rest.truncate(hash);
    }
    const auto decoded = decodeBase64(rest.toLatin1());
    const auto text = decoded ? strictUtf8(*decoded) : std::nullopt;
    if (!text)
        return std::nullopt;
    // "method:password@server:port" read in one pass: the method up to the first ':', the
    // server after the last '@', the port after the last ':'. One trailing line break is
    // allowed; any other line break refuses the line.
    QStringView form(*text);
    if (form.endsWith(QLatin1Char('\n')))
        form.chop(1);
    if (form.contains(QLatin1Char('\n')))
        return std::nullopt;
    const qsizetype colon = form.indexOf(QLatin1Char(':'));
    const qsizetype at = form.lastIndexOf(QLatin1Char('@'));
    const qsizetype portColon = form.lastIndexOf(QLatin1Char(':'));
    if (colon < 1 || at < colon + 2 || portColon < at + 2 || portColon + 1 >= form.size())
        return std::nullopt;
    const QStringView portText = form.mid(portColon + 1);
    for (const QChar c : portText) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const int port = portText.toInt(&ok);
    return Json{
        {"name", str(SubscriptionConverter::uniqueName(names, percentDecoded(name, false)))},
        {"type", "ss"},
        {"server", str(form.mid(at + 1, portColon - at - 1).toString())},
        {"port", ok ? port : 0},
        {"cipher", str(form.left(colon).toString())},
        {"password", str(form.mid(colon + 1, at - colon - 1).toString())},
        {"udp", true}};
}

QString textForm(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>())
                             : QString::fromStdString(value.dump());
}

int integerOf(const Json &object, const char *key)
{
    if (!object.contains(key) || object[key].is_null())
        return 0;
    bool ok = false;
    const int value = textForm(object[key]).toInt(&ok);
    return ok ? value : 0;
}

std::optional<Json> vmess(const QString &line, SubscriptionConverter::NameTable &names)
{
    const auto decoded = decodeBase64(line.mid(8).trimmed().toLatin1());
    const auto text = decoded ? strictUtf8(*decoded) : std::nullopt;
    if (!text)
        return std::nullopt;
    Json parsed;
    try {
        parsed = parseJson(text->toStdString());
    } catch (const Json::parse_error &) {
        return std::nullopt;
    }
    const Json &j = parsed;
    if (!j.is_object())
        return std::nullopt;
    auto present = [&](const char *key) { return j.contains(key) && !j[key].is_null(); };
    QString name;
    if (present("ps"))
        name = textForm(j["ps"]);
    else if (present("name"))
        name = textForm(j["name"]);
    const bool tls = j.value("tls", Json()) == Json("tls");
    Json entry = {{"name", str(SubscriptionConverter::uniqueName(names, name))},
                  {"type", "vmess"},
                  {"server", present("add") ? j["add"] : Json("")},
                  {"port", integerOf(j, "port")},
                  {"uuid", present("id") ? j["id"] : Json("")},
                  {"alterId", integerOf(j, "aid")},
                  {"cipher", present("scy") ? j["scy"] : Json("auto")},
                  {"udp", true}};
    if (present("net"))
        entry["network"] = j["net"];
    if (tls) {
        entry["tls"] = true;
        if (present("sni"))
            entry["servername"] = j["sni"];
    }
    if (j.value("net", Json()) == Json("ws")) {
        if (present("host") && !j["host"].is_string())
            throw std::invalid_argument("vmess host is not text");
        Json options = Json::object();
        if (present("path"))
            options["path"] = j["path"];
        Json headers = Json::object();
        if (present("host") && !j["host"].get<std::string>().empty())
            headers["Host"] = j["host"];
        options["headers"] = headers;
        entry["ws-opts"] = options;
    }
    return entry;
}
} // namespace

QByteArray SubscriptionConverter::padBase64(QByteArray text)
{
    while (text.size() % 4 != 0)
        text += '=';
    return text;
}

bool SubscriptionConverter::looksLikeYaml(const QString &text)
{
    for (const char *prefix : {"proxies:", "port:", "mixed-port:", "dns:", "---", "{", "#"}) {
        if (text.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

QString SubscriptionConverter::uniqueName(NameTable &names, const QString &name)
{
    QString base = name.isEmpty() ? QStringLiteral("node") : name;
    if (names.contains(base)) {
        const int count = ++names[base];
        return base + QLatin1Char('-') + QStringLiteral("%1").arg(count, 2, 10, QLatin1Char('0'));
    }
    names.insert(base, 0);
    return base;
}

std::optional<Json> SubscriptionConverter::parseLink(const QString &line, NameTable &names)
{
    const auto separator = line.indexOf(QStringLiteral("://"));
    if (separator <= 0)
        return std::nullopt;
    const QString scheme = line.left(separator).toLower();
    try {
        if (scheme == QLatin1String("anytls"))
            return anytls(line, names);
        if (scheme == QLatin1String("vless"))
            return vless(line, names);
        if (scheme == QLatin1String("trojan"))
            return trojan(line, names);
        if (scheme == QLatin1String("ss"))
            return shadowsocks(line, names);
        if (scheme == QLatin1String("vmess"))
            return vmess(line, names);
        if (scheme == QLatin1String("hysteria2") || scheme == QLatin1String("hy2"))
            return hysteria2(line, names);
    } catch (const std::exception &) {
        return std::nullopt; // a line that does not parse is skipped
    }
    return std::nullopt;
}

QByteArray SubscriptionConverter::normalizeSubscriptionBytes(const QByteArray &bytes)
{
    // A profile of megabytes is recognised by its first characters, without decoding it all.
    const auto start = std::find_if(bytes.begin(), bytes.end(),
                                    [](char c) { return !(c == ' ' || (c >= '\t' && c <= '\r')); });
    if (start != bytes.end() && static_cast<unsigned char>(*start) < 0x80 &&
        looksLikeYaml(QString::fromLatin1(QByteArrayView(bytes).sliced(
            start - bytes.begin(), std::min<qsizetype>(16, bytes.end() - start))))) {
        CommonPrint::log(lcProfiles(),
                         QStringLiteral("[Subscription] raw size=%1").arg(bytes.size()));
        CommonPrint::log(lcProfiles(),
                         QStringLiteral("[Subscription] detected YAML/JSON, passthrough"));
        return bytes;
    }
    const QString trimmed = QString::fromUtf8(bytes).trimmed();
    if (trimmed.isEmpty())
        return bytes;
    CommonPrint::log(lcProfiles(), QStringLiteral("[Subscription] raw size=%1").arg(bytes.size()));
    if (looksLikeYaml(trimmed)) {
        CommonPrint::log(lcProfiles(),
                         QStringLiteral("[Subscription] detected YAML/JSON, passthrough"));
        return bytes;
    }
    QString text = trimmed;
    QByteArray compact;
    for (const QChar c : trimmed) {
        if (!c.isSpace())
            compact += c.toLatin1();
    }
    if (const auto decoded = decodeBase64(compact)) {
        if (const auto utf8 = strictUtf8(*decoded))
            text = *utf8;
    }
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n]+"));
    QStringList lines;
    for (const auto &line : text.split(lineBreaks)) {
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    }
    if (lines.isEmpty())
        return bytes;
    NameTable names;
    Json proxies = Json::array();
    for (const auto &line : lines) {
        if (auto entry = parseLink(line, names))
            proxies.push_back(std::move(*entry));
    }
    if (proxies.empty())
        return bytes;
    CommonPrint::log(lcProfiles(),
                     QStringLiteral("[Subscription] converted %1 share-links to proxies (original "
                                    "has NO rules, generating minimal config with MATCH,Proxy)")
                         .arg(proxies.size()));
    Json names_ = Json::array();
    for (const auto &proxy : proxies)
        names_.push_back(proxy["name"]);
    Json selectMembers = Json::array({"Auto", "DIRECT"});
    for (const auto &name : names_)
        selectMembers.push_back(name);
    const Json config = {
        {"proxies", proxies},
        {"proxy-groups",
         Json::array({Json{{"name", "Auto"},
                           {"type", "url-test"},
                           {"proxies", names_},
                           {"url", kConnectivityCheckUrl},
                           {"interval", 300}},
                      Json{{"name", "Proxy"}, {"type", "select"}, {"proxies", selectMembers}}})},
        {"rules", Json::array({"MATCH,Proxy"})}};
    return QByteArray::fromStdString(config.dump());
}
