// A program that leaks on purpose, the way this tree's code would: from a slot the event loop
// calls, from a method a script calls, from a slot connected to a Qt Quick item's signal, from a
// painted item's paint and from an item's update of its scene graph node. Run under the tests'
// leak suppressions, each leak must still be reported (tests/tooling/CMakeLists.txt): the
// suppressions name only the toolkit's own allocations, never a stack that merely passes
// through the toolkit, and the leak check's own pause while Qt Quick synchronises a window
// leaves this tree's painting and node updates checked.
#include "common/base/leak_check.h"
#include "widgets/node_item.h"
#include "widgets/painted_item.h"

#include <QGuiApplication>
#include <QJSEngine>
#include <QObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGNode>
#include <QTimer>

#include <cstring>

namespace {

class LeakProbe : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void leakFromScript() { leak("script"); }
    void leakFromEventLoop() { leak("event loop"); }
    void leakFromQuickSignal() { leak("quick signal"); }
    void leakFromPaint() { leak("paint"); }
    void leakFromNode() { leak("node"); }

private:
    static void leak(const char *where)
    {
        // Forgotten on purpose: nothing holds the copy once this returns.
        char *copy = new char[64];
        std::strncpy(copy, where, 63);
        copy[63] = '\0';
    }
};

// Painted the way every painted item of this tree is: Qt Quick calls its paint while it
// synchronises the window.
class LeakingItem : public PaintedItem {
public:
    LeakingItem(LeakProbe &probe, QQuickItem *parent)
        : PaintedItem(parent)
        , m_probe(probe)
    {
    }

protected:
    void paintItem(QPainter *) override { m_probe.leakFromPaint(); }

private:
    LeakProbe &m_probe;
};

// Makes its node the way every such item of this tree does: Qt Quick calls its update while
// it synchronises the window.
class LeakingNodeItem : public NodeItem {
public:
    LeakingNodeItem(LeakProbe &probe, QQuickItem *parent)
        : NodeItem(parent)
        , m_probe(probe)
    {
        setFlag(ItemHasContents);
    }

protected:
    QSGNode *updateNode(QSGNode *oldNode, UpdatePaintNodeData *) override
    {
        m_probe.leakFromNode();
        return oldNode ? oldNode : new QSGNode;
    }

private:
    LeakProbe &m_probe;
};

// Shows one item of the kind `Item` in a window drawn by the software renderer, as the tests
// draw, and ends after its first frame.
template <typename Item> int drawOneFrame(LeakProbe &probe)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QQuickWindow window;
    window.resize(16, 16);
    Item item(probe, window.contentItem());
    item.setSize(QSizeF(8, 8));
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    window.show();
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // As the application does: leaks are looked for while the application object stands.
    LeakCheck::beforeApplicationTeardown();
    LeakProbe probe;
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (path == QLatin1String("quick_signal")) {
        // The stack of this leak ends in Qt Quick's frames (the item emits from its geometry
        // change), as does every slot connected to an item's signal.
        QQuickItem item;
        QObject::connect(&item, &QQuickItem::widthChanged, &probe, &LeakProbe::leakFromQuickSignal);
        QTimer::singleShot(0, &item, [&item] {
            item.setWidth(10);
            QCoreApplication::quit();
        });
        return QCoreApplication::exec();
    }
    if (path == QLatin1String("paint"))
        return drawOneFrame<LeakingItem>(probe);
    if (path == QLatin1String("node"))
        return drawOneFrame<LeakingNodeItem>(probe);
    if (path == QLatin1String("script")) {
        QJSEngine engine;
        engine.globalObject().setProperty(QStringLiteral("probe"), engine.newQObject(&probe));
        QJSEngine::setObjectOwnership(&probe, QJSEngine::CppOwnership);
        engine.evaluate(QStringLiteral("probe.leakFromScript()"));
        return 0;
    }
    QTimer::singleShot(0, &probe, [&probe] {
        probe.leakFromEventLoop();
        QCoreApplication::quit();
    });
    return QCoreApplication::exec();
}

#include "leak_probe.moc"
