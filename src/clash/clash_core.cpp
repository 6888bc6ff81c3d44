/*
 * Puts typed calls in front of the core's handler interface: a method checks the link, makes its
 * interface call and passes the reply on or parses it into records. m_interface becomes null when
 * the handler is destroyed; most awaited calls then throw gone(), while the plain void ones,
 * shutdown() and destroy() do nothing. Large replies are parsed through onWorker(), which carries
 * a failure back as text for the caller to throw or log. init() puts the geodata files in place
 * before it sends anything, and getConfig() needs setProfileStore() to have been called.
 */
#include "clash/clash_core.h"

#include "clash/clash_log.h"
#include "common/base/common_print.h"
#include "common/profiles/profile_store.h"
#include "models/init_params.h"
#include "models/json_parse.h"
#include "models/proxies_groups.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QtConcurrent/QtConcurrent>

#include <QCoro/QCoroFuture>

#include <exception>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace {
// A worker's outcome: its value, or the text of what went wrong (exceptions do not cross
// QtConcurrent intact).
template <typename T> struct WorkerOutcome {
    // Stays value-initialised when the work fails, so T must be default constructible and callers
    // must test `failed` before they use it.
    T value{};
    std::string error;
    bool failed = false;
};

// Runs `work` on a worker thread; what it throws comes back as the outcome's error text.
template <typename Work> auto onWorker(Work work)
{
    // `work` is moved into the task, so what it captured by value lives as long as the task does,
    // even while the calling coroutine is suspended. It must return a value, since the result is
    // assigned to the outcome.
    return QtConcurrent::run([work = std::move(work)]() mutable {
        WorkerOutcome<std::invoke_result_t<Work &>> result;
        try {
            result.value = work();
        } catch (const std::exception &error) {
            result.error = error.what();
            result.failed = true;
        }
        return result;
    });
}

std::runtime_error gone()
{
    return std::runtime_error("the core link is gone");
}

// Returns an empty string on success, otherwise the text of the first failure. Files copied before
// that failure stay, and the next call skips them.
QString copyMissingGeoFiles(const QString &homeDir, const QString &assetDir,
                            const QStringList &names)
{
    QDir home(homeDir);
    if (!home.exists() && !QDir().mkpath(homeDir))
        return QStringLiteral("cannot create the home directory");
    for (const auto &name : names) {
        const QString target = home.filePath(name);
        if (QFileInfo::exists(target))
            continue;
        // The folder may be a Qt resource path: ":/assets/data" and "geoip.metadb" give
        // ":/assets/data/geoip.metadb".
        QFile asset(assetDir + QLatin1Char('/') + name);
        if (!asset.open(QIODevice::ReadOnly))
            return name + QStringLiteral(": ") + asset.errorString();
        const QByteArray bytes = asset.readAll();
        // QSaveFile writes to a temporary file and puts it in place on commit(). An interrupted
        // copy therefore never appears under the target name, where the exists() test above would
        // take it for complete on the next run.
        QSaveFile out(target);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush() ||
            !out.commit())
            return name + QStringLiteral(": ") + out.errorString();
    }
    return {};
}
} // namespace

const QStringList &ClashCore::geoFileNames()
{
    // Built on first use. The language makes that initialisation thread-safe, which matters
    // because initGeo() calls this from a worker thread.
    static const QStringList names{QStringLiteral("geoip.metadb"), QStringLiteral("GeoIP.dat"),
                                   QStringLiteral("GeoSite.dat"), QStringLiteral("ASN.mmdb")};
    return names;
}

// The handler is watched through a QPointer, not owned: whoever created it remains responsible for
// deleting it.
ClashCore::ClashCore(ClashHandlerInterface *clashInterface, QString homeDir, QObject *parent)
    : QObject(parent)
    , m_interface(clashInterface)
    , m_homeDir(std::move(homeDir))
{
}

// Both strings are taken by value so that the coroutine frame holds them while it is suspended. It
// is static and touches no member, so it does not depend on a ClashCore staying alive.
QCoro::Task<> ClashCore::initGeo(QString homeDir, QString assetDir)
{
    auto copying = QtConcurrent::run(
        [homeDir, assetDir] { return copyMissingGeoFiles(homeDir, assetDir, geoFileNames()); });
    const QString error = co_await copying;
    if (!error.isEmpty()) {
        const QString text = QStringLiteral("[ClashCore] copying geodata failed: ") + error;
        CommonPrint::log(lcClash(), text);
        throw std::runtime_error(text.toStdString());
    }
}

QCoro::Task<bool> ClashCore::preload()
{
    if (!m_interface)
        throw gone();
    co_return co_await m_interface->preload();
}

QCoro::Task<bool> ClashCore::init(bool openLogs, int version)
{
    QPointer<ClashCore> self(this);
    // If the copy fails, the exception leaves from the await and the core is sent nothing.
    auto geo = initGeo(m_homeDir);
    co_await geo;
    // This object can be destroyed during the await. `self` has to be tested first, because
    // m_interface is a member and may be read only while the object exists.
    if (!self || !m_interface)
        throw gone();
    // Both cases send a call, so a core that is already logging is told to stop when openLogs is
    // false.
    if (openLogs)
        m_interface->startLog();
    else
        m_interface->stopLog();
    const InitParams params{m_homeDir, version};
    co_return co_await m_interface->init(params);
}

QCoro::Task<bool> ClashCore::isInit()
{
    if (!m_interface)
        throw gone();
    co_return co_await m_interface->isInit();
}

QCoro::Task<bool> ClashCore::setState(const CoreState &state)
{
    if (!m_interface)
        throw gone();
    co_return co_await m_interface->setState(state);
}

// Not a coroutine itself: it moves the params into shared ownership and returns the task of the
// overload below.
QCoro::Task<QString> ClashCore::setupConfig(SetupParams params)
{
    return setupConfig(std::make_shared<const SetupParams>(std::move(params)));
}

QCoro::Task<QString> ClashCore::setupConfig(std::shared_ptr<const SetupParams> params)
{
    if (!m_interface)
        throw gone();
    auto setup = m_interface->setupConfig(std::move(params));
    co_return co_await setup;
}

QCoro::Task<QString> ClashCore::setupConfigText(std::shared_ptr<const std::string> paramsText)
{
    if (!m_interface)
        throw gone();
    auto setup = m_interface->setupConfigText(std::move(paramsText));
    co_return co_await setup;
}

// A QCoro task starts running when it is called, so the referenced `params` are handed to the
// interface before this coroutine first suspends, and are not used here afterwards.
QCoro::Task<QString> ClashCore::updateConfig(const UpdateParams &params)
{
    if (!m_interface)
        throw gone();
    co_return co_await m_interface->updateConfig(params);
}

QCoro::Task<QString> ClashCore::validateConfig(const QString &document)
{
    if (!m_interface)
        throw gone();
    co_return co_await m_interface->validateConfig(document);
}

// Taking the document by value does not copy its bytes, as QByteArray is implicitly shared; the
// frame just holds a reference to them during the wait.
QCoro::Task<QString> ClashCore::validateConfigUtf8(QByteArray document)
{
    if (!m_interface)
        throw gone();
    co_return co_await m_interface->validateConfigUtf8(document);
}

// Works in three stages: a worker writes the plain copy, the core is asked to read it by path, and
// the copy is removed before the result or the failure reaches the caller.
QCoro::Task<Json> ClashCore::getConfig(QString profileId)
{
    const ProfileStore *store = m_profileStore;
    if (!store)
        throw std::runtime_error("no profile store to read the profile from");
    // Throws "profile not found" before anything is sent. Decrypting and writing the plain
    // copy of a large profile is done on a worker thread.
    auto copying = onWorker([store, profileId] { return store->decryptToTemp(profileId); });
    auto copied = co_await copying;
    if (copied.failed)
        throw std::runtime_error(copied.error);
    const QString path = copied.value;
    QPointer<ClashCore> self(this);
    Json config;
    // Holds a failure from the block below until the plain copy has been removed, so success and
    // failure share one cleanup.
    std::exception_ptr failure;
    try {
        if (!m_interface)
            throw gone();
        auto result = co_await m_interface->getConfig(path);
        if (result.isError())
            throw std::runtime_error(result.message.toStdString());
        // Missing data is replaced by a JSON null, so an absent configuration and one of the wrong
        // type, such as a list, are reported through the same error.
        if (!result.data || !result.data->is_object())
            record::typeError("Map<String, dynamic>",
                              record::JsonValue(result.data.value_or(Json())));
        config = std::move(*result.data);
    } catch (...) {
        failure = std::current_exception();
    }
    // The plain copy holds the user's credentials: it goes whatever the outcome. The store
    // outlives the link (both live as long as the application).
    store->cleanup(path);
    // Rethrowing the stored pointer keeps the type and text of the original exception.
    if (failure)
        std::rethrow_exception(failure);
    co_return config;
}

QCoro::Task<std::vector<Group>> ClashCore::getProxiesGroups(std::vector<Group> held)
{
    if (!m_interface)
        throw gone();
    Json proxies = co_await m_interface->getProxies();
    // A reply such as null or {} means no groups and is not an error.
    if (!proxies.is_object() || proxies.empty())
        co_return std::vector<Group>{};
    // Both inputs are moved into the task, so this thread does not touch them while the worker
    // does. The groups have to be built before their members can be compared with the held ones.
    auto building = onWorker([proxies = std::move(proxies), held = std::move(held)] {
        std::vector<Group> groups = groupsFromProxies(proxies);
        shareUnchangedMembers(groups, held);
        return groups;
    });
    auto outcome = co_await building;
    if (outcome.failed)
        throw std::runtime_error(outcome.error);
    // A member of a local variable is not moved implicitly, so without std::move the whole vector
    // would be copied.
    co_return std::move(outcome.value);
}

QCoro::Task<QString> ClashCore::changeProxy(const ChangeProxyParams &params)
{
    if (!m_interface)
        throw gone();
    co_return co_await m_interface->changeProxy(params);
}

Traffic ClashCore::parseTraffic(const QString &reply, const char *logText)
{
    if (reply.isEmpty())
        return Traffic();
    try {
        return Traffic::fromMap(parseJson(reply.toStdString()));
    } catch (const std::exception &error) {
        // logText tells the two callers apart: a bad reply to getTotalTraffic() is logged as
        // "Failed to parse total traffic: " followed by the parser's message.
        CommonPrint::log(lcClash(), QString::fromLatin1(logText) + QString::fromUtf8(error.what()));
        return Traffic();
    }
}

// A lost link throws, while a bad reply gives an empty Traffic, so the caller can tell the two
// apart.
QCoro::Task<Traffic> ClashCore::getTraffic()
{
    if (!m_interface)
        throw gone();
    co_return parseTraffic(co_await m_interface->getTraffic(), "Failed to parse traffic: ");
}

QCoro::Task<Traffic> ClashCore::getTotalTraffic()
{
    if (!m_interface)
        throw gone();
    co_return parseTraffic(co_await m_interface->getTotalTraffic(),
                           "Failed to parse total traffic: ");
}

void ClashCore::resetTraffic()
{
    if (m_interface)
        m_interface->resetTraffic();
}

QCoro::Task<Delay> ClashCore::getDelay(const QString &url, const QString &proxyName)
{
    if (!m_interface)
        throw gone();
    const QString reply = co_await m_interface->asyncTestDelay(url, proxyName);
    if (reply.isEmpty())
        throw std::runtime_error("Empty delay response");
    // The block covers parsing only: an exception from the link itself passes through unlogged.
    // The bare `throw` keeps the type of a parse error.
    try {
        co_return record::readValue<Delay>(record::JsonValue(parseJson(reply.toStdString())));
    } catch (const std::exception &error) {
        CommonPrint::log(lcClash(), QStringLiteral("Failed to parse delay: ") +
                                        QString::fromUtf8(error.what()));
        throw;
    }
}

QCoro::Task<std::vector<TrackerInfo>> ClashCore::getConnections()
{
    if (!m_interface)
        throw gone();
    Json reply = co_await m_interface->getConnections();
    // The reply is a JSON string whose content is JSON text again, hence the second parse below.
    // The type test must come first, because get_ref throws on anything but a string.
    if (!reply.is_string() || reply.get_ref<const std::string &>().empty())
        co_return std::vector<TrackerInfo>{};
    // Thousands of live connections make a large answer, read off the interface thread.
    auto reading = onWorker([reply = std::move(reply)] {
        // What is thrown in here reaches the caller as a log entry and an empty list, not as an
        // exception. `connections` is read as optional, with an empty list standing in for no
        // value.
        const Json parsed = parseJson(reply.get_ref<const std::string &>());
        const record::JsonValue object(parsed);
        if (!object.isObject())
            record::typeError("Map<String, dynamic>", object);
        return record::readValue<std::optional<std::vector<TrackerInfo>>>(
                   object.find("connections"))
            .value_or(std::vector<TrackerInfo>{});
    });
    auto outcome = co_await reading;
    if (outcome.failed) {
        CommonPrint::log(lcClash(), QStringLiteral("Failed to parse connections: ") +
                                        QString::fromStdString(outcome.error));
        co_return std::vector<TrackerInfo>{};
    }
    co_return std::move(outcome.value);
}

void ClashCore::closeConnections()
{
    if (m_interface)
        m_interface->closeConnections();
}

void ClashCore::closeConnection(const QString &id)
{
    if (m_interface)
        m_interface->closeConnection(id);
}

QCoro::Task<std::vector<ExternalProvider>> ClashCore::getExternalProviders()
{
    if (!m_interface)
        throw gone();
    QString reply = co_await m_interface->getExternalProviders();
    if (reply.isEmpty())
        co_return std::vector<ExternalProvider>{};
    // The conversion to UTF-8 happens inside the task as well, so neither it nor the parsing holds
    // up the calling thread.
    auto reading = onWorker([reply = std::move(reply)] {
        return record::readValue<std::vector<ExternalProvider>>(
            record::JsonValue(parseJson(reply.toStdString())));
    });
    auto outcome = co_await reading;
    if (outcome.failed) {
        CommonPrint::log(lcClash(), QStringLiteral("Failed to parse external providers: ") +
                                        QString::fromStdString(outcome.error));
        co_return std::vector<ExternalProvider>{};
    }
    co_return std::move(outcome.value);
}

// Parsed directly on the calling thread, unlike the full list. Empty and unreadable replies both
// give nullopt, but only the unreadable one leaves a log entry.
QCoro::Task<std::optional<ExternalProvider>> ClashCore::getExternalProvider(const QString &name)
{
    if (!m_interface)
        throw gone();
    const QString reply = co_await m_interface->getExternalProvider(name);
    if (reply.isEmpty())
        co_return std::nullopt;
    try {
        co_return record::readValue<ExternalProvider>(
            record::JsonValue(parseJson(reply.toStdString())));
    } catch (const std::exception &error) {
        CommonPrint::log(lcClash(), QStringLiteral("Failed to parse external provider: ") +
                                        QString::fromUtf8(error.what()));
        co_return std::nullopt;
    }
}

QCoro::Task<QString> ClashCore::updateExternalProvider(const QString &providerName)
{
    if (!m_interface)
        throw gone();
    co_return co_await m_interface->updateExternalProvider(providerName);
}

QCoro::Task<QString> ClashCore::sideLoadExternalProvider(const QString &providerName,
                                                         const QString &data)
{
    if (!m_interface)
        throw gone();
    co_return co_await m_interface->sideLoadExternalProvider(providerName, data);
}

QCoro::Task<QString> ClashCore::updateGeoData(const UpdateGeoDataParams &params)
{
    if (!m_interface)
        throw gone();
    co_return co_await m_interface->updateGeoData(params);
}

QCoro::Task<> ClashCore::startListener()
{
    if (!m_interface)
        throw gone();
    co_await m_interface->startListener();
}

QCoro::Task<> ClashCore::stopListener()
{
    if (!m_interface)
        throw gone();
    co_await m_interface->stopListener();
}

void ClashCore::startLog()
{
    if (m_interface)
        m_interface->startLog();
}

void ClashCore::stopLog()
{
    if (m_interface)
        m_interface->stopLog();
}

QCoro::Task<> ClashCore::requestGc()
{
    if (!m_interface)
        throw gone();
    co_await m_interface->forceGc();
}

QCoro::Task<qint64> ClashCore::getMemory()
{
    if (!m_interface)
        throw gone();
    const QString reply = co_await m_interface->getMemory();
    if (reply.isEmpty())
        co_return 0;
    bool ok = false;
    const qint64 value = reply.toLongLong(&ok);
    // "52428800" is returned as that number, while "50 MB" or a value too large for 64 bits clears
    // `ok` and throws. The message quotes at most 32 characters of the reply.
    if (!ok)
        throw std::invalid_argument("FormatException: memory use is not a number: " +
                                    reply.left(32).toStdString());
    co_return value;
}

QCoro::Task<> ClashCore::flushDnsCache()
{
    if (!m_interface)
        throw gone();
    co_await m_interface->flushDnsCache();
}

QCoro::Task<> ClashCore::flushFakeIP()
{
    if (!m_interface)
        throw gone();
    co_await m_interface->flushFakeIP();
}

// Without a link there is nothing to shut down, so this completes quietly where most awaited calls
// throw; destroy() does the same.
QCoro::Task<> ClashCore::shutdown()
{
    if (!m_interface)
        co_return;
    co_await m_interface->shutdown();
}

QCoro::Task<> ClashCore::destroy()
{
    if (!m_interface)
        co_return;
    co_await m_interface->destroy();
}
