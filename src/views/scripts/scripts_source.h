#pragma once

#include "cells/value_cell.h"
#include "common/async/process_instance.h"
#include "models/script_props.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class QJSEngine;
class QQmlEngine;

// What the scripts page and the script editor use of the application: the stored scripts and
// the controller's script operations, the user-operation wrapper and the transient notice.
// Without services it keeps scripts of its own (the gallery).
//
// QML sees the process's instance as the singleton `ScriptsSource`.
class ScriptsSource : public QObject, public ProcessInstance<ScriptsSource> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    struct Services {
        // Must outlive the source.
        ValueCell<ScriptProps> *scripts = nullptr;
        std::function<void(QString id)> setId;
        std::function<void(Script script)> setScript;
        std::function<void(QString label)> del;
        // Downloads a script again from its URL; fails with the reason. False when the user
        // declined to replace the script in use.
        std::function<QCoro::Task<bool>(QString id)> syncScript;
        // The text at a URL (https only, UTF-8 only); fails with the reason. Stores nothing.
        std::function<QCoro::Task<QString>(QString url)> fetchScript;
        // Runs a user operation, its failure logged and shown in the "Tip" dialog; true when
        // it succeeded.
        std::function<QCoro::Task<bool>(std::function<QCoro::Task<>()>)> safeRun;
        std::function<void(QString text)> notify;
    };

    explicit ScriptsSource(Services services, QObject *parent = nullptr);
    ~ScriptsSource() override;

    // The process's instance (C++ ownership); an engine without one gets an idle one.
    static ScriptsSource *create(QQmlEngine *engine, QJSEngine *);

    ValueCell<ScriptProps> &scripts() const { return *m_services.scripts; }
    void setId(const QString &id) const;
    void setScript(const Script &script) const;
    void del(const QString &label) const;
    QCoro::Task<bool> syncScript(QString id) const;
    QCoro::Task<QString> fetchScript(QString url) const;
    QCoro::Task<bool> safeRun(std::function<QCoro::Task<>()> operation) const;
    void notify(const QString &text) const;

private:
    struct Standalone;
    std::unique_ptr<Standalone> m_standalone;
    Services m_services;
};
