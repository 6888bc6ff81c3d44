#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlComponent;
class QQmlEngine;

// The components of pages opened by name (see RouteFrame), one set per engine. A screen whose
// page is slow to load the first time has it loaded here in the background ahead of its
// opening; the loaded component is kept for the engine's life and serves every opening, so
// that opening the page only makes its objects.
class PageComponents : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit PageComponents(QQmlEngine *engine);
    static PageComponents *create(QQmlEngine *engine, QJSEngine *);

    // Starts loading the page at `url` in the background, once.
    Q_INVOKABLE void preload(const QUrl &url);
    // The component of the page at `url`: the one loaded ahead once it is ready, else one
    // loaded now (and not kept).
    Q_INVOKABLE QQmlComponent *component(const QUrl &url);

private:
    QQmlEngine *m_engine;
    QHash<QUrl, QPointer<QQmlComponent>> m_preloaded;
};
