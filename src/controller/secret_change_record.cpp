#include "controller/secret_change_record.h"

#include "common/async/timings.h"
#include "common/base/atomic_file.h"
#include "common/base/common_print.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <stdexcept>
#include <unistd.h>
#include <utility>

namespace {

constexpr qsizetype kLongestKey = 128;

using Json = nlohmann::ordered_json;

// The listed key names, or nothing when `json` is not a list of a few short names.
std::optional<QStringList> namesIn(const Json &json)
{
    if (!json.is_array() || json.size() > size_t(SecretChangeRecord::kMaxKeys))
        return std::nullopt;
    QStringList names;
    for (const Json &entry : json) {
        if (!entry.is_string() || entry.get_ref<const std::string &>().size() > kLongestKey)
            return std::nullopt;
        names << QString::fromStdString(entry.get<std::string>());
    }
    return names;
}

// The bytes of the file at `path`, or nothing when there is none; throws when something is
// there that is not a small plain file this process can read. Never follows a link, and never
// waits on what is not a file.
std::optional<QByteArray> readSmallFile(const QString &path)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Nothing there (or no folder there to hold anything).
        if (errno == ENOENT || errno == ENOTDIR)
            return std::nullopt;
        throw std::runtime_error(std::strerror(errno));
    }
    struct stat info {};
    QByteArray bytes;
    bool fits = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                info.st_size <= SecretChangeRecord::kMaxBytes;
    if (fits) {
        bytes.resize(SecretChangeRecord::kMaxBytes + 1);
        qsizetype got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                fits = n == 0;
                break;
            }
            got += n;
        }
        bytes.truncate(got);
        fits = fits && got <= SecretChangeRecord::kMaxBytes;
    }
    ::close(fd);
    if (!fits)
        throw std::runtime_error("not a record of a few keys");
    return bytes;
}

// What a record file holds: its keys, and which of them the user was not told of.
struct RecordContent {
    SecretChangeRecord::Keys keys;
    QStringList untold;
    // Names it lists that no record of this application lists.
    int foreign = 0;
};

// What a record's bytes list, or nothing when they are not a record this application wrote.
std::optional<RecordContent> decodeRecord(const QByteArray &bytes, const QStringList &recordable)
{
    const Json json =
        Json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    // An earlier form lists the removed keys alone.
    std::optional<QStringList> removed = namesIn(json);
    std::optional<QStringList> given = QStringList();
    std::optional<QStringList> untold = QStringList();
    if (json.is_object()) {
        removed = namesIn(json.value("removed", Json::array()));
        given = namesIn(json.value("given", Json::array()));
        untold = namesIn(json.value("untold", Json::array()));
    }
    if (!removed || !given || !untold ||
        removed->size() + given->size() > SecretChangeRecord::kMaxKeys)
        return std::nullopt;
    RecordContent content;
    // Only the application's own secrets: a name of anything else is left alone.
    const auto own = [&](const QString &key) {
        if (recordable.contains(key))
            return true;
        ++content.foreign;
        return false;
    };
    for (const QString &key : *given) {
        if (own(key))
            content.keys[key] = SecretChangeRecord::Change{};
    }
    for (const QString &key : *removed) {
        if (own(key))
            content.keys[key] = SecretChangeRecord::Change{.removed = true};
    }
    for (const QString &key : *untold) {
        if (content.keys.contains(key) && !content.untold.contains(key))
            content.untold << key;
    }
    return content;
}

// Whether something other than a file (a folder) stands at `path`, which no file can replace.
bool blockedAt(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

SecretChangeRecord::SecretChangeRecord(QString path, const QStringList &recordable, QObject *parent)
    : QObject(parent)
    , m_path(std::move(path))
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &SecretChangeRecord::write);
    if (m_path.isEmpty())
        return;
    // A removal a run before made ready: usable as long as nothing replaced the record since
    // (every write of the record puts it anew, or takes it away).
    try {
        if (const std::optional<QByteArray> bytes = readSmallFile(preparedPath())) {
            if (std::optional<RecordContent> ready = decodeRecord(*bytes, recordable))
                m_ready = std::move(ready->keys);
        }
    } catch (const std::exception &) {
        // Not one this application wrote: never put in the record's place.
    }
    if (read(recordable)) {
        m_stored = m_keys;
        return;
    }
    // What the last run changed cannot be known: every secret it could have listed counts as
    // removed, and the file is replaced by a record that says so.
    m_unreadable = true;
    m_keys.clear();
    m_untoldLastRun.clear();
    for (const QString &key : recordable)
        m_keys[key] = Change{.removed = true};
    // Read again, the file stands for the same.
    m_stored = m_keys;
    m_changed = true;
    write();
}

QString SecretChangeRecord::preparedPath() const
{
    if (m_path.isEmpty())
        return {};
    const QFileInfo info(m_path);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".logout.") +
                               info.suffix());
}

bool SecretChangeRecord::read(const QStringList &recordable)
{
    std::optional<QByteArray> bytes;
    try {
        bytes = readSmallFile(m_path);
    } catch (const std::exception &error) {
        CommonPrint::log(QStringLiteral("[SecureStore] the record of changed secrets cannot be "
                                        "read (%1): every secret it could list is taken as "
                                        "removed")
                             .arg(QString::fromUtf8(error.what())));
        return false;
    }
    if (!bytes)
        return true;
    std::optional<RecordContent> content = decodeRecord(*bytes, recordable);
    if (!content) {
        CommonPrint::log(QStringLiteral("[SecureStore] the record of changed secrets is not one "
                                        "this application wrote: every secret it could list is "
                                        "taken as removed"));
        return false;
    }
    if (content->foreign > 0)
        CommonPrint::log(QStringLiteral("[SecureStore] the record of changed secrets names %1 "
                                        "secret(s) that are not this application's: left alone")
                             .arg(content->foreign));
    m_keys = std::move(content->keys);
    m_untoldLastRun = std::move(content->untold);
    return true;
}

SecretChangeRecord::Change SecretChangeRecord::change(const QString &key) const
{
    const auto found = m_keys.find(key);
    return found == m_keys.end() ? Change{} : found->second;
}

std::optional<SecretChangeRecord::Change> SecretChangeRecord::stored(const QString &key) const
{
    const auto found = m_stored.find(key);
    if (found == m_stored.end())
        return std::nullopt;
    return found->second;
}

void SecretChangeRecord::list(const QString &key, Change change)
{
    const auto found = m_keys.find(key);
    if (found != m_keys.end() && found->second == change)
        return;
    m_keys[key] = change;
    m_changed = true;
}

void SecretChangeRecord::erase(const QString &key)
{
    if (m_keys.erase(key) > 0)
        m_changed = true;
}

QByteArray SecretChangeRecord::encode(const Keys &keys)
{
    Json removed = Json::array();
    Json given = Json::array();
    Json untold = Json::array();
    for (const auto &[key, change] : keys) {
        (change.removed ? removed : given).push_back(key.toStdString());
        if (change.untold)
            untold.push_back(key.toStdString());
    }
    const Json record = {{"removed", removed}, {"given", given}, {"untold", untold}};
    return QByteArray::fromStdString(record.dump());
}

void SecretChangeRecord::write()
{
    if (!m_changed)
        return;
    // Nothing is carried between runs: the record lives in memory only.
    if (m_path.isEmpty()) {
        m_changed = false;
        return;
    }
    // The removal made ready follows the record, written first: it never lags behind the file.
    const bool prepared = m_prepared && !change(*m_prepared).removed && writePrepared(m_keys);
    try {
        if (m_keys.empty())
            removeFileIfPresent(m_path);
        else
            replaceFileAtomically(m_path, encode(m_keys));
    } catch (const FileWriteError &error) {
        // A removal the file lacks, made ready before: it takes the record's place.
        if (!usePrepared() || m_stored != m_keys) {
            const bool news = !m_failure;
            m_failure = Failure{error.kind(), error.folder(), blockedAt(m_path)};
            if (news) {
                CommonPrint::log(QStringLiteral("[SecureStore] the record of changed secrets "
                                                "cannot be written (%1): tried again until it is")
                                     .arg(QString::fromUtf8(error.what())));
                emit notWritten(error.kind(), error.folder());
            }
            m_retry.start(Timings::current().retryPause);
            return;
        }
        CommonPrint::log(QStringLiteral("[SecureStore] the record of changed secrets cannot be "
                                        "written (%1): the removal made ready took its place")
                             .arg(QString::fromUtf8(error.what())));
        noteWritten(m_stored);
        return;
    }
    // A ready file not put anew now may lag behind what the file holds from now on.
    if (!prepared)
        dropPrepared();
    noteWritten(m_keys);
}

void SecretChangeRecord::noteWritten(const Keys &stored)
{
    m_stored = stored;
    m_changed = false;
    m_retry.stop();
    if (std::exchange(m_failure, std::nullopt))
        emit caughtUp();
}

void SecretChangeRecord::prepareRemoval(const std::optional<QString> &key)
{
    if (m_path.isEmpty() || m_prepared == key)
        return;
    m_prepared = key;
    if (!key) {
        dropPrepared();
        return;
    }
    // The record lists the removal already: nothing to make ready until it is taken again.
    if (!change(*key).removed)
        writePrepared(m_keys);
}

bool SecretChangeRecord::writePrepared(const Keys &keys)
{
    Keys ready = keys;
    ready[*m_prepared] = Change{.removed = true};
    // Already there (a start that reads the login finds what the last run made ready).
    if (m_ready == ready)
        return true;
    try {
        replaceFileAtomically(preparedPath(), encode(ready));
    } catch (const FileWriteError &) {
        // What was ready before still is: it never lags behind the record file.
        return false;
    }
    m_ready = std::move(ready);
    return true;
}

void SecretChangeRecord::dropPrepared()
{
    if (!m_ready && !QFileInfo::exists(preparedPath()))
        return;
    m_ready.reset();
    try {
        removeFileIfPresent(preparedPath());
    } catch (const FileWriteError &error) {
        CommonPrint::log(QStringLiteral("[SecureStore] the removal made ready cannot be taken "
                                        "away (%1)")
                             .arg(QString::fromUtf8(error.what())));
    }
}

bool SecretChangeRecord::usePrepared()
{
    // Only for the removal made ready, asked for now and not in the file yet: the ready file
    // says nothing of other changes but what the record held when it was written.
    if (!m_ready || !m_prepared || !change(*m_prepared).removed)
        return false;
    const std::optional<Change> inFile = stored(*m_prepared);
    if (inFile && inFile->removed)
        return false;
    // A rename takes no new room on the disk.
    if (::rename(QFile::encodeName(preparedPath()).constData(),
                 QFile::encodeName(m_path).constData()) != 0)
        return false;
    m_stored = std::move(*m_ready);
    m_ready.reset();
    return true;
}
