#pragma once

// In a build with the address sanitizer's leak detection, leaks are looked for while the
// application object still stands: when its destructor starts, before Qt takes down the event
// loop's state. Looked for at exit, the timers and posted events still pending then, and the
// coroutines they would resume, read as leaked once the C library has let go of the thread's
// toolkit data, although nothing let go of them; looked for here, what is unreachable is what
// the program let go of. A leak found ends the program with the report, and the later check at
// exit does nothing. Without the sanitizer (or with leak detection off) this does nothing.
namespace LeakCheck {

// Call once, before or after the application object is made.
void beforeApplicationTeardown();
// Looks for leaks now (a program without an application object, at its end).
void now();

// What the thread allocates while one stands is checked, also while Qt Quick synchronises a
// window's scene graph, where the check otherwise leaves allocations out (leak_check.cpp):
// this tree's painted items paint there, and its other items make their nodes there.
class Checked {
public:
    Checked();
    ~Checked();
    Checked(const Checked &) = delete;
    Checked &operator=(const Checked &) = delete;

private:
    [[maybe_unused]] int m_resumed = 0; // how many pauses it lifted
};

} // namespace LeakCheck
