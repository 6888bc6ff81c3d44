#pragma once

#include <QString>

#include <JavaScriptCore/JavaScript.h>

// The execution time limit of a context group. The library exports it, but its public headers
// leave it out.
extern "C" {
typedef bool (*JSShouldTerminateCallback)(JSContextRef ctx, void *context);
JS_EXPORT void JSContextGroupSetExecutionTimeLimit(JSContextGroupRef group, double limit,
                                                   JSShouldTerminateCallback callback,
                                                   void *context);
JS_EXPORT void JSContextGroupClearExecutionTimeLimit(JSContextGroupRef group);
}

// The functions of JavaScriptCore the script evaluator calls.
#define TAVRIX_JSC_FUNCTIONS(X)                                                                    \
    X(JSStringCreateWithUTF8CString)                                                               \
    X(JSStringCreateWithCharacters)                                                                \
    X(JSStringRelease)                                                                             \
    X(JSStringGetCharactersPtr)                                                                    \
    X(JSStringGetLength)                                                                           \
    X(JSContextGroupCreate)                                                                        \
    X(JSContextGroupRelease)                                                                       \
    X(JSContextGroupSetExecutionTimeLimit)                                                         \
    X(JSContextGroupClearExecutionTimeLimit)                                                       \
    X(JSGlobalContextCreateInGroup)                                                                \
    X(JSGlobalContextRelease)                                                                      \
    X(JSContextGetGlobalObject)                                                                    \
    X(JSEvaluateScript)                                                                            \
    X(JSValueMakeFromJSONString)                                                                   \
    X(JSValueCreateJSONString)                                                                     \
    X(JSValueToStringCopy)                                                                         \
    X(JSValueToObject)                                                                             \
    X(JSValueIsObject)                                                                             \
    X(JSValueIsUndefined)                                                                          \
    X(JSValueIsNull)                                                                               \
    X(JSValueIsArray)                                                                              \
    X(JSObjectGetProperty)                                                                         \
    X(JSObjectSetProperty)                                                                         \
    X(JSObjectIsFunction)

// JavaScriptCore, loaded the first time a script runs. The library and the libraries it
// brings (GIO, GObject, ...) take several megabytes of memory once loaded, and most sessions
// run no script at all, so the application does not link it.
struct JscLibrary {
#define TAVRIX_JSC_POINTER(name) decltype(&::name) name = nullptr;
    TAVRIX_JSC_FUNCTIONS(TAVRIX_JSC_POINTER)
#undef TAVRIX_JSC_POINTER

    // The library, loaded by the first call (from any thread); null when it cannot be loaded
    // or lacks a function, with why in `error`.
    static const JscLibrary *get(QString *error = nullptr);
};
