#pragma once

#include "support/qml_warning_guard.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest>

#include <memory>

// Shows one QML item, given as the text of a document with its own imports, in a window of
// `size`. Returns nothing (with the reason logged) when the item does not build, the window
// is not exposed or the engine warned while loading.
inline std::unique_ptr<QQuickView> showQmlItem(const QByteArray &qml, QSize size,
                                               bool sizeItemToWindow = false)
{
    auto view = std::make_unique<QQuickView>();
    view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QmlWarningGuard guard(*view->engine());
    QQmlComponent component(view->engine());
    component.setData(qml, QUrl(QStringLiteral("qrc:/test.qml")));
    auto *item = qobject_cast<QQuickItem *>(component.create());
    if (!item) {
        qWarning() << component.errors();
        return nullptr;
    }
    view->setContent(QUrl(), nullptr, item);
    view->resize(size);
    if (sizeItemToWindow)
        item->setSize(size);
    view->show();
    if (!QTest::qWaitForWindowExposed(view.get()) || !guard.messages().isEmpty()) {
        qWarning() << guard.messages();
        return nullptr;
    }
    return view;
}
