// Routes outside the panel API that the application reaches through the demo: the
// subscription file, the remote configuration, IP traces and the landing page.
#include "demo_panel.h"

#include <QDateTime>
#include <QUrl>

using Json = nlohmann::ordered_json;

namespace {

// A core profile whose proxies point at the nodes' loopback ports, with groups and rules.
QByteArray subscriptionProfile(const std::vector<DemoNode> &nodes)
{
    // The six placeholders, %1 to %6, stand for ports, one per proxy in the order of the list. The
    // group lists and the rules refer to proxies and groups by name, so renaming one means
    // changing each place that mentions it. Rules are tried from the top down, which is why the
    // catch-all MATCH has to stay last.
    QString profile = QString::fromUtf8(R"(# Tavrix demo subscription
proxies:
  - {name: "香港 01", type: ss, server: 127.0.0.1, port: %1, cipher: aes-128-gcm, password: demo-hk, udp: true}
  - {name: "日本 01", type: vmess, server: 127.0.0.1, port: %2, uuid: 6f1c2a9e-3b4d-4e5f-8a7b-1c2d3e4f5a6b, alterId: 0, cipher: auto}
  - {name: "新加坡 01", type: trojan, server: 127.0.0.1, port: %3, password: demo-sg, sni: localhost}
  - {name: "美国 01", type: ss, server: 127.0.0.1, port: %4, cipher: aes-128-gcm, password: demo-us}
  - {name: "台湾 01", type: socks5, server: 127.0.0.1, port: %5, udp: true}
  - {name: "韩国 01", type: http, server: 127.0.0.1, port: %6}
proxy-groups:
  - name: "节点选择"
    type: select
    proxies: ["自动选择", "故障转移", "香港 01", "日本 01", "新加坡 01", "美国 01", "台湾 01", "韩国 01", DIRECT]
  - name: "自动选择"
    type: url-test
    url: https://www.gstatic.com/generate_204
    interval: 300
    tolerance: 50
    proxies: ["香港 01", "日本 01", "新加坡 01", "美国 01", "台湾 01", "韩国 01"]
  - name: "故障转移"
    type: fallback
    url: https://www.gstatic.com/generate_204
    interval: 300
    proxies: ["香港 01", "日本 01", "新加坡 01"]
  - name: "流媒体"
    type: select
    proxies: ["新加坡 01", "日本 01", "节点选择"]
rules:
  - DOMAIN-SUFFIX,local,DIRECT
  - IP-CIDR,127.0.0.0/8,DIRECT,no-resolve
  - IP-CIDR,192.168.0.0/16,DIRECT,no-resolve
  - IP-CIDR,10.0.0.0/8,DIRECT,no-resolve
  - DOMAIN-KEYWORD,netflix,流媒体
  - DOMAIN-SUFFIX,youtube.com,流媒体
  - GEOIP,CN,DIRECT
  - MATCH,节点选择
)");
    // Each arg() call fills the lowest-numbered placeholder still left, so the nodes' order
    // decides which proxy gets which port: with the seeded ports, the first pass puts 21001 into
    // %1 and the sixth puts 21006 into %6. With fewer than six nodes, the remaining placeholders
    // would stay in the profile as text.
    for (const DemoNode &node : nodes)
        profile = profile.arg(node.port);
    return profile.toUtf8();
}

} // namespace

// The token is what handle() finds after "/sub/" in the path. The profile goes out as the body,
// while the account's traffic and expiry travel in the headers.
DemoReply DemoPanel::subscription(const QString &token)
{
    const DemoUser *owner = nullptr;
    // Testing for an empty token keeps a bare "/sub/" from matching an account whose own token is
    // empty.
    for (const DemoUser &user : m_users) {
        if (!token.isEmpty() && user.subscribeToken == token)
            owner = &user;
    }
    if (!owner)
        return DemoReply::text(403, "text/plain; charset=utf-8", "invalid subscription token");
    // A file given on the command line replaces the built-in profile whole, so the node ports are
    // not filled into it. An empty file counts as none given.
    DemoReply reply = DemoReply::text(
        200, "text/plain; charset=utf-8",
        m_options.subscription.isEmpty() ? subscriptionProfile(m_nodes) : m_options.subscription);
    // An account without an expiry date reports expire=0. The file name holds non-ASCII
    // characters, so it is percent-encoded in the filename*=UTF-8'' form that headers allow.
    reply.headers = {
        {"subscription-userinfo", QStringLiteral("upload=%1; download=%2; total=%3; expire=%4")
                                      .arg(owner->u)
                                      .arg(owner->d)
                                      .arg(owner->transferEnable)
                                      .arg(owner->expiredAt.value_or(0))
                                      .toLatin1()},
        {"content-disposition",
         "attachment; filename*=UTF-8''" + QUrl::toPercentEncoding(QStringLiteral("Tavrix 演示"))},
        {"profile-update-interval", "24"},
    };
    return reply;
}

DemoReply DemoPanel::remoteConfig(bool base64)
{
    // The JSON library reads a braced list as an object when each element is a pair starting with
    // a string, and as an array otherwise. The base URL in braces thus becomes a one-element
    // array, while the doubled braces of hostsMapping give an object.
    const Json document = {
        {"apiBaseUrls", {m_baseUrl.toStdString()}},
        {"websiteUrl", m_baseUrl.toStdString()},
        {"ticketsEnabled", true},
        {"hostsMapping", {{"panel.demo.local", "127.0.0.1"}}},
    };
    const QByteArray text = QByteArray::fromStdString(document.dump());
    if (base64)
        return DemoReply::text(200, "text/plain; charset=utf-8", text.toBase64());
    return DemoReply::text(200, "application/json", text);
}

DemoReply DemoPanel::trace(bool domestic)
{
    // Both addresses come from blocks reserved for documentation, so they belong to no real host.
    // The flag also switches loc and colo below, which keeps the three fields consistent.
    const QByteArray ip = domestic ? "198.51.100.23" : "203.0.113.7";
    const QByteArray location = domestic ? "CN" : "HK";
    const QByteArray body = "fl=29f1\nh=127.0.0.1\nip=" + ip +
                            "\nts=" + QByteArray::number(QDateTime::currentSecsSinceEpoch()) +
                            "\nvisit_scheme=http\nuag=Tavrix\ncolo=" +
                            (domestic ? QByteArray("SHA") : QByteArray("HKG")) +
                            "\nsliver=none\nhttp=http/1.1\nloc=" + location +
                            "\ntls=off\nsni=off\nwarp=off\ngateway=off\nrbi=off\nkex=none\n";
    return DemoReply::text(200, "text/plain", body);
}

DemoReply DemoPanel::home()
{
    const QString page = QStringLiteral(
        "<!doctype html><meta charset=\"utf-8\"><title>Tavrix 演示面板</title>"
        "<h1>Tavrix 演示面板</h1><p>这是本地演示用的服务商面板，数据只保存在内存中。</p>");
    return DemoReply::text(200, "text/html; charset=utf-8", page.toUtf8());
}
