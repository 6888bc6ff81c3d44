#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <coroutine>
#include <map>
#include <memory>
#include <optional>

// Lets code below the interface ask for interface (a page, a message dialog) without knowing
// the screens. Toward the interface it only emits signals; the interface answers each request
// through finish() with the value the page or dialog closed with. The caller awaits that value.
class AppNavigator : public QObject {
    Q_OBJECT

public:
    explicit AppNavigator(QObject *parent = nullptr);
    // Requests still open complete with nothing.
    ~AppNavigator() override;

    // Asks for the page named `page`, given `properties`; completes with the value the page
    // was closed with, or an invalid value when it closed without one.
    QCoro::Task<QVariant> openPage(QString page, QVariantMap properties = {});

    // Asks for a message dialog; completes with true (confirmed), false (cancelled) or
    // nothing (dismissed). An empty title or confirm text leaves the dialog's own.
    QCoro::Task<std::optional<bool>> showMessage(QString message, QString title = {},
                                                 QString confirmText = {});

    // A quit the user asked for: the interface asks first while a page holds input the quit
    // would lose, and answers whether to go on. Without an interface listening: true.
    QCoro::Task<bool> confirmExit();

    // Number of requests the interface has not answered yet.
    int pendingCount() const { return static_cast<int>(m_pending.size()); }

    // The interface's answer to a request. The first answer counts; later answers and
    // unknown ids are ignored.
    Q_INVOKABLE void finish(int requestId, const QVariant &result = QVariant());

signals:
    void pageRequested(int requestId, const QString &page, const QVariantMap &properties);
    void messageRequested(int requestId, const QString &message, const QString &title,
                          const QString &confirmText);
    // Answered with true (quit) or false (stay), at once when nothing would be lost.
    void exitConfirmationRequested(int requestId);
    void requestFinished(int requestId, const QVariant &result);

private:
    struct Pending {
        std::optional<QVariant> result;
        std::coroutine_handle<> waiter;
    };
    // Holds no ownership: the awaiting coroutine keeps its request alive.
    struct ResultAwaiter {
        Pending *pending;
        bool await_ready() const noexcept { return pending->result.has_value(); }
        void await_suspend(std::coroutine_handle<> handle) { pending->waiter = handle; }
        QVariant await_resume() const { return pending->result.value_or(QVariant()); }
    };

    std::shared_ptr<Pending> newRequest(int id);
    static void complete(const std::shared_ptr<Pending> &pending, const QVariant &result);

    int m_nextId = 1;
    std::map<int, std::shared_ptr<Pending>> m_pending;
};
