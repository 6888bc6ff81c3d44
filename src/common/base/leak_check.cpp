#include "common/base/leak_check.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QVariant>

#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define TAVRIX_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVRIX_LEAK_CHECK 1
#endif
#endif

#if defined(TAVRIX_LEAK_CHECK)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

#if defined(TAVRIX_LEAK_CHECK)
// How many scene graph synchronisations this thread is in (the pauses below).
thread_local int t_paused = 0;
#endif

// Qt Quick builds its scene graph's nodes and textures while it synchronises a window with its
// items, and keeps some of them until the process ends. What is allocated in that phase is not
// counted as a leak, but for what LeakCheck::Checked covers: the code of this tree that runs
// there is a painted item's paint() (PaintedItem) and an item's updatePaintNode() (NodeItem),
// and both count their allocations again; the test paused_phase fails on any other code of ours
// that Qt Quick would call there. Slots of ours that a Qt Quick item's signal calls run
// outside the phase and stay checked. Each window is watched from the moment its surface is
// made.
class SceneGraphSyncIgnored : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::PlatformSurface && watched->inherits("QQuickWindow") &&
            !watched->property(kWatched).toBool()) {
            watched->setProperty(kWatched, true);
            // Emitted on the thread that synchronises, which is the one the allocations count on.
            connect(watched, SIGNAL(beforeSynchronizing()), this, SLOT(ignoreAllocations()),
                    Qt::DirectConnection);
            connect(watched, SIGNAL(afterSynchronizing()), this, SLOT(countAllocations()),
                    Qt::DirectConnection);
        }
        return false;
    }

public slots:
    void ignoreAllocations()
    {
#if defined(TAVRIX_LEAK_CHECK)
        ++t_paused;
        __lsan_disable();
#endif
    }
    void countAllocations()
    {
#if defined(TAVRIX_LEAK_CHECK)
        if (t_paused == 0)
            return;
        --t_paused;
        __lsan_enable();
#endif
    }

private:
    static constexpr const char *kWatched = "_leakCheckWatched";
};

#if defined(TAVRIX_LEAK_CHECK)
void watchSceneGraphs()
{
    QCoreApplication *app = QCoreApplication::instance();
    app->installEventFilter(new SceneGraphSyncIgnored(app));
}

Q_COREAPP_STARTUP_FUNCTION(watchSceneGraphs)
#endif

} // namespace

namespace LeakCheck {

void now()
{
#if defined(TAVRIX_LEAK_CHECK)
    __lsan_do_leak_check();
#endif
}

void beforeApplicationTeardown()
{
    qAddPostRoutine(now);
}

Checked::Checked()
{
#if defined(TAVRIX_LEAK_CHECK)
    m_resumed = std::exchange(t_paused, 0);
    for (int i = 0; i < m_resumed; ++i)
        __lsan_enable();
#endif
}

Checked::~Checked()
{
#if defined(TAVRIX_LEAK_CHECK)
    for (int i = 0; i < m_resumed; ++i)
        __lsan_disable();
    t_paused = m_resumed;
#endif
}

} // namespace LeakCheck

#include "leak_check.moc"
