/*
 * Answers icon requests from files on disk and downloads what is absent or too old. fetch() asks
 * the index for the URL's row, returns its file while that is young enough, and otherwise
 * downloads the body, writes the file and records it with store(), which then evicts what exceeds
 * the limits. The index and the files may disagree for a while: find() drops a row whose file has
 * gone and reports a miss. All state sits in Impl, which opens the index on first use and works
 * without one if it cannot be opened.
 */
#include "widgets/icons/icon_file_cache.h"

#include "common/base/atomic_file.h"
#include "common/net/http_client.h"
#include "widgets/widgets_log.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

#include <vector>

namespace {
const QString kIndexName = QStringLiteral("index.sqlite");
constexpr auto kOwnerDir = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

qint64 now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// One prepared statement; texts and numbers are bound, never pasted into the SQL.
class Statement {
public:
    Statement(sqlite3 *db, const char *sql)
    {
        // A null database or a failed prepare leaves the statement null. bind() then does nothing
        // and step() and run() return false, so callers can chain calls without checking ok().
        if (db && sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            m_stmt = nullptr;
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool ok() const { return m_stmt != nullptr; }
    Statement &bind(int index, const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once, which is needed because utf8 is
        // destroyed when this method returns.
        if (m_stmt)
            sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement &bind(int index, qint64 number)
    {
        if (m_stmt)
            sqlite3_bind_int64(m_stmt, index, number);
        return *this;
    }
    // step() is for queries and is true while there is a row to read; run() is for statements that
    // yield no rows and is true when they have finished.
    bool step() { return m_stmt && sqlite3_step(m_stmt) == SQLITE_ROW; }
    bool run() { return m_stmt && sqlite3_step(m_stmt) == SQLITE_DONE; }
    // Reads the current row, so call it only after step() returned true. Columns count from 0,
    // whereas the indexes of bind() count from 1.
    QString text(int column) const
    {
        return QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column)));
    }
    qint64 number(int column) const { return sqlite3_column_int64(m_stmt, column); }

private:
    sqlite3_stmt *m_stmt = nullptr;
};
} // namespace

struct IconFileCache::Impl {
    Options options;
    sqlite3 *db = nullptr;
    // The index is opened at the first look-up rather than while the application starts.
    bool opened = false;
    HttpClient client{HttpClient::ProxyChoice::ProcessPolicy};

    ~Impl() { sqlite3_close(db); }

    QString pathOf(const QString &name) const { return options.directory + u'/' + name; }

    // Files are named by the URL's digest, so a URL never decides a path.
    static QString nameFor(const QString &url)
    {
        // The same URL gives the same 64 hex digits each time, so a repeated download replaces the
        // earlier file instead of adding a second one.
        return QString::fromLatin1(
            QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256).toHex());
    }

    void ensureOpen()
    {
        if (opened)
            return;
        // Set before trying, so a failure is not retried on each look-up. If both attempts fail,
        // db stays null, find() reports misses and requests go to the network.
        opened = true;
        if (open())
            return;
        // An unreadable index is dropped: the cache only holds what can be fetched again.
        qCWarning(lcWidgets) << "icon cache index unusable, starting afresh";
        // SQLite can hand out a handle even when opening fails. It has to be closed before the
        // file is removed and before open() overwrites the pointer.
        sqlite3_close(db);
        db = nullptr;
        QFile::remove(pathOf(kIndexName));
        if (!open()) {
            sqlite3_close(db);
            db = nullptr;
        }
    }

    bool open()
    {
        const QString path = pathOf(kIndexName);
        if (sqlite3_open_v2(path.toUtf8().constData(), &db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            return false;
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        // SQLite reads the file when it is first used, not when it is opened, so a file that is
        // not a database fails here and makes ensureOpen() start afresh.
        return Statement(db, "CREATE TABLE IF NOT EXISTS files (url TEXT PRIMARY KEY, name TEXT "
                             "NOT NULL, size INTEGER NOT NULL, fetched INTEGER NOT NULL, used "
                             "INTEGER NOT NULL)")
            .run();
    }

    void forget(const QString &url)
    {
        Statement(db, "DELETE FROM files WHERE url = ?").bind(1, url).run();
    }

    void touch(const QString &url)
    {
        Statement(db, "UPDATE files SET used = ? WHERE url = ?").bind(1, now()).bind(2, url).run();
    }

    struct Entry {
        QString path;
        qint64 fetched = 0;
    };
    std::optional<Entry> find(const QString &url)
    {
        ensureOpen();
        Statement select(db, "SELECT name, fetched FROM files WHERE url = ?");
        select.bind(1, url);
        if (!select.step())
            return std::nullopt;
        Entry entry{pathOf(select.text(0)), select.number(1)};
        if (!QFileInfo::exists(entry.path)) {
            forget(url);
            return std::nullopt;
        }
        return entry;
    }

    void store(const QString &url, const QString &name, qint64 size)
    {
        ensureOpen();
        const qint64 t = now();
        // The URL is the primary key, so a fresh download replaces the old row and restarts both
        // its age and its last use.
        Statement(db, "INSERT OR REPLACE INTO files (url, name, size, fetched, used) VALUES (?, "
                      "?, ?, ?, ?)")
            .bind(1, url)
            .bind(2, name)
            .bind(3, size)
            .bind(4, t)
            .bind(5, t)
            .run();
        evict();
    }

    // Keeps the most recently used files within the count and the size limit.
    void evict()
    {
        struct Victim {
            QString url, name;
        };
        std::vector<Victim> victims;
        Statement all(db, "SELECT url, name, size FROM files ORDER BY used DESC, fetched DESC");
        int count = 0;
        qint64 total = 0;
        while (all.step()) {
            // The sums run from the most recently used row to the oldest and include the victims,
            // so once a limit is passed all older rows go too. With a total limit of 64 and sizes
            // 40, 30 and 1, the sums are 40, 70 and 71: the second and the third file are removed.
            ++count;
            total += all.number(2);
            if (count > options.maxEntries || total > options.maxTotalBytes)
                victims.push_back({all.text(0), all.text(1)});
        }
        // Deleting waits until the walk is over, so the table does not change under the running
        // SELECT.
        for (const auto &victim : victims) {
            QFile::remove(pathOf(victim.name));
            forget(victim.url);
        }
    }
};

IconFileCache::IconFileCache(Options options)
    : d(std::make_shared<Impl>())
{
    d->options = std::move(options);
    QDir().mkpath(d->options.directory);
    QFile::setPermissions(d->options.directory, kOwnerDir);
}

IconFileCache::~IconFileCache() = default;

const QString &IconFileCache::directory() const
{
    return d->options.directory;
}

bool IconFileCache::isFetchable(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && (scheme == u"http" || scheme == u"https") &&
           !parsed.host().isEmpty();
}

std::optional<QString> IconFileCache::getFromCache(const QString &url)
{
    const auto entry = d->find(url);
    if (!entry)
        return std::nullopt;
    d->touch(url);
    return entry->path;
}

QCoro::Task<QString> IconFileCache::getSingleFile(const QString &url)
{
    return fetch(d, url);
}

// Static, with both arguments taken by value: the coroutine's frame owns them, so the download can
// finish after the IconFileCache or the caller's string is gone.
QCoro::Task<QString> IconFileCache::fetch(std::shared_ptr<Impl> d, QString url)
{
    if (const auto entry = d->find(url)) {
        const qint64 age = now() - entry->fetched;
        // A negative age means the clock was set back; the file then counts as expired. With the
        // default validity of 30 days the limit is 2,592,000,000 ms, and a file of exactly that
        // age is downloaded again.
        if (age >= 0 && age < std::chrono::milliseconds(d->options.validity).count()) {
            d->touch(url);
            co_return entry->path;
        }
    }
    if (!isFetchable(url))
        throw Error("icon source is not an http(s) URL");

    HttpRequest request;
    request.url = QUrl(url);
    request.limits.maxBody = d->options.maxDownloadBytes;
    request.limits.head = d->options.timeout;
    request.limits.total = d->options.timeout;
    const HttpResponse response = co_await d->client.get(std::move(request));
    response.ensureSuccess();
    // Refused before anything is written, so an earlier file of this URL and its row stay as they
    // were.
    if (response.body.isEmpty())
        throw Error("icon download is empty");

    const QString name = Impl::nameFor(url);
    // The file comes before its row, because find() discards a row whose file does not exist.
    writeFileAtomically(d->pathOf(name), response.body, true);
    d->store(url, name, response.body.size());
    co_return d->pathOf(name);
}
