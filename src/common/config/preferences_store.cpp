/*
 * Keeps a JSON object of settings in memory and mirrors it to one file. Reads are answered from
 * memory; a change alters memory at once and then writes the whole object as a new snapshot.
 * Snapshots go through a single worker thread in call order, and each outcome comes back to
 * noteOutcome(), which logs, notifies and arms a retry timer. The values have no lock, so they
 * belong to the thread that uses the store, and the worker sees copies only.
 */
#include "common/config/preferences_store.h"

#include "common/async/detached_task.h"
#include "common/async/timings.h"
#include "common/base/atomic_file.h"
#include "common/base/common_print.h"
#include "common/config/config_log.h"
#include "models/json_parse.h"
#include "models/record/tree.h"

#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

std::unique_ptr<PreferencesStore> PreferencesStore::open(const QString &filePath)
{
    QFile file(filePath);
    // A missing file is an empty store, not an error, and nothing is created on disk until the
    // first change. A file holding only white space is treated alike.
    if (!file.exists())
        return std::unique_ptr<PreferencesStore>(new PreferencesStore(filePath, Json::object()));
    if (!file.open(QIODevice::ReadOnly))
        throw OpenError("cannot read " + filePath.toStdString() + ": " +
                        file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    if (bytes.trimmed().isEmpty())
        return std::unique_ptr<PreferencesStore>(new PreferencesStore(filePath, Json::object()));
    Json values;
    try {
        values = parseJson(std::string_view(bytes.constData(), bytes.size()));
    } catch (const Json::parse_error &error) {
        // Only the byte position is given, since the parser's own message can quote the stored
        // text.
        throw OpenError(filePath.toStdString() + " is not valid JSON (byte " +
                        std::to_string(error.byte) + ")");
    }
    if (!values.is_object())
        throw OpenError(filePath.toStdString() + " does not hold a JSON object");
    return std::unique_ptr<PreferencesStore>(new PreferencesStore(filePath, std::move(values)));
}

PreferencesStore::PreferencesStore(QString filePath, Json values)
    : m_filePath(std::move(filePath))
    , m_values(std::make_unique<Json>(std::move(values)))
    , m_self(std::make_shared<PreferencesStore *>(this))
{
    m_writer.setMaxThreadCount(1); // one writer keeps the writes in call order
    m_retry.setSingleShot(true);
    QObject::connect(&m_retry, &QTimer::timeout, [this] {
        // The retry takes a fresh snapshot rather than repeating the failed one, so it also
        // carries the changes made since.
        startDetached([](QCoro::Task<bool> write) -> QCoro::Task<> { co_await std::move(write); }(
                                                      persist(true)),
                      QStringLiteral("[Preferences]"));
    });
}

PreferencesStore::~PreferencesStore()
{
    // Blocks until the queued writes have ended. Coroutines still waiting on them resume later,
    // find m_self expired and leave this object alone.
    m_writer.waitForDone();
}

bool PreferencesStore::contains(const QString &key) const
{
    return m_values->contains(key.toStdString());
}

QStringList PreferencesStore::keys() const
{
    QStringList out;
    for (const auto &[key, value] : m_values->items())
        out << QString::fromStdString(key);
    return out;
}

std::optional<Json> PreferencesStore::value(const QString &key) const
{
    const auto it = m_values->find(key.toStdString());
    if (it == m_values->end())
        return std::nullopt;
    return *it;
}

namespace {
// A value of the wrong type reads like a missing one, so callers cannot tell the two apart.
template <typename T> std::optional<T> readAs(const std::optional<Json> &value)
{
    if (!value)
        return std::nullopt;
    try {
        return record::readValue<T>(record::JsonValue(*value));
    } catch (const JsonTypeError &) {
        return std::nullopt;
    }
}
} // namespace

std::optional<QString> PreferencesStore::getString(const QString &key) const
{
    return readAs<QString>(value(key));
}

std::optional<bool> PreferencesStore::getBool(const QString &key) const
{
    return readAs<bool>(value(key));
}

std::optional<std::int64_t> PreferencesStore::getInt(const QString &key) const
{
    const auto stored = value(key);
    // Only a JSON integer passes: a stored 5.0 gives nothing here, though its value is whole.
    if (!stored || !stored->is_number_integer())
        return std::nullopt;
    return readAs<std::int64_t>(stored);
}

std::optional<double> PreferencesStore::getDouble(const QString &key) const
{
    return readAs<double>(value(key));
}

std::optional<QStringList> PreferencesStore::getStringList(const QString &key) const
{
    return readAs<QStringList>(value(key));
}

QCoro::Task<bool> PreferencesStore::setString(const QString &key, const QString &value)
{
    return set(key, value.toStdString());
}

QCoro::Task<bool> PreferencesStore::setBool(const QString &key, bool value)
{
    return set(key, value);
}

QCoro::Task<bool> PreferencesStore::setInt(const QString &key, std::int64_t value)
{
    return set(key, value);
}

QCoro::Task<bool> PreferencesStore::setDouble(const QString &key, double value)
{
    return set(key, value);
}

QCoro::Task<bool> PreferencesStore::setStringList(const QString &key, const QStringList &value)
{
    return set(key, record::toTree(value));
}

QCoro::Task<bool> PreferencesStore::set(const QString &key, Json value)
{
    (*m_values)[key.toStdString()] = std::move(value);
    // The change is not undone when the write fails: reads keep giving the new value, and the
    // retry tries to bring it to the file.
    return persist();
}

QCoro::Task<bool> PreferencesStore::remove(const QString &key)
{
    m_values->erase(key.toStdString());
    return persist();
}

QCoro::Task<bool> PreferencesStore::clear()
{
    *m_values = Json::object();
    return persist();
}

QCoro::Task<bool> PreferencesStore::persist(bool retry)
{
    // The text is taken now, so a later change is never written by an earlier write.
    const QByteArray bytes =
        QByteArray::fromStdString(m_values->dump(-1, ' ', false, Json::error_handler_t::replace));
    // The job captures copies of the path and text, because members may change or vanish while it
    // runs on the worker thread.
    const QString path = m_filePath;
    const std::weak_ptr<PreferencesStore *> self = m_self;
    QFuture<std::optional<FileWriteError>> write =
        QtConcurrent::run(&m_writer, [bytes, path]() -> std::optional<FileWriteError> {
            try {
                writeFileAtomically(path, bytes, true);
                return std::nullopt;
            } catch (const FileWriteError &failure) {
                // The failure travels back as a value, so the code after the wait handles success
                // and failure on one path.
                return failure;
            }
        });
    const std::optional<FileWriteError> error = co_await write;
    // The store may have been destroyed during the wait, so it is reached through the weak
    // pointer; the caller still gets its result.
    if (const auto alive = self.lock())
        (*alive)->noteOutcome(error, retry);
    co_return !error;
}

void PreferencesStore::noteOutcome(const std::optional<FileWriteError> &error, bool retry)
{
    if (!error) {
        // Every value up to this write is in the file.
        if (m_failure)
            CommonPrint::log(lcConfig(), QStringLiteral("[Preferences] the file is written again"));
        m_failure.reset();
        m_retry.stop();
        return;
    }
    // Logged once per kind; the user hears of each change not stored, not of every attempt.
    const bool news = m_failure != error->kind();
    m_failure = error->kind();
    if (news)
        CommonPrint::log(lcConfig(), QStringLiteral("[Preferences] ") +
                                         QString::fromUtf8(error->what()) +
                                         QStringLiteral(": tried again until it is written"));
    // For example, a first failed change is logged and reported, its failed retry of the same kind
    // does neither, and a second failed change is reported but not logged.
    if ((news || !retry) && m_onFailure)
        m_onFailure(error->kind(), error->folder());
    // Starting a running timer restarts it, so several failures in a row leave one retry pending.
    m_retry.start(Timings::current().retryPause);
}

QCoro::Task<> PreferencesStore::flush()
{
    // With a single worker thread, an empty job finishes only after the writes queued before it.
    // It does not tell whether they succeeded and does not wait for a pending retry.
    QFuture<void> done = QtConcurrent::run(&m_writer, [] {});
    co_await done;
}
