/*
 * Tests the way of an icon from its address to the screen: the cache downloads and indexes files,
 * the loader sorts sources by kind, scales or repairs them, and the item shows the result. The
 * files come from a loopback server that counts requests, which lets a test tell a cached answer
 * from a second download. `init` gives each test an empty folder and a new server, and `makeCache`
 * may be called again within a test to open the same folder as a new cache object. Loads are
 * awaited with `runTask`, except in the item's test, which waits on the item's own state.
 */
#include "support/qml_warning_guard.h"
#include "support/run_task.h"
#include "widgets/icons/icon_file_cache.h"
#include "widgets/icons/target_icon_item.h"
#include "widgets/icons/target_icon_loader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <map>
#include <memory>

Q_IMPORT_QML_PLUGIN(Tavrix_EnumsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_L10nPlugin)

namespace {
// A loopback HTTP server with fixed answers per path, each after its own delay; counts hits.
class IconServer : public QObject {
public:
    // An aggregate, so `{png(40, 20)}` means status 200 without a delay.
    struct Answer {
        QByteArray body;
        int status = 200;
        int delayMs = 0;
    };

    IconServer()
    {
        // No port is given, so the system picks a free one and `url` reads it back.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            }
        });
    }

    void set(const QByteArray &path, Answer answer) { m_answers[path] = std::move(answer); }
    QString url(const QByteArray &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2")
            .arg(m_server.serverPort())
            .arg(QString::fromLatin1(path));
    }
    int hits(const QByteArray &path) const { return m_hits.value(path); }

private:
    void serve(QTcpSocket *socket)
    {
        // A request may arrive in pieces. The bytes are gathered per socket until the blank line
        // that ends the header has come.
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        // The request line reads `GET /icon.png HTTP/1.1`; split at the spaces, its second part is
        // the path.
        const QByteArray path = buffer.split(' ').value(1);
        // Counted on arrival, before the delay, so a slow answer still on its way already shows as
        // a hit.
        ++m_hits[path];
        const auto found = m_answers.find(path);
        // A path that was not set gets an empty 404. The answer is copied because the timer fires
        // after this call has returned.
        const Answer answer = found != m_answers.end() ? found->second : Answer{{}, 404, 0};
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(answer.delayMs, this, [guard, answer] {
            if (!guard)
                return;
            // One request per connection: the buffer is not emptied, so it would still start with
            // the first path if a second request came on the same socket.
            guard->write("HTTP/1.1 " + QByteArray::number(answer.status) +
                         " X\r\nContent-Length: " + QByteArray::number(answer.body.size()) +
                         "\r\nConnection: close\r\n\r\n" + answer.body);
            guard->disconnectFromHost();
        });
    }

    QTcpServer m_server;
    std::map<QByteArray, Answer> m_answers;
    QHash<QByteArray, int> m_hits;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

QByteArray png(int width, int height, QColor color = Qt::red)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The bitwise form of the checksum that PNG chunks carry: it starts with all bits set and is
// inverted at the end. `0 - (crc & 1)` is either all ones or zero, so the polynomial is mixed in
// only when the lowest bit was set.
quint32 crc32(const QByteArray &data)
{
    quint32 crc = 0xFFFFFFFF;
    for (char byte : data) {
        // Without the cast a byte above 0x7F would be sign-extended and disturb the upper 24 bits.
        crc ^= quint8(byte);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

// A tiny file whose header claims a 30000 x 30000 image.
QByteArray hugePng()
{
    // The type and the data stay together in one array because the chunk's checksum covers both,
    // but not the length.
    QByteArray ihdr("IHDR");
    // PNG numbers are big-endian: 30000 is 0x7530 and is written as 00 00 75 30.
    for (quint32 side : {30000u, 30000u})
        for (int shift : {24, 16, 8, 0})
            ihdr += char((side >> shift) & 0xFF);
    // The explicit length is needed because the literal contains zero bytes, at which a plain
    // conversion would stop.
    ihdr += QByteArray("\x08\x06\x00\x00\x00", 5);
    QByteArray chunk;
    // The length counts the data without the type: two sides of 4 bytes and 5 more bytes make 13.
    for (int shift : {24, 16, 8, 0})
        chunk += char((13u >> shift) & 0xFF);
    chunk += ihdr;
    const quint32 crc = crc32(ihdr);
    for (int shift : {24, 16, 8, 0})
        chunk += char((crc >> shift) & 0xFF);
    // An empty data chunk and the end, so that the header can be read without errors.
    for (const char *type : {"IDAT", "IEND"}) {
        chunk += QByteArray(4, '\0');
        chunk += type;
        // There is no data in these chunks, so the checksum covers the type alone.
        const quint32 emptyCrc = crc32(type);
        for (int shift : {24, 16, 8, 0})
            chunk += char((emptyCrc >> shift) & 0xFF);
    }
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk;
}

// Holds the invalid weight in two spellings, with and without a space after the colon; the repair
// has to find both and leave the rest as it is.
const QByteArray kBrokenSvg =
    "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><text "
    "style='font-weight:none'>a</text><text style='font-weight: none'>b</text>"
    "<rect width='10' height='10' fill='blue'/></svg>";
const QByteArray kPlainSvg = "<svg xmlns='http://www.w3.org/2000/svg' width='10' "
                             "height='20'><rect width='10' height='20' fill='green'/></svg>";
} // namespace

class TestTargetIcon : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<IconServer> m_server;

    // Sets the folder and the timeout over whatever the caller passed and keeps the other options.
    // Each call gives a new object over the same folder, as after a restart of the application.
    std::shared_ptr<IconFileCache> makeCache(IconFileCache::Options options = {})
    {
        options.directory = m_dir->filePath(QStringLiteral("icons"));
        // Leaves ample room for the 400 ms that `/slow.png` takes.
        options.timeout = std::chrono::milliseconds(3000);
        return std::make_shared<IconFileCache>(options);
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_server = std::make_unique<IconServer>();
        m_server->set("/icon.png", {png(40, 20)});
        m_server->set("/other.png", {png(8, 8, Qt::blue)});
        m_server->set("/slow.png", {png(8, 8, Qt::green), 200, 400});
        m_server->set("/broken.svg", {kBrokenSvg});
        m_server->set("/plain.svg", {kPlainSvg});
        m_server->set("/huge.png", {hugePng()});
        m_server->set("/big.png", {QByteArray(200 * 1024, 'x')});
    }

    void kinds()
    {
        using K = TargetIconLoader::Kind;
        QCOMPARE(TargetIconLoader::kindOf(QString()), K::None);
        QCOMPARE(TargetIconLoader::kindOf(QStringLiteral("data:image/png;base64,iVBORw0K")),
                 K::Inline);
        // Base64 that does not decode is not taken for inline data but falls through to Raster;
        // loading it then fails, as a later test checks.
        QCOMPARE(TargetIconLoader::kindOf(QStringLiteral("data:image/png;base64,!!")), K::Raster);
        QCOMPARE(TargetIconLoader::kindOf(QStringLiteral("http://a/b.svg")), K::Svg);
        // Only a lower-case `.svg` at the very end of the address counts, so another case or a
        // query makes it Raster.
        QCOMPARE(TargetIconLoader::kindOf(QStringLiteral("http://a/b.SVG")), K::Raster);
        QCOMPARE(TargetIconLoader::kindOf(QStringLiteral("http://a/b.svg?x=1")), K::Raster);
    }

    // Raster icons are scaled once per pixel size into square PNGs, the download is cached
    // in a private folder and its index outlives the cache object.
    void rasterIconsAreResizedOncePerPixelSize()
    {
        auto cache = makeCache();
        TargetIconLoader loader(cache);
        const QString url = m_server->url("/icon.png");
        const auto at48 = runTask(loader.load(url, 48));
        const auto at64 = runTask(loader.load(url, 64));
        QVERIFY(at48 && at64 && *at48 != *at64);
        QCOMPARE(QImage(*at48).size(), QSize(48, 48)); // stretched to a square
        QCOMPARE(QImage(*at64).size(), QSize(64, 64));
        QCOMPARE(QFileInfo(*at48).dir().dirName(), QStringLiteral("resized_icons"));
        // Two sizes were made from one download.
        QCOMPARE(m_server->hits("/icon.png"), 1);
        QCOMPARE(runTask(loader.load(url, 48)), at48);
        QCOMPARE(m_server->hits("/icon.png"), 1);

        const QString dir = m_dir->filePath(QStringLiteral("icons"));
        // The mask covers the read, write and execute bits of the group and of others, which must
        // all be clear.
        QCOMPARE(QFileInfo(dir).permissions() & 0x0077, QFile::Permissions()); // owner only
        const auto downloaded = cache->getFromCache(url);
        QVERIFY(downloaded);
        QCOMPARE(QFileInfo(*downloaded).permissions() & 0x0077, QFile::Permissions());
        cache.reset();
        // A second cache object finds the same file through the index on disk.
        QCOMPARE(makeCache()->getFromCache(url), downloaded);
    }

    void svgIsRepairedOnlyWhenNeeded()
    {
        TargetIconLoader loader(makeCache());
        const auto broken = runTask(loader.load(m_server->url("/broken.svg"), 24));
        QVERIFY(broken);
        QFile file(*broken);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        QVERIFY(text.contains("font-weight:normal") && text.contains("font-weight: normal"));
        QVERIFY(!text.contains("none"));
        QVERIFY(!TargetIconLoader::renderSvg(*broken, QSize(24, 24)).isNull());

        const auto plain = runTask(loader.load(m_server->url("/plain.svg"), 24));
        QFile plainFile(*plain);
        QVERIFY(plainFile.open(QIODevice::ReadOnly));
        // A file without the invalid weight is passed on byte for byte.
        QCOMPARE(plainFile.readAll(), kPlainSvg);
        // Drawn fitted: a 10 x 20 picture in a 24 square leaves the sides clear.
        const QImage image = TargetIconLoader::renderSvg(*plain, QSize(24, 24));
        // Scaled to fit, the picture becomes 12 x 24 and is centred from x = 6 to 18, so column 1
        // is clear and column 12 is green.
        QCOMPARE(image.pixelColor(1, 12).alpha(), 0);
        QCOMPARE(image.pixelColor(12, 12), QColor(0, 128, 0));
    }

    void hugeImagesAreNotDecoded()
    {
        TargetIconLoader loader(makeCache());
        // A file comes back all the same, but not from the folder of resized copies: the picture
        // is left as it was downloaded.
        const auto shown = runTask(loader.load(m_server->url("/huge.png"), 48));
        QVERIFY(shown);
        QVERIFY(!QFileInfo(*shown).path().endsWith(QLatin1String("resized_icons")));
        QVERIFY(TargetIconLoader::decodeFile(*shown, QSize(48, 48)).isNull());
        QByteArray bytes = hugePng();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QCOMPARE(QImageReader(&buffer).size(), QSize(30000, 30000)); // readable, only too large
        QVERIFY(TargetIconLoader::decode(hugePng(), QSize(48, 48)).isNull());
    }

    void onlyHttpSourcesAreFetchedWithinTheLimit()
    {
        IconFileCache::Options options;
        options.maxDownloadBytes = 64 * 1024;
        auto cache = makeCache(options);
        TargetIconLoader loader(cache);
        // Local paths, another scheme, inline data that does not decode and an address without a
        // host: `load` must throw for each of them and not return an empty result.
        for (const QString &src :
             {QStringLiteral("file:///etc/passwd"), QStringLiteral("/etc/passwd"),
              QStringLiteral("ftp://127.0.0.1/a.png"), QStringLiteral("data:image/png;base64,!!"),
              QStringLiteral("http:///nohost.png")})
            QVERIFY_THROWS_EXCEPTION(std::exception, runTask(loader.load(src, 24)));
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 runTask(loader.load(m_server->url("/big.png"), 24)));
        // A download that was broken off at the limit leaves no entry behind.
        QVERIFY(!cache->getFromCache(m_server->url("/big.png")));
        QVERIFY_THROWS_EXCEPTION(std::exception,
                                 runTask(loader.load(m_server->url("/missing.png"), 24)));
        // No source at all is not an error, only an empty result.
        QVERIFY(!runTask(loader.load(QString(), 24)));
    }

    void leastRecentlyUsedFilesAreEvicted()
    {
        IconFileCache::Options options;
        options.maxEntries = 2;
        auto cache = makeCache(options);
        const QString first = runTask(cache->getSingleFile(m_server->url("/icon.png")));
        // The short waits keep the times of use apart, so that the order of use is unambiguous.
        QTest::qWait(5);
        runTask(cache->getSingleFile(m_server->url("/other.png")));
        QTest::qWait(5);
        // A look-up counts as a use. It leaves `/other.png` as the oldest, so with room for two
        // entries that one goes when the third arrives.
        QVERIFY(cache->getFromCache(m_server->url("/icon.png"))); // now the most recent
        QTest::qWait(5);
        runTask(cache->getSingleFile(m_server->url("/plain.svg")));
        QVERIFY(cache->getFromCache(m_server->url("/icon.png")));
        QVERIFY(!cache->getFromCache(m_server->url("/other.png")));
        QVERIFY(cache->getFromCache(m_server->url("/plain.svg")));
        QVERIFY(QFileInfo::exists(first));
    }

    // An index that is not a database is dropped at the first look-up; the cache starts afresh
    // and keeps what it downloads from then on.
    void unusableIndexStartsAfresh()
    {
        const QDir dir(m_dir->filePath(QStringLiteral("icons")));
        QVERIFY(dir.mkpath(QStringLiteral(".")));
        QFile index(dir.filePath(QStringLiteral("index.sqlite")));
        QVERIFY(index.open(QIODevice::WriteOnly));
        index.write(QByteArray(4096, 'x'));
        index.close();
        auto cache = makeCache();
        const QString url = m_server->url("/icon.png");
        // QtTest also fails the test if a message announced here is never logged, so this checks
        // that the warning comes.
        QTest::ignoreMessage(QtWarningMsg, "icon cache index unusable, starting afresh");
        QVERIFY(!cache->getFromCache(url));
        const QString file = runTask(cache->getSingleFile(url));
        QCOMPARE(cache->getFromCache(url), file);
        // Found by a new object too, so the fresh index is on disk and not only in memory.
        QCOMPARE(makeCache()->getFromCache(url), file);
    }

    // The item: inline data without the network, a stale result dropped, the newest source
    // shown after a cross-fade.
    void itemShowsOnlyTheNewestSource()
    {
        // Declared before the view and so destroyed after it, because the icon is given a plain
        // pointer to the loader.
        auto loader = std::make_unique<TargetIconLoader>(makeCache());
        QQuickView view;
        view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QmlWarningGuard guard(*view.engine());
        QQmlComponent component(view.engine());
        component.setData("import QtQuick\nimport Tavrix.Widgets\n"
                          "Item { TargetIconItem { objectName: \"icon\"; width: 24; height: 24;"
                          " iconSize: 24 } }",
                          QUrl(QStringLiteral("qrc:/icon_test.qml")));
        auto *root = qobject_cast<QQuickItem *>(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        view.setContent(QUrl(), &component, root);
        view.resize(100, 100);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto *icon = root->findChild<TargetIconItem *>(QStringLiteral("icon"));
        icon->setLoader(loader.get());
        QVERIFY(icon->showingDefault());
        // Depends on the pixel ratio of the screen, so the later expectations are computed from it
        // and not written as fixed numbers.
        const int px = icon->px();
        QVERIFY(px >= 24);

        icon->setSrc(QStringLiteral("data:image/png;base64,") +
                     QString::fromLatin1(png(4, 4).toBase64()));
        QVERIFY(!icon->showingDefault());
        // Inline data is shown without ever becoming a file.
        QVERIFY(icon->file().isEmpty());

        icon->setSrc(m_server->url("/slow.png"));
        QVERIFY(icon->showingDefault());
        // Replaces the slow source long before its 400 ms are over, so its answer comes when
        // another source is already shown.
        icon->setSrc(m_server->url("/icon.png"));
        QTRY_VERIFY(!icon->file().isEmpty());
        const QString shown = icon->file();
        QVERIFY(!icon->showingDefault());
        QVERIFY(icon->identity().startsWith(m_server->url("/icon.png") + u'_'));
        QVERIFY(icon->fading());
        QTRY_VERIFY(!icon->fading());
        QTRY_COMPARE(m_server->hits("/slow.png"), 1);
        QTest::qWait(600); // the slow answer arrives and is dropped
        QCOMPARE(icon->file(), shown);

        // A size giving the same pixel size keeps the icon; another reloads it.
        icon->setIconSize(23.5);
        QCOMPARE(icon->file(), shown);
        icon->setIconSize(32);
        // Grows in proportion to the size: 24 becomes 32 at a pixel ratio of 1, and 48 becomes 64
        // at a ratio of 2.
        QCOMPARE(icon->px(), px * 32 / 24);
        QTRY_VERIFY(!icon->file().isEmpty() && icon->file() != shown); // from the cache
        QCOMPARE(m_server->hits("/icon.png"), 1);
        QVERIFY2(guard.messages().isEmpty(), qPrintable(guard.messages().join('\n')));
    }
};

QTEST_MAIN(TestTargetIcon)
#include "tst_target_icon.moc"
