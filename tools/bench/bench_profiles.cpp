// Measures the profile paths that run on every subscription update: converting a Base64
// list of 10,000 share links into a configuration, and encrypting plus decrypting a 5 MB
// profile. Prints the median of each.

#include "common/base/common_print.h"
#include "common/profiles/subscription_converter.h"
#include "common/profiles/subscription_crypto.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

QByteArray shareLinkList(int count)
{
    QByteArray links;
    for (int i = 0; i < count; ++i) {
        switch (i % 3) {
        case 0:
            links += "ss://YWVzLTEyOC1nY206c2VjcmV0@hk" + QByteArray::number(i) +
                     ".example.com:8388#HK%20" + QByteArray::number(i) + "\n";
            break;
        case 1:
            links += "trojan://pass@tr" + QByteArray::number(i) +
                     ".example.com:443?sni=tr.example.com#TR-" + QByteArray::number(i) + "\n";
            break;
        default:
            links += "vless://0b2f6a0e-uuid@v" + QByteArray::number(i) +
                     ".example.com:443?security=tls&type=ws&path=%2Fws#V-" + QByteArray::number(i) +
                     "\n";
            break;
        }
    }
    return links.toBase64();
}

QByteArray profileOfSize(qsizetype size)
{
    QByteArray profile;
    int i = 0;
    while (profile.size() < size)
        profile += "  - {name: node-" + QByteArray::number(i++) +
                   ", type: ss, server: host.example.com, port: 8388, cipher: aes-128-gcm, "
                   "password: secret}\n";
    profile.truncate(size);
    return profile;
}

template <typename F> double medianMs(int runs, F &&body)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        body();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    CommonPrint::setSink([](const QString &) {});

    const QByteArray list = shareLinkList(10'000);
    std::size_t sink = 0;
    const double convert = medianMs(11, [&] {
        sink += static_cast<std::size_t>(
            SubscriptionConverter::normalizeSubscriptionBytes(list).size());
    });

    const QByteArray plain = profileOfSize(qsizetype{5} * 1024 * 1024);
    QString document;
    const double encrypt =
        medianMs(11, [&] { document = SubscriptionCrypto::encryptBytes(plain); });
    QByteArray decrypted;
    const double decrypt =
        medianMs(11, [&] { decrypted = SubscriptionCrypto::decryptBytes(document); });
    if (decrypted != plain) {
        std::fprintf(stderr, "decryption did not give the original back\n");
        return 1;
    }

    std::printf("convert 10000 share links (Base64): median %.2f ms\n", convert);
    std::printf("encrypt 5 MB profile:                median %.2f ms\n", encrypt);
    std::printf("decrypt 5 MB profile:                median %.2f ms\n", decrypt);
    return sink == 0 ? 1 : 0;
}
