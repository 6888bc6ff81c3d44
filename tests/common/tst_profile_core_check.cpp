// The profile update end to end with the real stand-in core checking the configuration over
// the core link: a loopback subscription server, ClashService and PelmoCore.
#include "clash/clash_core.h"
#include "clash/clash_service.h"
#include "clash/core_config_validator.h"
#include "common/net/app_requests.h"
#include "common/profiles/profile_operations.h"
#include "common/profiles/profile_store.h"
#include "loopback_http_server.h"
#include "short_timings.h"
#include "support/run_task.h"

#include <QTemporaryDir>
#include <QtTest>

#include <QCoro/QCoroSignal>

#include <stdexcept>

using Json = nlohmann::ordered_json;
using Reply = LoopbackHttpServer::Reply;

class TestProfileCoreCheck : public QObject {
    Q_OBJECT

private slots:
    void updateIsCheckedByTheCore()
    {
        // Declared first so that it is destroyed last: the core's socket and the profiles live
        // under it.
        QTemporaryDir dir;
        // TAVRIX_BIN_DIR must name the directory that holds PelmoCore; when it is unset the path
        // becomes /PelmoCore.
        ClashService service({dir.filePath(QStringLiteral("core.sock")),
                              qEnvironmentVariable("TAVRIX_BIN_DIR") + "/PelmoCore", dir.path()});
        ClashCore core(&service, dir.path());
        // The core has to be started before an update, because the validator puts the
        // configuration to it.
        service.startAll();
        CoreConfigValidator validator(core);

        LoopbackHttpServer server;
        // The list is served as Base64, so finding the host in the stored text below shows that it
        // was decoded, not saved as it came.
        server.route("/good", Reply::text(200, QByteArray("ss://YWVzLTEyOC1nY206c2VjcmV0@"
                                                          "hk.example.com:8388#HK\n")
                                                   .toBase64()));
        // Group G names a proxy that this document defines nowhere, and the core's refusal has to
        // mention Nope by name.
        server.route("/bad", Reply::text(200, "proxy-groups:\n  - {name: G, type: select, "
                                              "proxies: [Nope]}\n"));
        ProfileStore store({dir.filePath(QStringLiteral("profiles")), dir.path()});
        AppRequests request(NetworkEndpoints::defaults(), shortTimings());
        ProfileOperations operations(
            store,
            [&](QString url, std::shared_ptr<CancelToken> cancel) {
                return request.getFileResponseForUrl(std::move(url), std::move(cancel));
            },
            validator);

        Profile profile;
        profile.id = QStringLiteral("p1");
        profile.url = server.url("/good");
        runTask(operations.update(profile));
        const QByteArray stored = store.readPlain(QStringLiteral("p1"));
        QVERIFY(stored.contains("hk.example.com"));

        // The id stays p1, so the refused update aims at the same stored file as the accepted one.
        profile.url = server.url("/bad");
        try {
            runTask(operations.update(profile));
            QFAIL("the core must refuse the configuration");
        } catch (const std::runtime_error &error) {
            QVERIFY(QString::fromUtf8(error.what()).contains(QLatin1String("Nope")));
        }
        // The refused text must leave the earlier profile byte for byte as it was.
        QCOMPARE(store.readPlain(QStringLiteral("p1")), stored);

        runTask(service.shutdown());
        runTask(service.destroy());
    }
};

QTEST_GUILESS_MAIN(TestProfileCoreCheck)
#include "tst_profile_core_check.moc"
