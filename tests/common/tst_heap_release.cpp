/*
 * Checks what each HeapRelease call reports on the current platform, with the expected answers
 * worked out at compile time from the C library and the allocator in use.
 */
#include "common/platform/heap_release.h"
#include "support/address_sanitizer.h"

#include <QtTest>

namespace {
#if defined(__GLIBC__)
constexpr bool kGlibc = true;
#else
constexpr bool kGlibc = false;
#endif
// The address sanitizer brings an allocator of its own, which takes no glibc options.
#if defined(TAVRIX_ADDRESS_SANITIZER)
constexpr bool kOwnAllocator = true;
#else
constexpr bool kOwnAllocator = false;
#endif
} // namespace

class TestHeapRelease : public QObject {
    Q_OBJECT
private slots:
    void callsDoWhatTheAllocatorAllows_data()
    {
        QTest::addColumn<int>("call");
        QTest::addColumn<bool>("done");
        QTest::newRow("available") << 0 << kGlibc;
        QTest::newRow("trim") << 1 << kGlibc;
        // Needs glibc's own allocator: under the address sanitizer the limit is expected to be
        // refused, while the two rows above still expect success.
        QTest::newRow("two arenas") << 2 << (kGlibc && !kOwnAllocator);
        // Zero is turned down on every platform, so this row expects false regardless of the
        // constants.
        QTest::newRow("no arena at all is refused") << 3 << false;
    }
    void callsDoWhatTheAllocatorAllows()
    {
        QFETCH(int, call);
        QFETCH(bool, done);
        switch (call) {
        case 0:
            QCOMPARE(HeapRelease::available(), done);
            break;
        case 1:
            QCOMPARE(HeapRelease::trim(), done);
            break;
        case 2:
            QCOMPARE(HeapRelease::limitArenas(2), done);
            break;
        case 3:
            QCOMPARE(HeapRelease::limitArenas(0), done);
            break;
        }
    }
};

QTEST_GUILESS_MAIN(TestHeapRelease)
#include "tst_heap_release.moc"
