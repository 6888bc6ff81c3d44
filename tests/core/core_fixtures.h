#pragma once

// A small profile with two proxies, a selector and an automatic group.
inline constexpr const char *kProfile = R"(mixed-port: 0
mode: rule
log-level: info
proxies:
  - {name: "Tokyo 01", type: ss, server: 127.0.0.1, port: 18001, cipher: aes-128-gcm, password: x}
  - {name: "Osaka 02", type: vmess, server: 127.0.0.1, port: 18002, uuid: 0}
proxy-groups:
  - {name: Proxy, type: select, proxies: ["Tokyo 01", "Osaka 02", Auto]}
  - {name: Auto, type: url-test, proxies: ["Tokyo 01", "Osaka 02"], url: "http://127.0.0.1/generate_204"}
rules:
  - MATCH,Proxy
)";
