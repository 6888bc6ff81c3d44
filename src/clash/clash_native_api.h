#pragma once

// What the application hands the native core library at start-up ("initNativeApiBridge"):
// the way to post a reply or a pushed message to one of the application's message ports.
// The library may post from any of its threads.
extern "C" {
struct ClashNativeApi {
    void *context;
    // Posts one NUL-terminated UTF-8 text to `port`; false when the port is closed. The text is
    // copied before the call returns.
    bool (*postText)(void *context, long long port, const char *text);
};
}
