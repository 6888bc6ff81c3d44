#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

class StateCell;

// Gives the memory that a burst of work freed back to the system once the application has
// been quiet for a moment: after a page was left, after the profiles or the groups changed (an
// import, a new setup), after the window was hidden. Each of these restarts the wait, so a run
// of changes leads to one release.
class HeapUpkeep : public QObject {
    Q_OBJECT
public:
    using Release = std::function<void()>;

    // `release` runs on the interface thread once the wait is over; by default it hands
    // HeapRelease::trim() to a worker thread, since the trim locks the allocator's arenas one
    // after the other and takes a few milliseconds on a large heap.
    explicit HeapUpkeep(std::chrono::milliseconds quiet, Release release = {},
                        QObject *parent = nullptr);

    // A change of `cell` asks for a release.
    void watch(StateCell *cell);
    // Asks for a release once things have been quiet for the wait.
    void request();

    bool pending() const { return m_quiet.isActive(); }

private:
    Release m_release;
    QTimer m_quiet;
};
