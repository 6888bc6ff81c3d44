#include "common/base/leak_check.h"

#include <QCoreApplication>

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

} // namespace LeakCheck
