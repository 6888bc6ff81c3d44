/*
 * Turns a subscription body into a JSON configuration of proxies, groups and one rule.
 * normalizeSubscriptionBytes hands back bodies that already look like YAML or JSON, and bodies in
 * which no link converts. Otherwise it undoes Base64 around the whole body if there is any and
 * passes the text line by line to parseShareLink, which picks a builder by scheme. The link
 * builders turn a line into one JSON entry, and ConfigWriter appends it to the output at once. One
 * name table and one JSON parser serve all lines of a body, so repeated names are numbered in line
 * order. A line that cannot be read is skipped and does not stop the others.
 */
#include "common/profiles/subscription_converter.h"

#include "common/base/common_print.h"
#include "common/profiles/profiles_log.h"
#include "models/json_parse.h"

#include <QStringDecoder>
#include <QUrl>

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {
using Json = SubscriptionConverter::Json;

// Gives nothing for a malformed sequence, where QString::fromUtf8 would put in replacement
// characters and hide the problem.
std::optional<QString> strictUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    // Asked only after the QString is built: decode() does its work when its result is converted,
    // so an earlier check would see no error.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Base64 in the standard or the URL-safe alphabet, padded as needed.
std::optional<QByteArray> decodeBase64(QByteArray text)
{
    // Both alphabets are brought to the standard one first, because the decoder is called for that
    // one alone and aborts on any other character.
    text.replace('-', '+').replace('_', '/');
    const auto decoded = QByteArray::fromBase64Encoding(SubscriptionConverter::padBase64(text),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

// Decodes %XX escapes. plusIsBlank is set for query keys and values, where '+' stands for a blank;
// in a name after '#' the '+' stays.
QString percentDecoded(const QString &text, bool plusIsBlank)
{
    QByteArray bytes = text.toUtf8();
    // Done before the escapes are decoded, so that an escaped plus survives: "a+b%2Bc" becomes "a
    // b+c".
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
    // Stays 0 when the link names no port.
    int port = 0;
    QHash<QString, QString> params;
    QString name;

    // True also for a key with an empty value or without '='. param() gives an empty text both for
    // such a key and for a missing one, so builders use has() where the two differ.
    bool has(const QString &key) const { return params.contains(key); }
    QString param(const QString &key) const { return params.value(key); }

    // Cuts the line from its end towards its start: name, query, path, then user-info, host and
    // port. Throws std::invalid_argument on a bad host or port; the line must contain "://", which
    // parseShareLink has checked.
    static ShareLink parse(const QString &line)
    {
        ShareLink link;
        QString rest = line.mid(line.indexOf(QStringLiteral("://")) + 3);
        // The fragment goes first, so that a '?', '/' or '@' in the name is not taken for a part
        // of the link.
        if (const auto hash = rest.indexOf(QLatin1Char('#')); hash >= 0) {
            link.name = percentDecoded(rest.mid(hash + 1), false);
            rest.truncate(hash);
        }
        QString query;
        if (const auto mark = rest.indexOf(QLatin1Char('?')); mark >= 0) {
            query = rest.mid(mark + 1);
            rest.truncate(mark);
        }
        // Anything from the first '/' on is a path and is dropped.
        QString authority = rest.left(
            rest.indexOf(QLatin1Char('/')) >= 0 ? rest.indexOf(QLatin1Char('/')) : rest.size());
        // The last '@' separates, so a password may hold one: "p@ss@host:443" gives the user-info
        // "p@ss".
        if (const auto at = authority.lastIndexOf(QLatin1Char('@')); at >= 0) {
            link.userInfo = authority.left(at);
            authority = authority.mid(at + 1);
        }
        QString portText;
        // An IPv6 host has colons of its own, so its brackets mark the end: "[::1]:443" gives host
        // "::1" and port "443".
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
            // The exception refuses a port such as "70000" or "abc", and with it this reading of
            // the link.
            if (!ok || link.port < 0 || link.port > 65535)
                throw std::invalid_argument("invalid port");
        }
        for (const auto &pair : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
            // Only the first '=' separates, so a value may contain more: "k=a=b" gives "a=b". When
            // a key is repeated, the last value stays.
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
    // "headers" is written for ws even when it is empty, while "path" appears only if the link has
    // it. Any network other than ws and grpc leaves the entry as it is.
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

// The link is parsed before uniqueName is called, so a line that fails to parse takes no name from
// the table. The other builders on ShareLink keep the same order.
Json anytls(const QString &line, SubscriptionConverter::NameTable &names)
{
    const auto link = ShareLink::parse(line);
    Json entry = {{"name", str(SubscriptionConverter::uniqueName(names, link.name))},
                  {"type", "anytls"},
                  {"server", str(link.host)},
                  {"port", link.port},
                  {"password", str(link.userInfo)}};
    // An empty sni counts as missing here, unlike in vless and passwordProxy, which copy it when
    // the key is there.
    if (!link.param(QStringLiteral("sni")).isEmpty())
        entry["sni"] = str(link.param(QStringLiteral("sni")));
    // Written in either case: true for exactly "1", false for any other value or none.
    entry["skip-cert-verify"] = link.param(QStringLiteral("insecure")) == QLatin1String("1");
    entry["udp"] = true;
    if (!link.param(QStringLiteral("hpkp")).isEmpty())
        entry["fingerprint"] = str(link.param(QStringLiteral("hpkp")));
    return entry;
}

Json vless(const QString &line, SubscriptionConverter::NameTable &names)
{
    const auto link = ShareLink::parse(line);
    // Only a missing type means tcp; a type given empty stays empty.
    const QString network = link.has(QStringLiteral("type")) ? link.param(QStringLiteral("type"))
                                                             : QStringLiteral("tcp");
    const QString security = link.param(QStringLiteral("security"));
    // Reality runs over TLS, so it sets the TLS fields too and adds "reality-opts" further down.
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
    // insecureParam is the query key that turns certificate checks off: "allowInsecure" for
    // trojan, "insecure" for hysteria2. "skip-cert-verify" is left out unless its value is "1".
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
    // Other types, or none, leave "network" out of the entry, where vless always writes one.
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
    // A failure here is not final: the line may still be of the wholly encoded form.
    try {
        link = ShareLink::parse(line);
    } catch (const std::exception &) {
    }
    if (link && !link->userInfo.isEmpty() && !link->host.isEmpty()) {
        const auto decoded = decodeBase64(link->userInfo.toLatin1());
        const auto text = decoded ? strictUtf8(*decoded) : std::nullopt;
        // A plain "method:password" holds ':', which is not Base64, so decoding gives nothing and
        // the user-info is used as written.
        const QString credentials = text.value_or(link->userInfo);
        const QStringList pieces = credentials.split(QLatin1Char(':'));
        // Without a ':' there is no password and the line is skipped. With more than one, the
        // first piece is the method and the rest is joined again: "m:a:b" gives the password
        // "a:b".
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
    // The name stands outside the Base64 and must be cut off before decoding. Its escapes are
    // decoded below, when the entry is built.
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
    // Each of the four parts needs at least one character. The shortest text that passes is like
    // "a:b@c:1", with the positions 1, 3 and 5 in a size of 7. A missing separator gives -1 and
    // fails as well.
    if (colon < 1 || at < colon + 2 || portColon < at + 2 || portColon + 1 >= form.size())
        return std::nullopt;
    const QStringView portText = form.mid(portColon + 1);
    // toInt alone would also accept a sign, as in "+80".
    for (const QChar c : portText) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const int port = portText.toInt(&ok);
    // The server keeps its letter case here, while ShareLink lowers it. Digits too many for an int
    // give port 0.
    return Json{
        {"name", str(SubscriptionConverter::uniqueName(names, percentDecoded(name, false)))},
        {"type", "ss"},
        {"server", str(form.mid(at + 1, portColon - at - 1).toString())},
        {"port", ok ? port : 0},
        {"cipher", str(form.left(colon).toString())},
        {"password", str(form.mid(colon + 1, at - colon - 1).toString())},
        {"udp", true}};
}

// Lets a field be text or a number: "443" and 443 both give 443. A text is taken without its
// quotes, anything else as its JSON form.
QString textForm(const Json &value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>())
                             : QString::fromStdString(value.dump());
}

// Gives 0 for a missing or null key, for text that is no whole number and for one that does not
// fit an int. The key is looked up first because [] on a const object must not be used with a
// missing key.
int integerOf(const Json &object, const char *key)
{
    if (!object.contains(key) || object[key].is_null())
        return 0;
    bool ok = false;
    const int value = textForm(object[key]).toInt(&ok);
    return ok ? value : 0;
}

std::optional<Json> vmess(const QString &line, SubscriptionConverter::NameTable &names,
                          JsonParser &parser)
{
    const auto decoded = decodeBase64(line.mid(8).trimmed().toLatin1());
    const auto text = decoded ? strictUtf8(*decoded) : std::nullopt;
    if (!text)
        return std::nullopt;
    Json parsed;
    try {
        parsed = parser.parse(text->toStdString());
    } catch (const Json::parse_error &) {
        return std::nullopt;
    }
    const Json &j = parsed;
    if (!j.is_object())
        return std::nullopt;
    // A null counts as missing. The [] reads of j below rely on this check, since j is const and a
    // missing key must not be indexed.
    auto present = [&](const char *key) { return j.contains(key) && !j[key].is_null(); };
    QString name;
    if (present("ps"))
        name = textForm(j["ps"]);
    else if (present("name"))
        name = textForm(j["name"]);
    // Only the text "tls" switches TLS on; a true or any other value does not.
    const bool tls = j.value("tls", Json()) == Json("tls");
    // Server, uuid and cipher keep the JSON type they came with, while port and alterId are made
    // integers, since links write them as text or as numbers.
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
        // The exception ends in parseShareLink, which skips the line. It also guards the read of
        // the host as a string below.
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
// One line to its entry. The parser is kept across the lines of one subscription: vmess
// links are JSON, and a fresh parser per line would set up its buffers each time.
std::optional<Json> parseShareLink(const QString &line, SubscriptionConverter::NameTable &names,
                                   JsonParser &parser)
{
    const auto separator = line.indexOf(QStringLiteral("://"));
    // Refuses a line without "://" and one with nothing before it.
    if (separator <= 0)
        return std::nullopt;
    // Schemes match in any letter case. Lowering works on a copy, and the builders get the line as
    // written.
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
            return vmess(line, names, parser);
        if (scheme == QLatin1String("hysteria2") || scheme == QLatin1String("hy2"))
            return hysteria2(line, names);
    } catch (const std::exception &) {
        return std::nullopt; // a line that does not parse is skipped
    }
    return std::nullopt;
}

} // namespace

// Fills the length up to a multiple of four: "QUI" becomes "QUI=" and "QQ" becomes "QQ==". A
// length that already fits is left alone.
QByteArray SubscriptionConverter::padBase64(QByteArray text)
{
    while (text.size() % 4 != 0)
        text += '=';
    return text;
}

bool SubscriptionConverter::looksLikeYaml(const QString &text)
{
    // Compared at the very start and with letter case. A configuration that begins with another
    // key is not recognised here, but it comes back unchanged all the same when none of its lines
    // converts.
    for (const char *prefix : {"proxies:", "port:", "mixed-port:", "dns:", "---", "{", "#"}) {
        if (text.startsWith(QLatin1String(prefix)))
            return true;
    }
    return false;
}

// The table holds how often each name has come back. "A" three times gives "A", "A-01" and "A-02";
// an empty name counts as "node".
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

// Converts a single link. The table is the caller's and carries the counts from call to call, so
// links meant for one configuration need the same table.
std::optional<Json> SubscriptionConverter::parseLink(const QString &line, NameTable &names)
{
    JsonParser parser;
    return parseShareLink(line, names, parser);
}

namespace {
constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");

bool isAsciiSpace(char c)
{
    // The range from tab to carriage return also takes in line feed, vertical tab and form feed.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The length of the UTF-8 sequence at `at` when it encodes a white-space character (as
// QChar::isSpace counts them), else 0.
qsizetype spaceLengthAt(QByteArrayView bytes, qsizetype at)
{
    const auto lead = static_cast<unsigned char>(bytes[at]);
    if (lead < 0x80)
        return isAsciiSpace(static_cast<char>(lead)) ? 1 : 0;
    // The lead byte tells the length: C2 A0, the no-break space, gives 2 and E3 80 80, the
    // ideographic space, gives 3. A stray continuation byte also lands on 2 but decodes to
    // replacement characters, which are not white space.
    const qsizetype length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    // A sequence cut off by the end of the text is no white space, and reading on would leave the
    // buffer.
    if (at + length > bytes.size())
        return 0;
    const QString character = QString::fromUtf8(bytes.sliced(at, length));
    return character.size() == 1 && character.front().isSpace() ? length : 0;
}

// The text after an initial byte-order mark and the white space before it.
QByteArrayView trimmedStart(QByteArrayView text)
{
    // Taken off once and only at the very start. The result is a view into the caller's bytes,
    // which must outlive it.
    if (text.startsWith(kByteOrderMark))
        text = text.sliced(kByteOrderMark.size());
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype space = spaceLengthAt(text, at);
        if (space == 0)
            break;
        at += space;
    }
    return text.sliced(at);
}

bool isBase64Character(char c)
{
    // '=' passes anywhere here; whether the padding stands in the right place is left to the
    // decoder.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/' || c == '-' || c == '_' || c == '=';
}

// The text read as Base64 once all white space is gone, or nothing. Gives up at the first
// character that cannot be Base64, and works in one buffer the size of the Base64 text, which
// the decoding reuses.
std::optional<QByteArray> decodeWholeBase64(QByteArrayView text)
{
    QByteArray compact;
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = at;
        while (end < text.size() && isBase64Character(text[end]))
            ++end;
        if (end > at) {
            // Reserved at the first run, so text that fails on its first character allocates
            // nothing.
            if (compact.isEmpty())
                compact.reserve(text.size());
            compact.append(text.sliced(at, end - at));
            at = end;
            continue;
        }
        const qsizetype space = spaceLengthAt(text, at);
        if (space == 0)
            return std::nullopt;
        at += space;
    }
    compact.replace('-', '+').replace('_', '/');
    while (compact.size() % 4 != 0)
        compact += '=';
    // The buffer is moved in because the decoder can write into it only when nobody else holds it.
    auto decoded =
        QByteArray::fromBase64Encoding(std::move(compact), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return std::move(*decoded);
}

// Whether the bytes are well-formed UTF-8, checked a block at a time without keeping the text.
bool isStrictUtf8(QByteArrayView bytes)
{
    constexpr qsizetype kBlock = qsizetype{64} * 1024;
    QStringDecoder decoder(QStringDecoder::Utf8);
    // UTF-8 never yields more UTF-16 units than it has bytes, so a block fits. The four extra
    // places are for a character carried over from the block before.
    std::vector<QChar> buffer(static_cast<std::size_t>(kBlock) + 4);
    // The same decoder runs through all blocks, so a character split at a block's edge is put
    // together again and is no error.
    for (qsizetype at = 0; at < bytes.size() && !decoder.hasError(); at += kBlock)
        decoder.appendToBuffer(buffer.data(),
                               bytes.sliced(at, std::min(kBlock, bytes.size() - at)));
    return !decoder.hasError();
}

// Well-formed UTF-8 without a character cut short at its end, which a decoder keeping its state
// leaves for more bytes that never come.
QByteArrayView withoutUnfinishedEnd(QByteArrayView text)
{
    // Steps back over at most three continuation bytes to the last character's first byte. For an
    // end of E2 82, that byte asks for three and only two are there, so both are cut; E2 82 AC
    // stays.
    qsizetype lead = text.size() - 1;
    while (lead >= 0 && text.size() - lead < 4 &&
           (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80)
        --lead;
    if (lead < 0 || static_cast<unsigned char>(text[lead]) < 0xC0)
        return text;
    const auto first = static_cast<unsigned char>(text[lead]);
    const qsizetype length = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
    return text.size() - lead < length ? text.first(lead) : text;
}

// The configuration's JSON text, written as the entries come so that no tree of every proxy
// is held: a subscription may carry hundreds of thousands of them.
class ConfigWriter {
public:
    // Room for the whole configuration is set aside at once, more than a list of vmess links
    // needs (their entries are about as long as their lines): growing step by step would copy
    // what is written so far each time. Room never written to takes no memory.
    explicit ConfigWriter(qsizetype textSize) { m_proxies.reserve(textSize + textSize / 2); }

    // Both texts are made before either buffer changes. If dump() throws, nothing has been
    // written, the JSON stays whole and the caller can go on with the next line.
    void addProxy(const Json &entry)
    {
        const std::string text = entry.dump();
        const std::string name = entry["name"].dump();
        if (m_count != 0) {
            m_proxies += ',';
            m_names += ',';
        }
        m_proxies += text;
        m_names += name;
        ++m_count;
    }

    qsizetype count() const { return m_count; }

    // Closes the proxy list and adds the groups and the rule; meant to be called once, last, since
    // it moves the text out. For proxies A and B, "Auto" lists A and B, and "Proxy" lists Auto,
    // DIRECT, A and B.
    QByteArray finish()
    {
        m_proxies += R"(],"proxy-groups":[{"name":"Auto","type":"url-test","proxies":[)";
        m_proxies += m_names;
        m_proxies += R"(],"url":)";
        // Written through Json so that the address is quoted and escaped as JSON.
        m_proxies += Json(SubscriptionConverter::kConnectivityCheckUrl).dump();
        m_proxies +=
            R"(,"interval":300},{"name":"Proxy","type":"select","proxies":["Auto","DIRECT")";
        // Without proxies a comma after "DIRECT" would break the JSON.
        if (m_count != 0)
            m_proxies += ',';
        m_proxies += m_names;
        m_proxies += R"(]}],"rules":["MATCH,Proxy"]})";
        // The names are in the output by now, so their memory is given back.
        m_names.clear();
        m_names.squeeze();
        return std::exchange(m_proxies, {});
    }

private:
    // Opens the JSON that finish() closes; in between, the text is not yet valid JSON.
    QByteArray m_proxies = R"({"proxies":[)";
    QByteArray m_names; // the proxies' names as JSON texts, joined by ','
    qsizetype m_count = 0;
};
} // namespace

QByteArray SubscriptionConverter::normalizeSubscriptionBytes(const QByteArray &bytes)
{
    // Subscriptions run to tens of megabytes: the body is read in place, a line at a time,
    // and only the written configuration grows with it.
    const QByteArrayView trimmed = trimmedStart(bytes);
    // Nothing but white space, perhaps after a byte-order mark, goes back as it came.
    if (trimmed.isEmpty())
        return bytes;
    CommonPrint::log(lcProfiles(), QStringLiteral("[Subscription] raw size=%1").arg(bytes.size()));
    // Sixteen bytes are enough, as the longest prefix looked for has eleven. A character cut at
    // the end of them does no harm because the prefixes are ASCII.
    if (looksLikeYaml(QString::fromUtf8(trimmed.first(std::min<qsizetype>(16, trimmed.size()))))) {
        CommonPrint::log(lcProfiles(),
                         QStringLiteral("[Subscription] detected YAML/JSON, passthrough"));
        // The untouched input, with its byte-order mark and leading white space.
        return bytes;
    }
    std::optional<QByteArray> decoded = decodeWholeBase64(trimmed);
    // Text that happens to be valid Base64 but decodes to something other than UTF-8 is read as
    // plain lines after all.
    if (decoded && !isStrictUtf8(*decoded))
        decoded.reset();
    // The text is a view into decoded or into bytes, so decoded has to live until the loop is
    // done. The strict check lets an unfinished last character pass, which is why the end is
    // trimmed here.
    const QByteArrayView text = decoded ? withoutUnfinishedEnd(QByteArrayView(*decoded).sliced(
                                              decoded->startsWith(kByteOrderMark) ? 3 : 0))
                                        : trimmed;
    NameTable names;
    JsonParser parser;
    ConfigWriter config(text.size());
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = at;
        // Either character ends a line, so "\r\n" gives an empty line in between, which is skipped
        // below.
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        // A byte-order mark inside the text stays a character of its line.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom |
                                                         QStringDecoder::Flag::Stateless);
        const QString line = QString(decoder.decode(text.sliced(at, end - at))).trimmed();
        at = end + 1;
        if (line.isEmpty())
            continue;
        try {
            if (auto entry = parseShareLink(line, names, parser))
                config.addProxy(*entry);
        } catch (const std::exception &) {
            // a line whose entry cannot be written is skipped like one that does not parse
        }
    }
    // The original bytes are returned even if Base64 was undone on the way, so the caller never
    // sees half-converted text.
    if (config.count() == 0)
        return bytes;
    CommonPrint::log(lcProfiles(),
                     QStringLiteral("[Subscription] converted %1 share-links to proxies (original "
                                    "has NO rules, generating minimal config with MATCH,Proxy)")
                         .arg(config.count()));
    return config.finish();
}
