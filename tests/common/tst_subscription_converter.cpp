/*
 * Pins down how subscription bodies become a configuration. normalizeSubscriptionBytes returns its
 * input unchanged unless it finds share links, plain or in Base64, which it turns into JSON with
 * proxies, groups and rules. parseLink makes one proxy entry from one link, or nothing, and draws
 * its name from a NameTable that keeps counting between calls. Entries are compared as dumped
 * text, so the order of keys matters as much as the values. The last tests bound the processor
 * time and, where TAVRIX_HEAP_USE is defined, the heap.
 */
#include "common/profiles/subscription_converter.h"
#include "support/heap_use.h"
#include "support/thread_cpu_time.h"
#include "support/vmess_list.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using Json = SubscriptionConverter::Json;

namespace {
// Only for bodies that do get converted: one that passes through as something other than JSON
// makes parse() throw.
Json convert(const QByteArray &body)
{
    return Json::parse(SubscriptionConverter::normalizeSubscriptionBytes(body).toStdString());
}

// Starts with a fresh NameTable, so cases cannot influence each other's names and an unnamed link
// is plain "node" every time. A refused link gives "none".
std::string entryOf(const char *link)
{
    SubscriptionConverter::NameTable names;
    const auto entry = SubscriptionConverter::parseLink(QString::fromUtf8(link), names);
    return entry ? entry->dump() : "none";
}

} // namespace

TEST(SubscriptionConverter, ConfigurationsPassThroughByteForByte)
{
    // Leading blank lines, trailing text and the no-break space (bytes C2 A0) have to survive.
    // Lines shaped like links do not make a list by themselves: foo and bar are not schemes the
    // converter knows.
    for (const QByteArray &body :
         {QByteArray("\n\n  proxies:\n  - {name: a}\n"), QByteArray("{\"proxies\": []} trailing"),
          QByteArray("# comment\nport: 1"), QByteArray(""), QByteArray("just some words"),
          QByteArray("foo://a@b:1#x\nbar://c"), QByteArray("\xc2\xa0 proxies: []\n"),
          QByteArray("\t\r\n{\"mode\": \"rule\"}")}) {
        EXPECT_EQ(SubscriptionConverter::normalizeSubscriptionBytes(body), body)
            << body.constData();
    }
}

TEST(SubscriptionConverter, ConvertsBase64AndPlainListsIntoAMinimalConfiguration)
{
    // Two links share the name HK and the third has none, which brings out both the suffix and the
    // fallback: HK, HK-01, node.
    const QByteArray list = "trojan://pw@hk.example.com:443#HK\n"
                            "ss://YWVzLTEyOC1nY206c2VjcmV0@hk2.example.com:8388#HK\n"
                            "hy2://pw@h.example.com:8443\n";
    QByteArray encoded = list.toBase64();
    encoded.replace("=", "");
    encoded.insert(20, "\n"); // wrapped and unpadded
    // Both forms have to give the same configuration, so the decoder must cope with the line break
    // and the missing padding.
    for (const QByteArray &body : {encoded, list}) {
        const Json config = convert(body);
        ASSERT_EQ(config["proxies"].size(), 3u);
        EXPECT_EQ(config["proxies"][0]["name"], "HK");
        EXPECT_EQ(config["proxies"][1]["name"], "HK-01");
        EXPECT_EQ(config["proxies"][2]["name"], "node");
        // The groups refer to proxies by name, so they must carry the final names: HK-01 for the
        // second link, not a second HK.
        EXPECT_EQ(
            config["proxy-groups"].dump(),
            R"([{"name":"Auto","type":"url-test","proxies":["HK","HK-01","node"],"url":"https://www.gstatic.com/generate_204","interval":300},{"name":"Proxy","type":"select","proxies":["Auto","DIRECT","HK","HK-01","node"]}])");
        EXPECT_EQ(config["rules"].dump(), R"(["MATCH,Proxy"])");
        const auto keys = config.items().begin().key();
        EXPECT_EQ(keys, "proxies");
    }
}

TEST(SubscriptionConverter, UniqueNamesCountPerBaseName)
{
    SubscriptionConverter::NameTable names;
    EXPECT_EQ(SubscriptionConverter::uniqueName(names, "A"), "A");
    EXPECT_EQ(SubscriptionConverter::uniqueName(names, "A"), "A-01");
    // Two calls came before and the loop adds 98, for i from 2 to 99. The next call is therefore
    // the 101st for A and gets suffix 100: two digits are a minimum width, not a limit.
    for (int i = 2; i < 100; ++i)
        SubscriptionConverter::uniqueName(names, "A");
    EXPECT_EQ(SubscriptionConverter::uniqueName(names, "A"), "A-100");
    // The fallback name has a count of its own, so it gets no suffix however often A was used.
    EXPECT_EQ(SubscriptionConverter::uniqueName(names, ""), "node");
}

TEST(SubscriptionConverter, ParsesEachSchemeWithItsKeysInOrder)
{
    struct Case {
        const char *link;
        const char *expected;
    };
    // A missing port gives 0, but one that is not a number refuses the link. Percent-encoding is
    // decoded, so %2Fws becomes /ws, while a plus stays as it is in T+1. insecure=0 is written out
    // as false, whereas a trojan link that lacks the option gets no such key. Without a type,
    // vless still says network tcp and trojan leaves the key out. A ws link without a host keeps
    // an empty headers object.
    const std::vector<Case> cases{
        {"anytls://secret@a.example.com:443?sni=s.example.com&insecure=0#Any%20One",
         R"({"name":"Any One","type":"anytls","server":"a.example.com","port":443,"password":"secret","sni":"s.example.com","skip-cert-verify":false,"udp":true})"},
        {"anytls://p@a.example.com?insecure=1&hpkp=chrome",
         R"({"name":"node","type":"anytls","server":"a.example.com","port":0,"password":"p","skip-cert-verify":true,"udp":true,"fingerprint":"chrome"})"},
        {"vless://uuid-1@v.example.com:443#V",
         R"({"name":"V","type":"vless","server":"v.example.com","port":443,"uuid":"uuid-1","network":"tcp","udp":true})"},
        {"vless://"
         "u@v.example.com:443?security=reality&sni=r.com&fp=chrome&pbk=KEY&sid=ab&flow=xtls-rprx-"
         "vision&type=ws&path=%2Fws&host=h.com#R",
         R"({"name":"R","type":"vless","server":"v.example.com","port":443,"uuid":"u","network":"ws","udp":true,"tls":true,"servername":"r.com","client-fingerprint":"chrome","reality-opts":{"public-key":"KEY","short-id":"ab"},"flow":"xtls-rprx-vision","ws-opts":{"path":"/ws","headers":{"Host":"h.com"}}})"},
        {"vless://u@v.example.com:443?type=grpc&serviceName=svc",
         R"({"name":"node","type":"vless","server":"v.example.com","port":443,"uuid":"u","network":"grpc","udp":true,"grpc-opts":{"grpc-service-name":"svc"}})"},
        {"trojan://pw@t.example.com:443?sni=t.com&allowInsecure=1&type=ws&path=/p#T+1",
         R"({"name":"T+1","type":"trojan","server":"t.example.com","port":443,"password":"pw","udp":true,"sni":"t.com","skip-cert-verify":true,"network":"ws","ws-opts":{"path":"/p","headers":{}}})"},
        {"trojan://pw@t.example.com:443",
         R"({"name":"node","type":"trojan","server":"t.example.com","port":443,"password":"pw","udp":true})"},
        {"hysteria2://pw@h.example.com:8443?sni=h.com&obfs=salamander&obfs-password=x",
         R"({"name":"node","type":"hysteria2","server":"h.example.com","port":8443,"password":"pw","udp":true,"sni":"h.com","obfs":"salamander","obfs-password":"x"})"},
        {"ss://aes-256-gcm:pass:word@s.example.com:8388#Clear",
         R"({"name":"Clear","type":"ss","server":"s.example.com","port":8388,"cipher":"aes-256-gcm","password":"pass:word","udp":true})"},
        // aes-128-gcm:pa:ss@host.example.com:1:443 in one Base64 blob
        {"ss://YWVzLTEyOC1nY206cGE6c3NAaG9zdC5leGFtcGxlLmNvbToxOjQ0Mw==#Old%20Form",
         R"({"name":"Old Form","type":"ss","server":"host.example.com:1","port":443,"cipher":"aes-128-gcm","password":"pa:ss","udp":true})"},
        {"unknown://x@y:1", "none"},
        {"vless://u@host:notaport", "none"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(entryOf(c.link), c.expected) << c.link;
}

TEST(SubscriptionConverter, ParsesVmessJson)
{
    // One table serves all three links; the names VM and 7 differ, so neither gets a suffix.
    SubscriptionConverter::NameTable names;
    // The port arrives as a string and aid as a number; the entry must hold both as numbers.
    const auto full = SubscriptionConverter::parseLink(
        QString::fromLatin1(vmessLink(
            R"({"ps":"VM","add":"m.example.com","port":"443","id":"id-1","aid":2,"net":"ws","tls":"tls","sni":"m.com","path":"/v","host":"m.com"})")),
        names);
    ASSERT_TRUE(full);
    EXPECT_EQ(
        full->dump(),
        R"({"name":"VM","type":"vmess","server":"m.example.com","port":443,"uuid":"id-1","alterId":2,"cipher":"auto","udp":true,"network":"ws","tls":true,"servername":"m.com","ws-opts":{"path":"/v","headers":{"Host":"m.com"}}})");
    // A value of the wrong type is treated field by field. A numeric host refuses the whole link,
    // while in the next one a numeric name becomes the text "7" and an unreadable port becomes 0.
    const auto badHost = SubscriptionConverter::parseLink(
        QString::fromLatin1(vmessLink(R"({"ps":"X","net":"ws","host":5})")), names);
    EXPECT_FALSE(badHost);
    const auto numericName = SubscriptionConverter::parseLink(
        QString::fromLatin1(vmessLink(R"({"ps":7,"port":"x"})")), names);
    ASSERT_TRUE(numericName);
    EXPECT_EQ((*numericName)["name"], "7");
    EXPECT_EQ((*numericName)["port"], 0);
}

// The legacy Base64 form "method:password@server:port": the method up to the first ':', the
// server after the last '@', the port after the last ':'.
TEST(SubscriptionConverter, LegacyShadowsocksForm)
{
    struct Case {
        QByteArray decoded;
        const char *expected;
    };
    const std::vector<Case> cases{
        {"aes-128-gcm:secret@h.example.com:8388",
         R"({"name":"node","type":"ss","server":"h.example.com","port":8388,"cipher":"aes-128-gcm","password":"secret","udp":true})"},
        {"chacha20:p@ss:w@rd@10.0.0.1:443\n",
         R"({"name":"node","type":"ss","server":"10.0.0.1","port":443,"cipher":"chacha20","password":"p@ss:w@rd","udp":true})"},
        {"m:p@[::1]:80",
         R"({"name":"node","type":"ss","server":"[::1]","port":80,"cipher":"m","password":"p","udp":true})"},
        {"m:p@h:99999999999",
         R"({"name":"node","type":"ss","server":"h","port":0,"cipher":"m","password":"p","udp":true})"},
        {":p@h:1", "none"},
        {"m:@h:1", "none"},
        {"m:p@:1", "none"},
        {"m:p@h:", "none"},
        {"m:p@h:1x", "none"},
        {"m:p@h", "none"},
        {"m:p\n@h:1", "none"},
        {"mp@h:1", "none"},
    };
    for (const auto &c : cases) {
        const QByteArray link = "ss://" + c.decoded.toBase64();
        EXPECT_EQ(entryOf(link.constData()), c.expected) << c.decoded.constData();
    }
}

// Crafted lines once cost a backtracking match ~23 ms each; a subscription of them now
// converts in linear time, and a vmess link nested 9,000 levels deep is refused, not a crash.
TEST(SubscriptionConverter, HostileLinesAreCheap)
{
    // Builds 2,400 bytes in which almost every position is another ':' or '@' to split at, the
    // worst case for a matcher that retries. The text ends in '@', so it has no server or port and
    // yields no proxy.
    QByteArray crafted = "a:";
    while (crafted.size() < 2400)
        crafted += ":@";
    QByteArray list;
    for (int i = 0; i < 500; ++i)
        list += "ss://" + crafted.toBase64() + "\n";
    // The first link is well-formed JSON, so no syntax error ends its parsing early. The second
    // nests inside a field the converter reads and breaks off unclosed.
    list += vmessLink((std::string(9000, '[') + std::string(9000, ']')).c_str()) + "\n";
    list += vmessLink((std::string("{\"ps\":") + std::string(9000, '[')).c_str()) + "\n";
    // An ordinary link at the very end: finding T as the only proxy shows that refused lines are
    // skipped and do not stop the conversion.
    list += "trojan://pw@t.example.com:443#T\n";
    const auto before = threadCpuTime();
    const Json config = convert(list);
    // At 23 ms each, the 500 crafted lines would take 11.5 s, far above this limit. Counting the
    // thread's processor time rather than elapsed time keeps a busy machine from failing the test,
    // but work moved to another thread would escape it.
    EXPECT_LT(threadCpuTime() - before, std::chrono::seconds(2));
    ASSERT_EQ(config["proxies"].size(), 1u);
    EXPECT_EQ(config["proxies"][0]["name"], "T");
}

#if defined(TAVRIX_HEAP_USE)
using heapuse::HeapUse;
using heapuse::heapUseOf;

// Subscriptions of tens of megabytes once needed about twenty times their size while being
// converted. The configuration is now written as the lines are read: the heap in use stays
// within a few times the input, and the bytes allocated grow with the input, not faster.
TEST(SubscriptionConverter, LargeListsConvertInMemoryProportionalToTheirSize)
{
    // Each list is converted once: the plain large list's figures serve both checks.
    const auto measure = [](const QByteArray &body) {
        QByteArray config;
        // The input exists before the measurement begins, so the peak leaves it out; the finished
        // configuration is assigned inside and counts.
        const HeapUse use =
            heapUseOf([&] { config = SubscriptionConverter::normalizeSubscriptionBytes(body); });
        // A body passed through unchanged would meet the memory limits without any conversion, so
        // that has to be ruled out.
        EXPECT_NE(config, body);
        // With the input itself, under four times its size.
        EXPECT_LT(use.peak, 3 * body.size()) << "peak " << use.peak << " input " << body.size();
        return use;
    };
    const QByteArray large = vmessListOf(4 << 20);
    const HeapUse largeUse = measure(large);
    // Base64 makes the body about a third larger, and its limit grows along, as measure() goes by
    // the size of what it is given. Only the peak matters here, so the returned figures are
    // dropped.
    measure(large.toBase64());
    const HeapUse smallUse = measure(vmessListOf(1 << 20));
    // For four times the input, linear growth allocates about 4 times as much and quadratic growth
    // about 16 times. A factor of 6 leaves the first some slack and still catches the second.
    EXPECT_LT(largeUse.allocated, 6 * smallUse.allocated)
        << "allocated " << smallUse.allocated << " then " << largeUse.allocated
        << " for four times the input";
}
#endif
