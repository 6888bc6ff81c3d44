#include "core_config/jsc_library.h"

#include <QLibrary>

namespace {

// The library's name and major version; its file is libjavascriptcoregtk-4.1.so.0.
const char *const kJscName = "javascriptcoregtk-4.1";
constexpr int kJscMajorVersion = 0;

struct LoadedJsc {
    JscLibrary api;
    QString error;
};

LoadedJsc loadJsc()
{
    LoadedJsc loaded;
    // A QLibrary leaves the library loaded when it goes: it stays for the whole process.
    QLibrary library(QString::fromLatin1(kJscName), kJscMajorVersion);
    if (!library.load()) {
        loaded.error = library.errorString();
        return loaded;
    }
    JscLibrary &api = loaded.api;
#define TAVRIX_JSC_RESOLVE(name)                                                                   \
    api.name = reinterpret_cast<decltype(api.name)>(library.resolve(#name));                       \
    if (!api.name && loaded.error.isEmpty())                                                       \
        loaded.error = QStringLiteral("missing function ") + QLatin1String(#name);
    TAVRIX_JSC_FUNCTIONS(TAVRIX_JSC_RESOLVE)
#undef TAVRIX_JSC_RESOLVE
    return loaded;
}

} // namespace

const JscLibrary *JscLibrary::get(QString *error)
{
    static const LoadedJsc loaded = loadJsc();
    if (!loaded.error.isEmpty()) {
        if (error)
            *error = loaded.error;
        return nullptr;
    }
    return &loaded.api;
}
