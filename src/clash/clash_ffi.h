#pragma once

#include <QLibrary>

// The C functions of the native core library. Each symbol is looked up the first time its
// function is called and that binding serves every later call; a missing symbol throws.
class ClashFFI {
public:
    explicit ClashFFI(QLibrary &library)
        : m_library(library)
    {
    }

    void initNativeApiBridge(void *apiData);
    void attachMessagePort(long long port);
    void freeCString(char *text);
    void invokeAction(char *action, long long port);
    void startListener();
    void quickStart(char *initParams, char *setupParams, char *state, long long port);
    char *getAndroidVpnOptions();
    void updateDns(char *dns);

private:
    template <typename Function> Function bind(Function &binding, const char *symbol);

    QLibrary &m_library;
    void (*m_initNativeApiBridge)(void *) = nullptr;
    void (*m_attachMessagePort)(long long) = nullptr;
    void (*m_freeCString)(char *) = nullptr;
    void (*m_invokeAction)(char *, long long) = nullptr;
    void (*m_startListener)() = nullptr;
    void (*m_quickStart)(char *, char *, char *, long long) = nullptr;
    char *(*m_getAndroidVpnOptions)() = nullptr;
    void (*m_updateDns)(char *) = nullptr;
};
