// A panel that breaks off a reply or stops in the middle of one: the request fails as a
// connection failure, nothing of the broken reply is taken for an answer, and a change that
// may have reached the panel is not sent again.
#include "common/loopback_http_server.h"
#include "ostrel_panel/http/panel_http.h"
#include "ostrel_panel/http/panel_http_client.h"
#include "ostrel_panel/panel_test_support.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

QCoro::Task<PanelResponse> send(PanelRequest request)
{
    auto client = co_await PanelHttp::instance().client();
    co_return co_await client->fetch(std::move(request));
}

PanelHttpException failureOf(QCoro::Task<PanelResponse> task)
{
    try {
        const PanelResponse response = runTask(std::move(task));
        qFatal("a broken reply was taken for an answer: %s", response.body.dump().c_str());
    } catch (const PanelHttpException &failure) {
        return failure;
    }
}

const QByteArray kPartOfReply = R"({"data":{"email":"user@example.com","balance":)";

void shortenReceiving()
{
    PanelHttpTimings timings = PanelHttp::instance().timings();
    timings.timeouts.receive = 300ms;
    PanelHttp::instance().setTimings(timings);
}

} // namespace

class TestFaultPanel : public QObject {
    Q_OBJECT
private slots:
    void replyClosedMidBodyFails_data()
    {
        QTest::addColumn<bool>("announcesLength");
        QTest::newRow("with a longer Content-Length") << true;
        QTest::newRow("without a length") << false;
    }
    void replyClosedMidBodyFails()
    {
        QFETCH(bool, announcesLength);
        PanelTestEnvironment env;
        ScriptedHttpServer server;
        server.setHandler([announcesLength](const RecordedRequest &) {
            ScriptedReply reply = ScriptedReply::text(kPartOfReply);
            reply.contentType = "application/json";
            reply.sendLength = false;
            if (announcesLength)
                reply.headers.append({QByteArray("Content-Length"), QByteArray("4096")});
            return reply;
        });
        env.storeBaseUrl(server.baseUrl());

        const PanelHttpException failure = failureOf(
            send(PanelRequest::post(QStringLiteral("/user/order/save"), {{"plan_id", 1}})));
        QVERIFY(!failure.response() || failure.response()->body.is_null());
        // The order may have been saved: it is not sent a second time.
        QCOMPARE(server.requests.size(), 1);
    }

    void replyStalledMidBodyTimesOut()
    {
        PanelTestEnvironment env;
        shortenReceiving();
        LoopbackHttpServer server;
        server.fallback(LoopbackHttpServer::Reply::stalled(kPartOfReply));
        env.storeBaseUrl(server.url());

        const PanelHttpException failure =
            failureOf(send(PanelRequest::get(QStringLiteral("/user/info"))));
        QCOMPARE(failure.kind(), PanelHttpFailureKind::receiveTimeout);
        QVERIFY(PanelHttp::isConnectionError(failure));
    }
};

QTEST_GUILESS_MAIN(TestFaultPanel)
#include "tst_fault_panel.moc"
