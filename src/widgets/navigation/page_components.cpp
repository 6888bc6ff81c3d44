#include "widgets/navigation/page_components.h"

#include <QQmlComponent>
#include <QQmlEngine>

PageComponents::PageComponents(QQmlEngine *engine)
    : QObject(nullptr)
    , m_engine(engine)
{
}

PageComponents *PageComponents::create(QQmlEngine *engine, QJSEngine *)
{
    // The engine owns the instance it gets from here.
    return new PageComponents(engine);
}

void PageComponents::preload(const QUrl &url)
{
    if (!url.isValid() || m_preloaded.value(url))
        return;
    m_preloaded.insert(url, new QQmlComponent(m_engine, url, QQmlComponent::Asynchronous, this));
}

QQmlComponent *PageComponents::component(const QUrl &url)
{
    if (QQmlComponent *loaded = m_preloaded.value(url); loaded && loaded->isReady())
        return loaded;
    // Without a parent the caller's JavaScript owns it.
    return new QQmlComponent(m_engine, url, QQmlComponent::PreferSynchronous);
}
