#include "common/base/app_path.h"
#include "common/base/constants.h"
#include "common/base/unix_socket_path.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>

namespace {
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
    for (const char *id : {"", ".", "..", "../escape", "a/b", "a\\b"})
        EXPECT_THROW(path.getProfilePath(id), AppPath::Error) << id;
    EXPECT_THROW(path.getProvidersFilePath("p1", "../../x", "u"), AppPath::Error);
}

TEST(AppPath, MissingRootIsReportedToTheCaller)
{
    const AppPath path({"", "", "", ""});
    EXPECT_THROW(path.homeDirPath(), AppPath::Error);
    EXPECT_THROW(path.downloadDirPath(), AppPath::Error);
    EXPECT_THROW(path.corePath(), AppPath::Error);
}

TEST(AppPath, ProcessInstanceTakesInjectedRoots)
{
    AppPath::setInstanceRoots({"/x/home", "/x/dl", "/x/tmp", "/x/bin"});
    EXPECT_EQ(AppPath::instance().lockFilePath(), "/x/home/Tavrix.lock");
}

// The socket sits in a private folder made once per process, whatever was planted in the
// shared temporary directory before.
TEST(UnixSocketPath, LivesInAPrivateFolderMadeOncePerProcess)
{
    const QString path = unixSocketPath();
    EXPECT_EQ(path, unixSocketPath());
    static const QRegularExpression shape(
        QStringLiteral("^/tmp/TavrixSocket_[A-Za-z0-9]{6}/core\\.sock$"));
    EXPECT_TRUE(shape.match(path).hasMatch()) << path.toStdString();
    const QByteArray folder = QFile::encodeName(QFileInfo(path).path());
    struct stat info {};
    ASSERT_EQ(::lstat(folder.constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, ::getuid());
    ::rmdir(folder.constData());
}

TEST(Constants, WidgetHeightOfStackedRows)
{
    EXPECT_EQ(getWidgetHeight(0), 0.0);
    EXPECT_EQ(getWidgetHeight(1), 84.0);
    EXPECT_EQ(getWidgetHeight(2), 184.0);
    EXPECT_EQ(getWidgetHeight(2, 1.2), 184.0 * 1.2);
    EXPECT_EQ(baseInfoEdgeInsets(0.9), 16.0 * 0.9);
}
