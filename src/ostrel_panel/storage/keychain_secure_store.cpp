/*
 * Keeps text secrets in the platform's keychain, filed under one service name and a key per entry.
 * Reading, writing and removing follow the same path: makeJob prepares a job, run starts it and
 * waits, and an error becomes a std::runtime_error through fail. An entry that does not exist is
 * not an error for reading or removing.
 */
#include "ostrel_panel/storage/keychain_secure_store.h"

#include <qt6keychain/keychain.h>

#include <QCoro/QCoroSignal>

#include <memory>
#include <stdexcept>

namespace {

// The caller owns the job. Its deleter uses deleteLater, because the coroutine can be resumed from
// inside the job's own finished signal, where deleting it at once would destroy an object still in
// use.
template <typename Job>
std::unique_ptr<Job, void (*)(Job *)> makeJob(const QString &service, const QString &key)
{
    auto job =
        std::unique_ptr<Job, void (*)(Job *)>(new Job(service), [](Job *j) { j->deleteLater(); });
    // By default a job deletes itself after finishing; the owner still needs it for the error and
    // the text, and would then release it twice.
    job->setAutoDelete(false);
    // Where no secure store is available the job fails rather than keep the secret in plain form.
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// Starts the job and waits for its end. The job is released only once it has finished: the
// keychain's library answers into it, however late.
QCoro::Task<QKeychain::Error> run(QKeychain::Job *job)
{
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
    co_return job->error();
}

// Reads the error text from the job, so it must be called while the job is still owned.
[[noreturn]] void fail(const char *operation, const QKeychain::Job &job)
{
    throw std::runtime_error(std::string("secure credential store ") + operation +
                             " failed: " + job.errorString().toStdString());
}

} // namespace

KeychainSecureStore::KeychainSecureStore(QString service)
    : m_service(std::move(service))
{
}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key)
{
    auto job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    const QKeychain::Error error = co_await run(job.get());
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
    const QKeychain::Error error = co_await run(job.get());
    if (error != QKeychain::NoError)
        fail("write", *job);
}

QCoro::Task<> KeychainSecureStore::remove(QString key)
{
    auto job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    const QKeychain::Error error = co_await run(job.get());
    // Removing an absent entry counts as done, so remove can be repeated.
    if (error != QKeychain::NoError && error != QKeychain::EntryNotFound)
        fail("delete", *job);
}
