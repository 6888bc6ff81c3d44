#pragma once

#include "cells/value_cell.h"
#include "common/async/process_instance.h"
#include "models/external_provider.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <vector>

class QJSEngine;
class QQmlEngine;
class ScreenContext;

// What the providers sheet uses of the application, through the screen context: the providers
// the core loaded and the controller's operations on them, which show their own failures.
//
// QML sees the process's instance as the singleton `ProvidersSource`; an engine without one
// (the gallery, screen tests) gets an instance of its own over the process's screen context.
class ProvidersSource : public QObject, public ProcessInstance<ProvidersSource> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Where the file dialog opens.
    Q_PROPERTY(QString startFolder READ startFolder CONSTANT)

public:
    // The context must outlive the source.
    explicit ProvidersSource(ScreenContext &context, QObject *parent = nullptr);
    ~ProvidersSource() override;

    static ProvidersSource *create(QQmlEngine *engine, QJSEngine *);

    ValueCell<std::vector<ExternalProvider>> &providers() const;
    static QString startFolder();

    Q_INVOKABLE void refresh(const QString &name) const;
    Q_INVOKABLE void refreshAll() const;
    // `fileUrl` as the file dialog gives it.
    Q_INVOKABLE void sideLoad(const QString &name, const QUrl &fileUrl) const;

private:
    ScreenContext &m_context;
};
