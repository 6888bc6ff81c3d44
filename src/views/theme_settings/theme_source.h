#pragma once

#include "cells/value_cell.h"
#include "common/async/process_instance.h"
#include "models/theme_props.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class QJSEngine;
class QQmlEngine;

// What the theme page uses of the application: the theme settings (which the theme manager
// follows), the launcher icon switch of the "app" channel, the transient notice and the
// language the application shows. Without services it keeps settings of its own (the
// gallery).
//
// QML sees the process's instance as the singleton `ThemeSource`.
class ThemeSource : public QObject, public ProcessInstance<ThemeSource> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    struct Services {
        // Must outlive the source.
        ValueCell<ThemeProps> *theme = nullptr;
        // Switches the launcher icon; fails when the platform refuses.
        std::function<QCoro::Task<bool>(bool useLightIcon)> setLauncherIcon;
        std::function<void(QString text)> notify;
        // The language code of the application's language ("" when it follows the system).
        std::function<QString()> languageCode;
    };

    explicit ThemeSource(Services services, QObject *parent = nullptr);
    ~ThemeSource() override;

    // The process's instance (C++ ownership); an engine without one gets an idle one.
    static ThemeSource *create(QQmlEngine *engine, QJSEngine *);

    ValueCell<ThemeProps> &theme() const { return *m_services.theme; }
    QCoro::Task<bool> setLauncherIcon(bool useLightIcon) const;
    void notify(const QString &text) const;
    QString languageCode() const;

private:
    struct Standalone;
    std::unique_ptr<Standalone> m_standalone;
    Services m_services;
};
