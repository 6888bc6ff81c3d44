#include "clash/core_connection.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {
// Bytes waiting to be read on `fd`.
int waiting(int fd)
{
    int count = 0;
    return ::ioctl(fd, FIONREAD, &count) == 0 ? count : -1;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t wrote =
            ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (wrote <= 0)
            return false;
        done += wrote;
    }
    return true;
}
} // namespace

// A long line that is already waiting in full is read over several passes of the event loop,
// so that the window draws and timers fire meanwhile; the line still comes whole, before the
// lines after it.
TEST(CoreConnection, ReadsALongLineOverSeveralPassesOfTheEventLoop)
{
    int argc = 1;
    char name[] = "tst_core_connection";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    int ends[2] = {-1, -1};
    ASSERT_EQ(::pipe(ends), 0);
    const int capacity = ::fcntl(ends[1], F_SETPIPE_SZ, 1 << 20);
    if (capacity < 3 * CoreConnection::kReadPerPass) {
        ::close(ends[0]);
        ::close(ends[1]);
        GTEST_SKIP() << "the pipe cannot hold three passes' worth of bytes";
    }
    const QByteArray longLine(capacity - 1, 'x');
    ASSERT_TRUE(writeAll(ends[1], longLine));
    const int readEnd = ends[0];

    CoreConnection connection(readEnd);
    std::vector<QByteArray> lines;
    QObject::connect(&connection, &CoreConnection::linesReceived,
                     [&lines](const QList<FramedLine> &received) {
                         for (const FramedLine &line : received)
                             lines.push_back(line.joined());
                     });
    // What a timer saw left to read each time it fired.
    bool sawPartlyRead = false;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const int left = waiting(readEnd);
        sawPartlyRead = sawPartlyRead || (left > 0 && left < capacity - 1);
    });
    tick.start();
    for (int pass = 0; pass < 1000 && waiting(readEnd) > 0; ++pass)
        QCoreApplication::processEvents();
    EXPECT_EQ(waiting(readEnd), 0);
    EXPECT_TRUE(sawPartlyRead);
    EXPECT_TRUE(lines.empty()); // no line end yet

    ASSERT_TRUE(writeAll(ends[1], "\nshort\n"));
    for (int pass = 0; pass < 1000 && lines.size() < 2; ++pass)
        QCoreApplication::processEvents();
    ASSERT_EQ(lines.size(), 2U);
    EXPECT_EQ(lines[0], longLine);
    EXPECT_EQ(lines[1], "short");
    ::close(ends[1]);
}
