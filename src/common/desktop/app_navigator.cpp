/*
 * Turns requests to the interface into awaitable tasks. Each request registers a Pending under a
 * new id, emits a signal with that id and suspends; finish() with the same id stores the answer
 * and resumes it. Requests still open when the navigator is destroyed end with an invalid
 * QVariant.
 */
#include "common/desktop/app_navigator.h"

#include "models/record/bounded_text.h"

#include <QMetaMethod>

AppNavigator::AppNavigator(QObject *parent)
    : QObject(parent)
{
}

AppNavigator::~AppNavigator()
{
    // Emptied before anything resumes, so a resumed coroutine that calls finish() does not disturb
    // this loop. Waiting messages end as nullopt and exit questions as false.
    auto pending = std::move(m_pending);
    m_pending.clear();
    for (const auto &[id, request] : pending)
        complete(request, QVariant());
}

std::shared_ptr<AppNavigator::Pending> AppNavigator::newRequest(int id)
{
    auto pending = std::make_shared<Pending>();
    m_pending.emplace(id, pending);
    return pending;
}

void AppNavigator::complete(const std::shared_ptr<Pending> &pending, const QVariant &result)
{
    // The result must be stored before the resume, which may run the waiting coroutine at once.
    pending->result = result;
    if (auto waiter = std::exchange(pending->waiter, {}))
        waiter.resume();
}

QCoro::Task<QVariant> AppNavigator::openPage(QString page, QVariantMap properties)
{
    // Registered before the signal goes out, so an answer given at once is not lost.
    const std::shared_ptr<Pending> pending = newRequest(m_nextId);
    // The id is raised before any slot runs, so a request made inside a slot gets its own.
    emit pageRequested(m_nextId++, page, properties);
    ResultAwaiter awaiter{pending.get()};
    QVariant result = co_await awaiter;
    co_return result;
}

QCoro::Task<std::optional<bool>> AppNavigator::showMessage(QString message, QString title,
                                                           QString confirmText)
{
    const std::shared_ptr<Pending> pending = newRequest(m_nextId);
    // A dialog lays out its whole text: a message of megabytes (a server's, a script's)
    // would hold the window for minutes.
    emit messageRequested(m_nextId++, boundedText(message), boundedText(title), confirmText);
    ResultAwaiter awaiter{pending.get()};
    const QVariant result = co_await awaiter;
    if (!result.isValid() || result.isNull())
        co_return std::nullopt;
    co_return result.toBool();
}

QCoro::Task<bool> AppNavigator::confirmExit()
{
    // With nobody connected no answer could come, so the exit is allowed at once.
    if (!isSignalConnected(QMetaMethod::fromSignal(&AppNavigator::exitConfirmationRequested)))
        co_return true;
    const std::shared_ptr<Pending> pending = newRequest(m_nextId);
    emit exitConfirmationRequested(m_nextId++);
    ResultAwaiter awaiter{pending.get()};
    const QVariant result = co_await awaiter;
    co_return result.toBool();
}

void AppNavigator::finish(int requestId, const QVariant &result)
{
    const auto found = m_pending.find(requestId);
    if (found == m_pending.end())
        return;
    const auto pending = found->second;
    // Erased before the signal, so a second answer to the same id is ignored.
    m_pending.erase(found);
    emit requestFinished(requestId, result);
    complete(pending, result);
}
