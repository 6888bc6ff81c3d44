#pragma once

#include <coroutine>
#include <vector>

// Where requests that got their reply (or ran out of time) resume the coroutines waiting for
// them: never inside the code that completed them, which may still be in the middle of a
// batch of lines. While a batch is open the waiters are held and resumed, in order, when it
// closes; outside a batch they are resumed from the event loop.
class ResumeQueue {
public:
    ResumeQueue() = default;
    ResumeQueue(const ResumeQueue &) = delete;
    ResumeQueue &operator=(const ResumeQueue &) = delete;

    void schedule(std::coroutine_handle<> waiter);

    // Holds the waiters scheduled during its lifetime; batches may nest.
    class Batch {
    public:
        explicit Batch(ResumeQueue &queue);
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        ResumeQueue &m_queue;
    };

    // Resumes a waiter from the event loop (at once when there is no application object).
    static void resumeLater(std::coroutine_handle<> waiter);

private:
    int m_openBatches = 0;
    std::vector<std::coroutine_handle<>> m_held;
};
