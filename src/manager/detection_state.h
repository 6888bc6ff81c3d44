#pragma once

#include "models/ip_info.h"
#include "models/network_detection_state.h"
#include "models/result.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class CancelToken;
class Debouncer;
class GlobalState;

// The public-IP detector behind the dashboard's network card. It decides when a check runs
// (debounced, only while the application is initialised and the dashboard is the page),
// which list of trace addresses it asks (the proxied one while the proxy runs, the domestic
// one otherwise), which answer counts (only the newest request's: each check cancels the one
// before it and takes a new generation number), and when the one retry after a failed first
// check follows. The result is published as a whole new NetworkDetectionState each time.
//
// The privacy mask hides the address on screen; once on, it stays on for the addresses that
// later checks bring, until the user turns it off or asks for a fresh address.
class DetectionState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool hasIpInfo READ hasIpInfo NOTIFY stateChanged)
    Q_PROPERTY(QString ip READ ip NOTIFY stateChanged)
    Q_PROPERTY(QString countryCode READ countryCode NOTIFY stateChanged)
    // Empty when there is none.
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(bool isIpPrivacy READ isIpPrivacy NOTIFY privacyChanged)

public:
    using Check = std::function<QCoro::Task<Result<IpInfo>>(std::shared_ptr<CancelToken>)>;

    struct Seams {
        // The proxied trace list, and the domestic one (each with its own time limit).
        Check checkIp;
        Check checkIpDomestic;
        // The text shown after a failure or an empty answer.
        std::function<QString()> failureText;
    };

    static inline const QString maskedIp = QStringLiteral("*** *** *** ***");

    // `state` and `debouncer` must outlive the detector.
    DetectionState(GlobalState &state, Debouncer &debouncer, Seams seams,
                   QObject *parent = nullptr);
    ~DetectionState() override;

    const NetworkDetectionState &state() const { return m_state; }
    // Replaces the shown record (a display with canned state).
    void setState(NetworkDetectionState state);

    bool isLoading() const { return m_state.isLoading; }
    bool hasIpInfo() const { return m_state.ipInfo.has_value(); }
    QString ip() const { return m_state.ipInfo ? m_state.ipInfo->ip : QString(); }
    QString countryCode() const { return m_state.ipInfo ? m_state.ipInfo->countryCode : QString(); }
    QString errorMessage() const { return m_state.errorMessage.value_or(QString()); }
    bool isIpPrivacy() const { return m_isIpPrivacy; }
    // Generation number of the newest request (tests).
    int requestId() const { return m_requestId; }

    // A check only when nothing is shown or loading and either no check has run yet or the
    // last one left a message.
    Q_INVOKABLE void tryStartCheck();
    // A debounced check, while the application is initialised and the dashboard is shown.
    Q_INVOKABLE void startCheck();
    // Privacy off, then a fresh check whatever is shown.
    Q_INVOKABLE void manualRefresh();
    // Privacy off, then the domestic address at once, without debounce or page condition.
    Q_INVOKABLE void switchToDomesticIp();
    Q_INVOKABLE void toggleIpPrivacy();

signals:
    void stateChanged();
    void privacyChanged();

private:
    bool canCheck() const;
    bool coreRunning() const;
    std::shared_ptr<CancelToken> renewCancelToken();
    void cancelPreviousRequest();
    QCoro::Task<> checkIpNow();
    QCoro::Task<> domesticNow();
    static QCoro::Task<Result<IpInfo>> guarded(Check check, std::shared_ptr<CancelToken> cancel);
    void handleResponse(const Result<IpInfo> &result);
    void setPrivacy(bool on);
    void publish(NetworkDetectionState state);

    GlobalState &m_globalState;
    Debouncer &m_debouncer;
    Seams m_seams;
    NetworkDetectionState m_state{.isLoading = true, .ipInfo = {}, .errorMessage = {}};
    int m_requestId = 0;
    std::shared_ptr<CancelToken> m_cancelToken;
    bool m_isFirstCheck = true;
    std::optional<bool> m_lastCoreRunning;
    bool m_isIpPrivacy = false;
    std::optional<IpInfo> m_savedIpInfo;
    QTimer m_retry;
};
