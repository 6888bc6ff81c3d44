// Measures the profile paths that run on every subscription update: converting a Base64
// list of 10,000 share links into a configuration, and encrypting plus decrypting a 5 MB
// profile, also as a stored file is read back (its bytes, wrapped in lines). Prints the median
// of each. Then converts lists of vmess links of 6, 20 and 60 MB,
// plain and Base64, each in a process of its own so that its peak memory is its own, and
// prints the median time and peak resident memory above the input of three runs.
// `bench_profiles --vmess MB [--base64]` runs one such conversion.

#include "common/base/common_print.h"
#include "common/profiles/subscription_converter.h"
#include "common/profiles/subscription_crypto.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QUuid>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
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

// Links of about 340 bytes each; a tenth of the names repeat.
QByteArray vmessList(qsizetype size)
{
    QByteArray links;
    links.reserve(size + 512);
    for (int i = 0; links.size() < size; ++i) {
        const QByteArray host = "node" + QByteArray::number(i) + ".example.com";
        const QByteArray json = R"({"v":"2","ps":"HK )" +
                                QByteArray::number(i % (i % 10 == 0 ? 100 : 1'000'000)) +
                                R"(","add":")" + host + R"(","port":"443","id":")" +
                                QUuid::createUuid().toByteArray(QUuid::WithoutBraces) +
                                R"(","aid":"0","scy":"auto","net":"ws","type":"none","host":")" +
                                host + R"(","path":"/ray","tls":"tls","sni":")" + host + R"("})";
        links += "vmess://" + json.toBase64() + "\n";
    }
    return links;
}

// Kilobytes of a "Vm..." line of /proc/self/status.
qint64 statusKb(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(static_cast<qsizetype>(qstrlen(key)))
                .trimmed()
                .split(' ')
                .first()
                .toLongLong();
    }
    return -1;
}

// One conversion: prints "<ms> <peak KB above the input> <input KB>".
int convertVmess(int megabytes, bool base64)
{
    QByteArray list = vmessList(qsizetype{megabytes} * 1024 * 1024);
    if (base64)
        list = list.toBase64();
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (!clearRefs.open(QIODevice::WriteOnly) || clearRefs.write("5") != 1)
        return 1; // the peak cannot be reset
    clearRefs.close();
    const qint64 before = statusKb("VmRSS:");
    const auto start = Clock::now();
    const QByteArray config = SubscriptionConverter::normalizeSubscriptionBytes(list);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const qint64 peak = statusKb("VmHWM:");
    if (config.size() == list.size())
        return 1; // nothing converted
    std::printf("%.1f %lld %lld\n", ms, static_cast<long long>(peak - before),
                static_cast<long long>(list.size() / 1024));
    return 0;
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

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The vmess figures, each run in a child process.
bool printVmessFigures()
{
    for (const bool base64 : {false, true}) {
        for (const int megabytes : {6, 20, 60}) {
            std::vector<double> times;
            std::vector<double> peaks;
            double inputKb = 0;
            for (int run = 0; run < 3; ++run) {
                QProcess child;
                QStringList arguments{QStringLiteral("--vmess"), QString::number(megabytes)};
                if (base64)
                    arguments << QStringLiteral("--base64");
                child.start(QCoreApplication::applicationFilePath(), arguments);
                if (!child.waitForFinished(600'000) || child.exitCode() != 0)
                    return false;
                const QList<QByteArray> figures =
                    child.readAllStandardOutput().trimmed().split('\n').last().split(' ');
                if (figures.size() != 3)
                    return false;
                times.push_back(figures[0].toDouble());
                peaks.push_back(figures[1].toDouble());
                inputKb = figures[2].toDouble();
            }
            std::printf("convert %2d MB of vmess links (%s): median %.0f ms, peak +%.0f MB "
                        "(%.2fx the input)\n",
                        megabytes, base64 ? "Base64" : "plain ", median(times),
                        median(peaks) / 1024, median(peaks) / inputKb);
        }
    }
    return true;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    CommonPrint::setSink([](const QString &) {});
    QLoggingCategory::setFilterRules(QStringLiteral("tavrix.*=false"));
    const QStringList arguments = app.arguments();
    if (arguments.size() >= 3 && arguments[1] == QLatin1String("--vmess"))
        return convertVmess(arguments[2].toInt(), arguments.contains(QStringLiteral("--base64")));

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
    // A stored file read back: the Base64 in lines of 76, as bytes.
    QByteArray stored;
    const QByteArray base64 = document.toLatin1();
    for (qsizetype at = 0; at < base64.size(); at += 76)
        stored += base64.mid(at, 76) + '\n';
    std::optional<QByteArray> readBack;
    const double readStored =
        medianMs(11, [&] { readBack = SubscriptionCrypto::tryDecrypt(stored); });
    if (decrypted != plain || readBack != plain) {
        std::fprintf(stderr, "decryption did not give the original back\n");
        return 1;
    }

    std::printf("convert 10000 share links (Base64): median %.2f ms\n", convert);
    std::printf("encrypt 5 MB profile:                median %.2f ms\n", encrypt);
    std::printf("decrypt 5 MB profile:                median %.2f ms\n", decrypt);
    std::printf("read back a stored 5 MB profile:     median %.2f ms\n", readStored);
    if (!printVmessFigures()) {
        std::fprintf(stderr, "a vmess conversion run failed\n");
        return 1;
    }
    return sink == 0 ? 1 : 0;
}
