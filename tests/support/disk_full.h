#pragma once

#include <sys/resource.h>

#include <csignal>

// Files this process writes can grow no further than `bytes` while this lives: writes past it
// fail as they do on a full disk (a removal or a rename still goes through, as there).
class DiskFull {
public:
    explicit DiskFull(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_before);
        const rlimit full{bytes, m_before.rlim_max};
        m_set = setrlimit(RLIMIT_FSIZE, &full) == 0;
    }
    ~DiskFull()
    {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, SIG_DFL);
    }
    DiskFull(const DiskFull &) = delete;
    DiskFull &operator=(const DiskFull &) = delete;

    bool isSet() const { return m_set; }

private:
    rlimit m_before{};
    bool m_set = false;
};
