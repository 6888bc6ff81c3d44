#pragma once

class ScreenContext;

// Restarting the core from a screen, and what a change of a TUN option needs, which a running
// core takes only on a restart. The settings pages and the core settings share them.
class CoreRestart {
public:
    // The context must outlive this object; a restart still running may outlive both.
    explicit CoreRestart(ScreenContext &context);

    // Restarts the core with the loading indicator; a "Success" notice once it went through.
    void restartCore() const;
    // While proxying is stopped the live parameters go out at once; while it runs, a notice
    // offers to restart the core.
    void applyTunOption() const;

private:
    ScreenContext &m_context;
};
