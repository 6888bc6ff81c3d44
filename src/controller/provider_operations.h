#pragma once

#include "models/external_provider.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class AppController;
class AppStateCells;
class ClashCore;
class GlobalState;
class ProxyGroups;

// The providers sheet's operations: refreshing one provider the core downloads, refreshing
// every provider at once, and loading a provider's content from a file the user picked. A
// provider's file is written only inside the core's provider folders.
class ProviderOperations : public QObject {
    Q_OBJECT
public:
    // Everything given must outlive this object.
    struct Services {
        ClashCore &core;
        AppStateCells &app;
        ProxyGroups &groups;
        GlobalState &state;
        AppController &controller;
    };

    explicit ProviderOperations(Services services, QObject *parent = nullptr);

    // The user's operations, their failures shown: one refresh in the "Tip" dialog, a load
    // from a file as a notice, the refusals of refreshing all collected into one dialog. Each
    // asks for the groups again afterwards (refreshing all not after a failed request).
    QCoro::Task<> refresh(QString name);
    QCoro::Task<> refreshAll();
    // `filePath` is the file the user picked.
    QCoro::Task<> sideLoad(QString name, QString filePath);

    // Refreshes one provider that the core downloads ("HTTP"; others are left alone): it is
    // marked updating while the core works and then stored as the core reports it, also
    // after a refusal. The core's refusal is thrown.
    QCoro::Task<> updateProvider(QString name);
    // Refreshes every provider at once, whatever its kind. Gives the core's refusals as
    // "name: message \n", in the order they came. A request that fails outright is thrown
    // once every request has ended.
    QCoro::Task<QStringList> updateAllProviders();
    // Writes `content` at the provider's file and has the core load it. A provider without
    // a file is left alone. Throws when the file lies outside the core's home directory or
    // the core refuses the content.
    QCoro::Task<> sideLoadProvider(QString name, QByteArray content);

    // Where a provider's file is written: `path` taken relative to `homeDir` unless it is
    // absolute, with symbolic links resolved. Nothing when it lies outside `homeDir` (or is
    // the directory itself, or a directory).
    static std::optional<QString> resolveInHome(const QString &homeDir, const QString &path);
    // The same, for a provider's file: only inside the core's provider folders of the home
    // ("profiles/providers", where downloaded providers are kept, and "providers"), so that
    // no provider's path can overwrite the application's own files (its settings, profiles,
    // dashboard).
    static std::optional<QString> resolveProviderFile(const QString &homeDir, const QString &path);

private:
    std::optional<ExternalProvider> provider(const QString &name) const;
    void markUpdating(const QString &name);
    QCoro::Task<> storeReported(QString name);
    QCoro::Task<> refreshOne(QString name, std::shared_ptr<QStringList> messages);

    Services m_services;
};
