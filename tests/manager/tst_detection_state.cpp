#include "common/async/cancel_token.h"
#include "common/async/debouncer.h"
#include "common/async/timings.h"
#include "manager/detection_state.h"
#include "state/state.h"

#include <QSignalSpy>
#include <QtTest>

#include <QCoro/QCoroSignal>

#include <deque>
#include <memory>
#include <optional>

using namespace std::chrono_literals;

namespace {
const IpInfo kProxied{QStringLiteral("203.0.113.9"), QStringLiteral("jp")};
const IpInfo kDirect{QStringLiteral("198.51.100.7"), QStringLiteral("NL")};
const QString kFailure = QStringLiteral("Please try manual refresh");
} // namespace

// One request to a trace list that the test answers when it likes; cancelling its token
// answers "cancelled" as the real requests do.
class PendingTrace : public QObject {
    Q_OBJECT
public:
    bool domestic = false;
    std::shared_ptr<CancelToken> token;
    std::optional<Result<IpInfo>> result;

    void answer(Result<IpInfo> value)
    {
        if (result)
            return;
        result = std::move(value);
        emit answered();
    }

signals:
    void answered();
};

class TestDetectionState : public QObject {
    Q_OBJECT

    std::optional<ScopedTimings> m_timings;
    std::unique_ptr<GlobalState> m_state;
    std::unique_ptr<Debouncer> m_debouncer;
    std::unique_ptr<DetectionState> m_detection;
    std::deque<std::shared_ptr<PendingTrace>> m_requests;

    static QCoro::Task<Result<IpInfo>> wait(std::shared_ptr<PendingTrace> request)
    {
        if (!request->result)
            co_await qCoro(request.get(), &PendingTrace::answered);
        Result<IpInfo> answer = *request->result;
        co_return answer;
    }

    DetectionState::Check fake(bool domestic)
    {
        return [this, domestic](std::shared_ptr<CancelToken> token) {
            auto request = std::make_shared<PendingTrace>();
            request->domestic = domestic;
            request->token = token;
            QObject::connect(token.get(), &CancelToken::cancelled, request.get(),
                             [raw = request.get()] {
                                 raw->answer(Result<IpInfo>::error(QStringLiteral("cancelled")));
                             });
            m_requests.push_back(request);
            return wait(request);
        };
    }

    void setRunning(bool running)
    {
        AppState app = m_state->appState();
        app.runTime = running ? std::optional<std::int64_t>(1000) : std::nullopt;
        m_state->setAppState(app);
    }
    void setPage(PageLabel page)
    {
        AppState app = m_state->appState();
        app.pageLabel = page;
        m_state->setAppState(app);
    }
    std::shared_ptr<PendingTrace> last() const { return m_requests.back(); }
    // Waits for the n-th request to go out.
    bool requested(std::size_t count) const
    {
        return QTest::qWaitFor([&] { return m_requests.size() >= count; }, 10000) &&
               m_requests.size() == count;
    }
    static Result<IpInfo> ok(const IpInfo &info) { return Result<IpInfo>::success(info); }

private slots:
    void initTestCase()
    {
        Timings fast = Timings{}.scaled(0.01);
        fast.checkIpFirst = 20ms;
        fast.checkIpLater = 40ms;
        fast.checkIpRetry = 60ms;
        m_timings.emplace(fast);
    }

    void init()
    {
        m_requests.clear();
        m_state = std::make_unique<GlobalState>();
        AppState app;
        app.isInit = true;
        m_state->setAppState(app);
        m_debouncer = std::make_unique<Debouncer>();
        m_detection = std::make_unique<DetectionState>(
            *m_state, *m_debouncer,
            DetectionState::Seams{.checkIp = fake(false),
                                  .checkIpDomestic = fake(true),
                                  .failureText = [] { return kFailure; }});
    }

    void cleanup()
    {
        m_detection.reset();
        m_debouncer.reset();
        m_state.reset();
    }

    // A fresh detector loads with nothing shown, and tryStartCheck leaves it so: the first
    // check comes from a counter bump or a manual refresh.
    void startsLoading()
    {
        QVERIFY(m_detection->isLoading());
        QVERIFY(!m_detection->hasIpInfo());
        m_detection->tryStartCheck();
        QTest::qWait(60);
        QVERIFY(m_requests.empty());
    }

    // Checks run only once initialised and on the dashboard; a burst is one request.
    void startCheckConditions()
    {
        setPage(PageLabel::shop);
        m_detection->startCheck();
        QTest::qWait(50);
        QVERIFY(m_requests.empty());
        setPage(PageLabel::dashboard);
        m_detection->startCheck();
        m_detection->startCheck();
        m_detection->startCheck();
        QVERIFY(requested(1));
        QVERIFY(last()->domestic);
        last()->answer(ok(kDirect));
        QTRY_VERIFY(!m_detection->isLoading());
        QCOMPARE(m_detection->ip(), kDirect.ip);
        QCOMPARE(m_detection->errorMessage(), QString());

        // Stopped with an address shown: an automatic check asks nothing.
        m_detection->startCheck();
        QTest::qWait(80);
        QCOMPARE(m_requests.size(), std::size_t(1));
        // A manual refresh asks again (the domestic list) because it first clears the address.
        m_detection->manualRefresh();
        QVERIFY(!m_detection->hasIpInfo());
        QVERIFY(m_detection->isLoading());
        QVERIFY(requested(2));
        QVERIFY(last()->domestic);
    }

    // The proxy's state decides whether the address stays under the spinner.
    void addressUnderSpinner()
    {
        m_detection->startCheck();
        QVERIFY(requested(1));
        last()->answer(ok(kDirect));
        QTRY_VERIFY(m_detection->hasIpInfo());

        setRunning(true);
        m_detection->startCheck();
        QVERIFY(requested(2));
        QVERIFY(!last()->domestic);
        QVERIFY(m_detection->isLoading());
        QVERIFY(!m_detection->hasIpInfo()); // the running state changed: cleared
        last()->answer(ok(kProxied));
        QTRY_COMPARE(m_detection->ip(), kProxied.ip);

        m_detection->startCheck();
        QVERIFY(requested(3));
        QVERIFY(m_detection->isLoading());
        QCOMPARE(m_detection->ip(), kProxied.ip); // same state: kept under the spinner
    }

    // Only the newest request's answer counts; the older one is cancelled.
    void newestAnswerWins()
    {
        setRunning(true);
        m_detection->startCheck();
        QVERIFY(requested(1));
        auto first = last();
        m_detection->startCheck();
        QVERIFY(requested(2));
        QVERIFY(first->token->isCancelled());
        first->answer(ok(kDirect)); // too late, already answered "cancelled"
        last()->answer(ok(kProxied));
        QTRY_COMPARE(m_detection->ip(), kProxied.ip);

        // The domestic switch supersedes a check in flight whatever that check brings.
        m_detection->startCheck();
        QVERIFY(requested(3));
        auto check = last();
        m_detection->switchToDomesticIp();
        QCOMPARE(m_requests.size(), std::size_t(4));
        QVERIFY(last()->domestic);
        QVERIFY(check->token->isCancelled());
        last()->answer(ok(kDirect));
        QTRY_COMPARE(m_detection->ip(), kDirect.ip);
    }

    void answers_data()
    {
        QTest::addColumn<bool>("error");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("hasData");
        QTest::addColumn<QString>("shownError");
        QTest::newRow("cancelled") << true << "cancelled" << false << "";
        QTest::newRow("other error") << true << "timed out" << false << kFailure;
        QTest::newRow("no data") << false << "" << false << kFailure;
        QTest::newRow("address") << false << "" << true << "";
    }

    void answers()
    {
        QFETCH(bool, error);
        QFETCH(QString, message);
        QFETCH(bool, hasData);
        QFETCH(QString, shownError);
        m_detection->startCheck();
        QVERIFY(requested(1));
        last()->answer(
            error ? Result<IpInfo>::error(message)
                  : Result<IpInfo>::success(hasData ? std::optional(kDirect) : std::nullopt));
        QTRY_VERIFY(!m_detection->isLoading());
        QCOMPARE(m_detection->hasIpInfo(), hasData);
        QCOMPARE(m_detection->errorMessage(), shownError);
    }

    // A failed first check is retried once, after the pause and its debounce; a later
    // failure is not. The retry is dropped when something filled the card meanwhile.
    void oneRetryAfterFirstFailure()
    {
        m_detection->startCheck();
        QVERIFY(requested(1));
        last()->answer(Result<IpInfo>::error(QStringLiteral("refused")));
        QTRY_COMPARE(m_detection->errorMessage(), kFailure);
        QVERIFY(requested(2));
        last()->answer(Result<IpInfo>::success());
        QTRY_VERIFY(!m_detection->isLoading());
        QTest::qWait(150);
        QCOMPARE(m_requests.size(), std::size_t(2));
        // An error on the card: tryStartCheck asks again.
        m_detection->tryStartCheck();
        QVERIFY(requested(3));
    }

    void retryDroppedWhenFilled()
    {
        m_detection->startCheck();
        QVERIFY(requested(1));
        last()->answer(Result<IpInfo>::success());
        QTRY_COMPARE(m_detection->errorMessage(), kFailure);
        m_detection->switchToDomesticIp();
        QCOMPARE(m_requests.size(), std::size_t(2));
        last()->answer(ok(kDirect));
        QTRY_VERIFY(m_detection->hasIpInfo());
        QTest::qWait(150);
        QCOMPARE(m_requests.size(), std::size_t(2));
    }

    // The mask keeps the flag, survives automatic checks (their new address is masked too)
    // and goes with the user's next refresh; masking nothing only flips the switch.
    void privacyMask()
    {
        m_detection->toggleIpPrivacy();
        QVERIFY(m_detection->isIpPrivacy());
        QVERIFY(!m_detection->hasIpInfo());
        m_detection->toggleIpPrivacy();
        QVERIFY(!m_detection->isIpPrivacy());

        setRunning(true);
        m_detection->startCheck();
        QVERIFY(requested(1));
        last()->answer(ok(kProxied));
        QTRY_VERIFY(m_detection->hasIpInfo());
        m_detection->toggleIpPrivacy();
        QCOMPARE(m_detection->ip(), DetectionState::maskedIp);
        QCOMPARE(m_detection->countryCode(), kProxied.countryCode);

        const IpInfo next{QStringLiteral("203.0.113.77"), QStringLiteral("SG")};
        m_detection->startCheck();
        QVERIFY(requested(2));
        QCOMPARE(m_detection->ip(), DetectionState::maskedIp); // masked under the spinner
        last()->answer(ok(next));
        QTRY_COMPARE(m_detection->countryCode(), next.countryCode);
        QCOMPARE(m_detection->ip(), DetectionState::maskedIp);
        QVERIFY(m_detection->isIpPrivacy());
        m_detection->toggleIpPrivacy();
        QCOMPARE(m_detection->ip(), next.ip);

        m_detection->toggleIpPrivacy();
        m_detection->manualRefresh();
        QVERIFY(!m_detection->isIpPrivacy());
        QVERIFY(requested(3));
        last()->answer(ok(kProxied));
        QTRY_COMPARE(m_detection->ip(), kProxied.ip);
    }
};

QTEST_GUILESS_MAIN(TestDetectionState)
#include "tst_detection_state.moc"
