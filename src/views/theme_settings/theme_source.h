#pragma once

#include "cells/value_cell.h"
#include "common/async/process_instance.h"
#include "models/theme_props.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

class QJSEngine;
class QQmlEngine;
class ScreenContext;

// What the theme page uses of the application, through the screen context: the theme
// settings (which the theme manager follows), the desktop's launcher icon switch, the
// transient notice and the language the application shows.
//
// QML sees the process's instance as the singleton `ThemeSource`; an engine without one (the
// gallery, screen tests) gets an instance of its own over the process's screen context.
class ThemeSource : public QObject, public ProcessInstance<ThemeSource> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The context must outlive the source.
    explicit ThemeSource(ScreenContext &context, QObject *parent = nullptr);
    ~ThemeSource() override;

    static ThemeSource *create(QQmlEngine *engine, QJSEngine *);

    ValueCell<ThemeProps> &theme() const;
    // Switches the launcher icon; fails when the platform refuses.
    QCoro::Task<bool> setLauncherIcon(bool useLightIcon) const;
    void notify(const QString &text) const;
    // The language code of the application's language ("" when it follows the system).
    static QString languageCode();

private:
    ScreenContext &m_context;
};
