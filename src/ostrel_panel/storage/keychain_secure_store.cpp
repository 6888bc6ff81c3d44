#include "ostrel_panel/storage/keychain_secure_store.h"

#include <qt6keychain/keychain.h>

#include <QCoro/QCoroSignal>

#include <memory>
#include <stdexcept>

namespace {

template <typename Job>
std::unique_ptr<Job, void (*)(Job *)> makeJob(const QString &service, const QString &key)
{
    auto job =
        std::unique_ptr<Job, void (*)(Job *)>(new Job(service), [](Job *j) { j->deleteLater(); });
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// Starts the job and waits for it within the limit; a timed-out job is reported as a
// failure of the store.
QCoro::Task<QKeychain::Error> run(QKeychain::Job *job, std::chrono::milliseconds limit)
{
    job->start();
    const auto done = co_await qCoro(job, &QKeychain::Job::finished, limit);
    if (!done)
        throw std::runtime_error("the secure credential store did not answer in time");
    co_return job->error();
}

[[noreturn]] void fail(const char *operation, const QKeychain::Job &job)
{
    throw std::runtime_error(std::string("secure credential store ") + operation +
                             " failed: " + job.errorString().toStdString());
}

} // namespace

KeychainSecureStore::KeychainSecureStore(QString service, std::chrono::milliseconds limit)
    : m_service(std::move(service))
    , m_limit(limit)
{
}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key)
{
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    const QKeychain::Error error = co_await run(job.get(), m_limit);
    if (error == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (error != QKeychain::NoError)
        fail("read", *job);
    co_return job->textData();
}

QCoro::Task<> KeychainSecureStore::write(QString key, QString secret)
{
    auto job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(secret);
    const QKeychain::Error error = co_await run(job.get(), m_limit);
    if (error != QKeychain::NoError)
        fail("write", *job);
}

QCoro::Task<> KeychainSecureStore::remove(QString key)
{
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    const QKeychain::Error error = co_await run(job.get(), m_limit);
    if (error != QKeychain::NoError && error != QKeychain::EntryNotFound)
        fail("delete", *job);
}
