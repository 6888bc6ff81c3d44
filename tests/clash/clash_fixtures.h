#pragma once

// JSON texts of the tests (kept out of files that moc reads).
inline constexpr const char *kChangeProxyData = R"({"group-name":"Proxy","proxy-name":"Tokyo"})";
inline constexpr const char *kDelayData =
    R"({"proxy-name":"Tokyo","timeout":5000,"test-url":"http://t/"})";
inline constexpr const char *kTimedOutDelay = R"({"name":"Tokyo","url":"http://t/","value":-1})";
inline constexpr const char *kTrafficReply = R"({"up":1,"down":2})";

// A core proxies map: GLOBAL lists a name without an entry, a plain proxy and two groups; the
// group "Proxy" names a member without an entry.
inline constexpr const char *kProxiesMap = R"({
  "DIRECT": {"name": "DIRECT", "type": "Direct"},
  "Tokyo": {"name": "Tokyo", "type": "Shadowsocks"},
  "Auto": {"name": "Auto", "type": "URLTest", "all": ["Tokyo"], "now": "Tokyo"},
  "Proxy": {"name": "Proxy", "type": "Selector", "all": ["Auto", "Gone", "DIRECT"], "now": "Auto"},
  "GLOBAL": {"name": "GLOBAL", "type": "Selector", "all": ["Missing", "Tokyo", "Proxy", "Auto"],
             "now": "DIRECT"}
})";

inline constexpr const char *kConnectionsReply = R"({"connections": [{
  "id": "c1", "upload": 10, "download": 20, "start": "2024-05-01T04:34:56.000Z",
  "metadata": {"network": "tcp", "type": "HTTP", "sourceIP": "127.0.0.1", "destinationIP": "",
               "sourcePort": "50000", "destinationPort": "443", "host": "example.org",
               "process": "", "processPath": "", "uid": 0, "remoteDestination": "",
               "dnsMode": "normal", "specialProxy": "", "specialRules": "", "inboundIP": "",
               "inboundPort": "", "inboundName": "", "inboundUser": "", "dscp": 0,
               "sniffHost": ""},
  "chains": ["DIRECT"], "rule": "Match", "rulePayload": ""}]})";
inline constexpr const char *kBadConnectionsReply = R"({"connections": [1]})";

// A profile for the real core: one proxy on a loopback port nobody serves, a selector and an
// automatic group.
inline constexpr const char *kLiveProfile = R"(mixed-port: 0
mode: rule
log-level: info
proxies:
  - {name: "Tokyo 01", type: ss, server: 127.0.0.1, port: 9, cipher: aes-128-gcm, password: x}
proxy-groups:
  - {name: Proxy, type: select, proxies: ["Tokyo 01", DIRECT]}
rules:
  - MATCH,Proxy
)";
inline constexpr const char *kGarbageThenReply = "\nnot json\n[1,2]\n\xff\xfe\n";
inline constexpr const char *kProvidersReply =
    R"([{"name": "rules", "type": "Rule", "count": 3, "vehicle-type": "HTTP",
         "update-at": "2024-05-01T04:34:56Z"}])";
