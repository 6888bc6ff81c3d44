#include "controller/secret_change_record.h"

#include "common/async/timings.h"
#include "common/base/atomic_file.h"
#include "common/base/common_print.h"

#include <QFile>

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

} // namespace

SecretChangeRecord::SecretChangeRecord(QString path, const QStringList &recordable, QObject *parent)
    : QObject(parent)
    , m_path(std::move(path))
{
    m_retry.setSingleShot(true);
    connect(&m_retry, &QTimer::timeout, this, &SecretChangeRecord::write);
    if (m_path.isEmpty() || read())
        return;
    // What the last run changed cannot be known: every secret it could have listed counts as
    // removed, and the file is replaced by a record that says so.
    m_unreadable = true;
    m_keys.clear();
    m_untoldLastRun.clear();
    for (const QString &key : recordable)
        m_keys[key] = Change{.removed = true};
    m_changed = true;
    write();
}

bool SecretChangeRecord::read()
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
    const Json json =
        Json::parse(bytes->constData(), bytes->constData() + bytes->size(), nullptr, false);
    // An earlier form lists the removed keys alone.
    std::optional<QStringList> removed = namesIn(json);
    std::optional<QStringList> given = QStringList();
    std::optional<QStringList> untold = QStringList();
    if (json.is_object()) {
        removed = namesIn(json.value("removed", Json::array()));
        given = namesIn(json.value("given", Json::array()));
        untold = namesIn(json.value("untold", Json::array()));
    }
    if (!removed || !given || !untold || removed->size() + given->size() > kMaxKeys) {
        CommonPrint::log(QStringLiteral("[SecureStore] the record of changed secrets is not one "
                                        "this application wrote: every secret it could list is "
                                        "taken as removed"));
        return false;
    }
    for (const QString &key : *given)
        m_keys[key] = Change{};
    for (const QString &key : *removed)
        m_keys[key] = Change{.removed = true};
    for (const QString &key : *untold) {
        if (m_keys.contains(key) && !m_untoldLastRun.contains(key))
            m_untoldLastRun << key;
    }
    return true;
}

SecretChangeRecord::Change SecretChangeRecord::change(const QString &key) const
{
    const auto found = m_keys.find(key);
    return found == m_keys.end() ? Change{} : found->second;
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

void SecretChangeRecord::write()
{
    if (!m_changed)
        return;
    // Nothing is carried between runs: the record lives in memory only.
    if (m_path.isEmpty()) {
        m_changed = false;
        return;
    }
    try {
        if (m_keys.empty()) {
            removeFileIfPresent(m_path);
        } else {
            Json removed = Json::array();
            Json given = Json::array();
            Json untold = Json::array();
            for (const auto &[key, change] : m_keys) {
                (change.removed ? removed : given).push_back(key.toStdString());
                if (change.untold)
                    untold.push_back(key.toStdString());
            }
            const Json record = {{"removed", removed}, {"given", given}, {"untold", untold}};
            replaceFileAtomically(m_path, QByteArray::fromStdString(record.dump()));
        }
        m_changed = false;
        m_failing = false;
        m_retry.stop();
    } catch (const FileWriteError &error) {
        if (!std::exchange(m_failing, true)) {
            CommonPrint::log(QStringLiteral("[SecureStore] the record of changed secrets cannot "
                                            "be written (%1): tried again until it is")
                                 .arg(QString::fromUtf8(error.what())));
            emit notWritten(error.kind(), error.folder());
        }
        m_retry.start(Timings::current().retryPause);
    }
}
