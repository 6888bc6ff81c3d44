/*
 * Refreshes providers through the core or loads them from a picked file, and keeps the provider
 * list in step with what the core reports. The methods called for the user wrap the working ones:
 * refresh and sideLoad run theirs through safeRun, while refreshAll joins the refusals into one
 * message. A refresh first marks the entry as updating, then storeReported replaces it. As this
 * object may be destroyed during an await, the coroutines test a QPointer to it before touching
 * members again. File targets pass resolveProviderFile before anything is written.
 */
#include "controller/provider_operations.h"

#include "cells/app_state_cells.h"
#include "clash/clash_core.h"
#include "common/base/picker.h"
#include "controller/app_controller.h"
#include "controller/proxy_groups.h"
#include "l10n/app_localizations.h"
#include "state/state.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {
const QString kHttp = QStringLiteral("HTTP");

bool isInside(const QString &path, const QString &dir)
{
    // The separator keeps /h/providers2 from counting as inside /h/providers; the directory itself
    // is not inside either.
    return path.startsWith(dir.endsWith(QLatin1Char('/')) ? dir : dir + QLatin1Char('/'));
}

class PathOutsideHome : public std::runtime_error {
public:
    PathOutsideHome()
        : std::runtime_error(AppLocalizations::instance().providerPathOutside().toStdString())
    {
    }
};
} // namespace

ProviderOperations::ProviderOperations(Services services, QObject *parent)
    : QObject(parent)
    , m_services(services)
{
}

std::optional<ExternalProvider> ProviderOperations::provider(const QString &name) const
{
    const std::vector<ExternalProvider> &providers = m_services.app.providers()->value();
    const auto found = std::ranges::find(providers, name, &ExternalProvider::name);
    if (found == providers.end())
        return std::nullopt;
    return *found;
}

void ProviderOperations::markUpdating(const QString &name)
{
    std::optional<ExternalProvider> entry = provider(name);
    if (!entry)
        return;
    entry->isUpdating = true;
    m_services.groups.setProvider(entry);
}

QCoro::Task<> ProviderOperations::storeReported(QString name)
{
    QPointer<ProviderOperations> self(this);
    const std::optional<ExternalProvider> reported =
        co_await m_services.core.getExternalProvider(name);
    // The core may report no such provider; setProvider ignores an empty value, so the list then
    // stays unchanged.
    if (self)
        m_services.groups.setProvider(reported);
}

QCoro::Task<> ProviderOperations::updateProvider(QString name)
{
    const std::optional<ExternalProvider> entry = provider(name);
    if (!entry || entry->vehicleType != kHttp)
        co_return;
    QPointer<ProviderOperations> self(this);
    markUpdating(name);
    QString refusal;
    // Kept instead of rethrown at once: co_await is not allowed inside a catch block, and
    // storeReported must still run to replace the entry marked as updating.
    std::exception_ptr failure;
    try {
        refusal = co_await m_services.core.updateExternalProvider(name);
    } catch (...) {
        failure = std::current_exception();
    }
    if (self)
        co_await storeReported(name);
    if (failure)
        std::rethrow_exception(failure);
    if (!refusal.isEmpty())
        throw std::runtime_error(refusal.toStdString());
}

// One request of updateAllProviders. Unlike updateProvider it turns a refusal into a message
// rather than an exception; the list is shared, so it lives as long as a request still holds it.
QCoro::Task<> ProviderOperations::refreshOne(QString name, std::shared_ptr<QStringList> messages)
{
    QPointer<ProviderOperations> self(this);
    markUpdating(name);
    const QString refusal = co_await m_services.core.updateExternalProvider(name);
    if (!refusal.isEmpty())
        *messages << name + QStringLiteral(": ") + refusal + QStringLiteral(" \n");
    if (self)
        co_await storeReported(name);
}

QCoro::Task<QStringList> ProviderOperations::updateAllProviders()
{
    const std::vector<ExternalProvider> providers = m_services.app.providers()->value();
    // Each request adds its refusal when it ends, so they stand in the order they came.
    auto messages = std::make_shared<QStringList>();
    // Tasks start when made: every request is under way before the first is awaited.
    std::vector<QCoro::Task<>> requests;
    requests.reserve(providers.size());
    for (const ExternalProvider &entry : providers)
        requests.push_back(refreshOne(entry.name, messages));
    // Only the first failure is kept, and the loop goes on so that the remaining requests are
    // awaited too.
    std::exception_ptr failure;
    for (auto &request : requests) {
        try {
            co_await std::move(request);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    QStringList result = *messages;
    co_return result;
}

// The file is written before the core is given the content, and storeReported runs only once the
// core has accepted it.
QCoro::Task<> ProviderOperations::sideLoadProvider(QString name, QByteArray content)
{
    const std::optional<ExternalProvider> entry = provider(name);
    if (!entry || !entry->path || entry->path->isEmpty())
        co_return;
    const QString home = m_services.core.homeDir();
    std::optional<QString> target = resolveProviderFile(home, *entry->path);
    if (!target)
        throw PathOutsideHome();
    if (!QDir().mkpath(QFileInfo(*target).absolutePath()))
        throw std::runtime_error("Cannot create the provider's folder");
    // The folders just made may not have been there when the path was checked.
    target = resolveProviderFile(home, *target);
    if (!target)
        throw PathOutsideHome();
    Picker::saveFile(*target, content);

    QPointer<ProviderOperations> self(this);
    const QString text = QString::fromUtf8(content);
    const QString refusal = co_await m_services.core.sideLoadExternalProvider(name, text);
    if (!refusal.isEmpty())
        throw std::runtime_error(refusal.toStdString());
    if (self)
        co_await storeReported(name);
}

QCoro::Task<> ProviderOperations::refresh(QString name)
{
    QPointer<ProviderOperations> self(this);
    // The guard is captured instead of this and checked when the operation runs, which is up to
    // safeRun.
    std::function<QCoro::Task<>()> operation = [self, name]() -> QCoro::Task<> {
        if (self)
            co_await self->updateProvider(name);
    };
    auto run = m_services.controller.safeRun<void>(std::move(operation), {.silence = false});
    co_await std::move(run);
    if (self)
        m_services.groups.updateGroupsDebounce();
}

QCoro::Task<> ProviderOperations::refreshAll()
{
    QPointer<ProviderOperations> self(this);
    const QStringList messages = co_await updateAllProviders();
    if (!self)
        co_return;
    m_services.groups.updateGroupsDebounce();
    if (messages.isEmpty())
        co_return;
    auto shown =
        m_services.state.showMessage(messages.join(QString()), AppLocalizations::instance().tip());
    co_await std::move(shown);
}

QCoro::Task<> ProviderOperations::sideLoad(QString name, QString filePath)
{
    QPointer<ProviderOperations> self(this);
    std::function<QCoro::Task<>()> operation = [self, name, filePath]() -> QCoro::Task<> {
        const Picker::PickedFile picked = Picker::readPickedFile(filePath);
        // Empty content is not passed on; the groups are still asked for below.
        if (self && !picked.content.isEmpty())
            co_await self->sideLoadProvider(name, picked.content);
    };
    auto run = m_services.controller.safeRun<void>(std::move(operation), {.silence = true});
    co_await std::move(run);
    if (self)
        m_services.groups.updateGroupsDebounce();
}

std::optional<QString> ProviderOperations::resolveProviderFile(const QString &homeDir,
                                                               const QString &path)
{
    std::optional<QString> resolved = resolveInHome(homeDir, path);
    if (!resolved)
        return std::nullopt;
    // resolveInHome gave the path with the home's links resolved.
    const QString realHome = QFileInfo(QDir::cleanPath(homeDir)).canonicalFilePath();
    for (const char *folder : {"profiles/providers", "providers"}) {
        if (isInside(*resolved, realHome + QLatin1Char('/') + QLatin1String(folder)))
            return resolved;
    }
    return std::nullopt;
}

std::optional<QString> ProviderOperations::resolveInHome(const QString &homeDir,
                                                         const QString &path)
{
    if (homeDir.isEmpty() || path.isEmpty() || path.contains(QChar(0)))
        return std::nullopt;
    const QString home = QDir::cleanPath(QFileInfo(homeDir).absoluteFilePath());
    const QString realHome = QFileInfo(home).canonicalFilePath();
    if (realHome.isEmpty())
        return std::nullopt;
    // cleanPath folds .. segments before the comparison: ../x under /h becomes /x and is refused.
    const QString wanted =
        QDir::cleanPath(QDir::isAbsolutePath(path) ? path : home + QLatin1Char('/') + path);
    // An absolute path may spell the home as given or with its links resolved; the second form is
    // what sideLoadProvider passes when it resolves its target again.
    if (!isInside(wanted, home) && !isInside(wanted, realHome))
        return std::nullopt;

    // The deepest part of the path that exists (a dangling link counts and is refused),
    // with its links resolved, must lie in the real home; the rest is appended as it is.
    QString existing = wanted;
    QString rest;
    while (true) {
        const QFileInfo info(existing);
        // exists() follows links and is false for a dangling one, so isSymLink() stops the walk
        // there; its canonical path is then empty and refused below.
        if (info.exists() || info.isSymLink())
            break;
        const QString parent = info.path();
        // The root is its own parent, which ends the walk.
        if (parent == existing)
            return std::nullopt;
        rest = rest.isEmpty() ? info.fileName() : info.fileName() + QLatin1Char('/') + rest;
        existing = parent;
    }
    const QFileInfo found(existing);
    const QString real = found.canonicalFilePath();
    if (real.isEmpty())
        return std::nullopt;
    if (rest.isEmpty()) {
        // The file itself exists: it must be a file within the home.
        if (!found.isFile() || !isInside(real, realHome))
            return std::nullopt;
        return real;
    }
    // Here the home itself is allowed, since rest still names something beneath it.
    if (real != realHome && !isInside(real, realHome))
        return std::nullopt;
    // New folders can only be made beneath a directory, not beneath a file.
    if (!found.isDir())
        return std::nullopt;
    return real + QLatin1Char('/') + rest;
}
