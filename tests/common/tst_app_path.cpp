/*
 * Checks the paths AppPath derives from its roots, and the life of the temporary folder that
 * CoreSocketFolder makes for the core's socket. The path tests compare strings built from made-up
 * roots. The socket tests work on real folders under /tmp: bindSocketAt() leaves a socket file as
 * a killed process would, and exists() looks at the disk afterwards.
 */
#include "common/base/app_path.h"
#include "common/base/core_socket_folder.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cstring>
#include <unistd.h>

namespace {
// The roots are, in order, the support, download and temporary folders and the folder of the
// program files.
AppPath samplePath()
{
    return AppPath({"/home/u/support", "/home/u/Downloads", "/tmp", "/opt/tavrix/bin"});
}
} // namespace

TEST(AppPath, BuildsEveryPathFromItsRoots)
{
    const auto path = samplePath();
    EXPECT_EQ(path.homeDirPath(), "/home/u/support");
    EXPECT_EQ(path.profilesPath(), "/home/u/support/profiles");
    EXPECT_EQ(path.getProfilePath("17000abc"), "/home/u/support/profiles/17000abc.yaml");
    EXPECT_EQ(path.uiPath(), "/home/u/support/ui");
    EXPECT_EQ(path.sharedPreferencesPath(), "/home/u/support/shared_preferences.json");
    EXPECT_EQ(path.lockFilePath(), "/home/u/support/Tavrix.lock");
    EXPECT_EQ(path.tempPath(), "/tmp");
    EXPECT_EQ(path.downloadDirPath(), "/home/u/Downloads");
    EXPECT_EQ(path.corePath(), "/opt/tavrix/bin/PelmoCore");
}

TEST(AppPath, ProviderFilesAreKeyedByTheUrlHash)
{
    // The same URL must give the same file each time, while "Sub" and "sub" must differ, as case
    // counts in a URL's path. The literal name further down pins the hash: another hash would
    // change the names of files already stored.
    const auto path = samplePath();
    const auto first = path.getProvidersFilePath("p1", "proxies", "https://a.example/Sub");
    EXPECT_EQ(first, path.getProvidersFilePath("p1", "proxies", "https://a.example/Sub"));
    EXPECT_NE(first, path.getProvidersFilePath("p1", "proxies", "https://a.example/sub"));
    EXPECT_EQ(path.getProvidersFilePath("p1", "rules", "x"),
              "/home/u/support/profiles/providers/p1/rules/9dd4e461268c8034f5c8564e155c67a6");
}

TEST(AppPath, RefusesNamesThatLeaveTheirFolder)
{
    const auto path = samplePath();
    // The empty id, the dot names and both kinds of slash are refused, since the id becomes part
    // of a file name.
    for (const char *id : {"", ".", "..", "../escape", "a/b", "a\\b"})
        EXPECT_THROW(path.getProfilePath(id), AppPath::Error) << id;
    EXPECT_THROW(path.getProvidersFilePath("p1", "../../x", "u"), AppPath::Error);
}

TEST(AppPath, MissingRootIsReportedToTheCaller)
{
    // Empty roots are accepted by the constructor; the error comes when a path that needs one is
    // asked for.
    const AppPath path({"", "", "", ""});
    EXPECT_THROW(path.homeDirPath(), AppPath::Error);
    EXPECT_THROW(path.downloadDirPath(), AppPath::Error);
    EXPECT_THROW(path.corePath(), AppPath::Error);
}

TEST(AppPath, ProcessInstanceTakesInjectedRoots)
{
    // The instance is shared by the process, so these roots stay in force for whatever runs after
    // this test.
    AppPath::setInstanceRoots({"/x/home", "/x/dl", "/x/tmp", "/x/bin"});
    EXPECT_EQ(AppPath::instance().lockFilePath(), "/x/home/Tavrix.lock");
}

namespace {
bool exists(const QString &path)
{
    // lstat() doesn't follow links, so a link counts as existing even when its target is gone.
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

// A socket bound at `path`, as the core link leaves it when its process is killed.
void bindSocketAt(const QString &path)
{
    // bind() creates the socket file, and closing the descriptor does not remove it; that
    // remaining file is what the tests need.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), name.size());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(fd);
}
} // namespace

// The socket sits in a private folder of its own, whatever was planted in the shared
// temporary directory before; the folder goes with its owner, socket and all.
TEST(CoreSocketFolder, IsPrivateAndGoesWithItsOwner)
{
    QString folder;
    {
        // The inner block ends the owner's life, so the check after it sees what the destructor
        // left.
        const CoreSocketFolder owner;
        const QString path = owner.socketPath();
        static const QRegularExpression shape(
            QStringLiteral("^/tmp/TavrixSocket_[A-Za-z0-9]{6}/core\\.sock$"));
        EXPECT_TRUE(shape.match(path).hasMatch()) << path.toStdString();
        folder = owner.folder();
        EXPECT_EQ(QFileInfo(path).path(), folder);
        struct stat info {};
        ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        // Access for the owner alone; the mask cuts off the file type bits.
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        EXPECT_EQ(info.st_uid, ::getuid());
        // A second folder made while the first exists must get its own name; the temporary object
        // ends with this statement.
        EXPECT_NE(CoreSocketFolder().folder(), folder);
        // Puts a socket file in the folder, so the destructor has to remove more than an empty
        // directory.
        bindSocketAt(path);
    }
    EXPECT_FALSE(exists(folder));
}

// What a later run removes of a folder an earlier one left: only a folder of this kind, and
// only with nothing in it but the socket.
TEST(CoreSocketFolder, RemovesOnlyWhatAnEarlierRunLeft)
{
    // mkdtemp() replaces the six X's in place, so the array holds the real name afterwards.
    auto leftOver = [] {
        QByteArray folder = "/tmp/TavrixSocket_XXXXXX";
        EXPECT_NE(::mkdtemp(folder.data()), nullptr);
        return QFile::decodeName(folder);
    };

    const QString withSocket = leftOver();
    bindSocketAt(withSocket + QStringLiteral("/core.sock"));
    EXPECT_TRUE(CoreSocketFolder::removeLeftOver(withSocket));
    EXPECT_FALSE(exists(withSocket));

    // A foreign file must make the removal fail and must survive it.
    const QString withMore = leftOver();
    QFile other(withMore + QStringLiteral("/notes"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    EXPECT_FALSE(CoreSocketFolder::removeLeftOver(withMore));
    EXPECT_TRUE(exists(other.fileName()));
    QFile::remove(other.fileName());
    // With the foreign file gone the folder is empty, and it is removed although it never held a
    // socket.
    EXPECT_TRUE(CoreSocketFolder::removeLeftOver(withMore));

    // A link of the right name, another place or name, a path that climbs out: left alone.
    const QString target = leftOver();
    // Makes a folder just to get an unused name of the right shape, then removes it and puts a
    // link to the target in its place.
    const QString link = leftOver();
    ASSERT_EQ(::rmdir(QFile::encodeName(link).constData()), 0);
    ASSERT_TRUE(QFile::link(target, link));
    for (const QString &path :
         {link, QStringLiteral("/tmp"), QStringLiteral("/var/tmp/") + QFileInfo(target).fileName(),
          target + QStringLiteral("/.."), target + QLatin1Char('/'), QString()})
        EXPECT_FALSE(CoreSocketFolder::removeLeftOver(path)) << path.toStdString();
    // Refusing is not enough: neither the link nor the folder behind it may have been touched.
    EXPECT_TRUE(exists(link));
    EXPECT_TRUE(exists(target));
    QFile::remove(link);
    EXPECT_TRUE(CoreSocketFolder::removeLeftOver(target));
}
