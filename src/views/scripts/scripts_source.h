#pragma once

#include "cells/value_cell.h"
#include "common/async/process_instance.h"
#include "models/script_props.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>

class QJSEngine;
class QQmlEngine;
class ScreenContext;

// What the scripts page and the script editor use of the application, through the screen
// context: the stored scripts and the controller's script operations, the user-operation
// wrapper and the transient notice.
//
// QML sees the process's instance as the singleton `ScriptsSource`; an engine without one
// (the gallery, screen tests) gets an instance of its own over the process's screen context.
class ScriptsSource : public QObject, public ProcessInstance<ScriptsSource> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The context must outlive the source.
    explicit ScriptsSource(ScreenContext &context, QObject *parent = nullptr);
    ~ScriptsSource() override;

    static ScriptsSource *create(QQmlEngine *engine, QJSEngine *);

    ValueCell<ScriptProps> &scripts() const;
    void setId(const QString &id) const;
    void setScript(const Script &script) const;
    void del(const QString &label) const;
    // Downloads a script again from its URL; fails with the reason. False when the user
    // declined to replace the script in use.
    QCoro::Task<bool> syncScript(QString id) const;
    // The text at a URL (https only, UTF-8 only); fails with the reason. Stores nothing.
    QCoro::Task<QString> fetchScript(QString url) const;
    // Runs a user operation, its failure logged and shown in the "Tip" dialog; true when it
    // succeeded.
    QCoro::Task<bool> safeRun(std::function<QCoro::Task<>()> operation) const;
    void notify(const QString &text) const;

private:
    ScreenContext &m_context;
};
