#pragma once

#include "support/qml_warning_guard.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

// Shows a screen in an offscreen window the way the application does, so a test can drive
// it by the objectName of its controls. Every QML warning is collected: a test ends with
// QVERIFY(harness.clean()) and so fails on any of them.
//
//   ScreenHarness screen;
//   QVERIFY(screen.showFile("qrc:/qt/qml/Tavrix/Views/Ostrel/LoginPage.qml", {480, 800}));
//   QTest::keyClicks(screen.window(), "demo@tavrix.local");
//   QVERIFY(screen.clean());
class ScreenHarness {
public:
    ScreenHarness()
        : m_engine(std::make_unique<QQmlApplicationEngine>())
        , m_guard(*m_engine)
    {
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    }

    // A window (Main.qml) or an item, which is then put into a window of `size`.
    bool showFile(const QString &url, QSize size = {1280, 800})
    {
        QQmlComponent component(m_engine.get(), QUrl(url));
        return show(component, size);
    }
    // `qml` is a document of its own; give it the imports it needs.
    bool showText(const QByteArray &qml, QSize size = {1280, 800})
    {
        QQmlComponent component(m_engine.get());
        component.setData(qml, QUrl(QStringLiteral("qrc:/screen_test.qml")));
        return show(component, size);
    }

    QQmlEngine *engine() const { return m_engine.get(); }
    QQuickWindow *window() const { return m_window; }
    QObject *root() const { return m_root.get(); }
    void resize(int width, int height) const { m_window->resize(width, height); }

    // The first visual item (also inside repeaters and loaders) with this objectName.
    QQuickItem *find(const QString &name) const { return findIn(m_window->contentItem(), name); }
    QQuickItem *findVisible(const QString &name) const
    {
        return findIn(m_window->contentItem(), name, true);
    }

    // Types into the item that has the focus, one key press per character.
    void type(const QString &text) const
    {
        for (const QChar c : text) {
            const ushort code = c.toUpper().unicode();
            QTest::sendKeyEvent(QTest::Click, m_window,
                                code < 0x7f ? Qt::Key(code) : Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
        }
    }
    void key(Qt::Key key) const { QTest::keyClick(m_window, key); }
    // Gives an item the focus and types into it, as a user would.
    void typeInto(const QString &name, const QString &text) const
    {
        QQuickItem *item = find(name);
        QVERIFY2(item, qPrintable(name));
        item->forceActiveFocus();
        type(text);
    }
    void click(const QString &name) const
    {
        QQuickItem *item = findVisible(name);
        QVERIFY2(item, qPrintable(name));
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
    }

    const QStringList &warnings() const { return m_guard.messages(); }
    // No QML warning so far; prints them when there were.
    bool clean() const
    {
        if (!warnings().isEmpty())
            qWarning().noquote() << warnings().join(QLatin1Char('\n'));
        return warnings().isEmpty();
    }

    static QQuickItem *findIn(QQuickItem *item, const QString &name, bool visibleOnly = false)
    {
        if (!item || (visibleOnly && !item->isVisible()))
            return nullptr;
        if (item->objectName() == name)
            return item;
        const auto children = item->childItems();
        for (QQuickItem *child : children) {
            if (QQuickItem *found = findIn(child, name, visibleOnly))
                return found;
        }
        return nullptr;
    }

private:
    bool show(QQmlComponent &component, QSize size)
    {
        m_root.reset(component.create());
        if (!m_root) {
            qWarning().noquote() << component.errorString();
            return false;
        }
        m_window = qobject_cast<QQuickWindow *>(m_root.get());
        if (!m_window) {
            auto *item = qobject_cast<QQuickItem *>(m_root.get());
            if (!item)
                return false;
            m_ownWindow = std::make_unique<QQuickWindow>();
            m_window = m_ownWindow.get();
            item->setParentItem(m_window->contentItem());
            item->setSize(size);
            QObject::connect(m_window, &QQuickWindow::widthChanged, item,
                             [item, this] { item->setWidth(m_window->width()); });
            QObject::connect(m_window, &QQuickWindow::heightChanged, item,
                             [item, this] { item->setHeight(m_window->height()); });
        }
        m_window->resize(size);
        m_window->show();
        return QTest::qWaitForWindowExposed(m_window);
    }

    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QmlWarningGuard m_guard;
    std::unique_ptr<QQuickWindow> m_ownWindow;
    std::unique_ptr<QObject> m_root;
    QQuickWindow *m_window = nullptr;
};
