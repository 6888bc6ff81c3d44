/*
 * Checks how profiles are kept on disk: SubscriptionCrypto turns text into a Base64 document of
 * nonce, ciphertext and tag, and ProfileStore saves profiles in that form and hands out
 * short-lived plain copies. The crypto cases use fixed documents, the store cases a fresh pair of
 * temporary folders. decryptOrPassthrough joins the two, since text that is not an authentic
 * document is returned as it stands. The password is process-wide state, so a test that changes it
 * has to put it back.
 */
#include "common/base/brand_secrets.h"
#include "common/profiles/profile_store.h"
#include "common/profiles/subscription_crypto.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
// Produced with an independent AES-256-GCM implementation: key SHA-256 of the built-in
// password, nonce 00 01 .. 0b, no associated data.
constexpr auto kKnownDocument = "AAECAwQFBgcICQoL/6/7SjdunvoHwChuytXgzcS0MGgRO3cbKOKKTw==";
// Twelve bytes of plaintext, so the document above decodes to 12 + 12 + 16 = 40 bytes and its tag
// starts at offset 24.
constexpr auto kKnownPlain = "proxies: []\n";
// No ciphertext at all: 12 nonce bytes and 16 tag bytes make 28, which Base64 writes as 40
// characters, the shortest document possible.
constexpr auto kEmptyDocument = "AAECAwQFBgcICQoL9F947g9WcE103isWgbw4qg==";

// Flips the lowest bit of one byte, counted in the decoded document, and encodes it again, so the
// Base64 stays valid and only authentication can notice. The offset must lie inside the decoded
// bytes.
QByteArray tamper(QByteArray document, int decodedOffset)
{
    QByteArray raw = QByteArray::fromBase64(document);
    raw[decodedOffset] = static_cast<char>(raw[decodedOffset] ^ 0x01);
    return raw.toBase64();
}
} // namespace

TEST(SubscriptionCrypto, DecryptsKnownAnswers)
{
    EXPECT_EQ(SubscriptionCrypto::decryptBytes(kKnownDocument), QByteArray(kKnownPlain));
    EXPECT_EQ(SubscriptionCrypto::decryptBytes(kEmptyDocument), QByteArray());
    EXPECT_EQ(QByteArray(kEmptyDocument).size(), 40);
}

TEST(SubscriptionCrypto, RoundTripsWithFreshNonces)
{
    const QByteArray plain = "mixed-port: 7890\nproxies: []\n";
    const QString first = SubscriptionCrypto::encryptBytes(plain);
    const QString second = SubscriptionCrypto::encryptBytes(plain);
    // Equal plaintext must not give equal documents, because GCM must not reuse a nonce under one
    // key.
    EXPECT_NE(first, second);
    EXPECT_EQ(SubscriptionCrypto::tryDecrypt(first.toLatin1()), plain);
    // AAAA is valid Base64 but decodes to 3 bytes, too few for the 28 that nonce and tag need.
    EXPECT_THROW(SubscriptionCrypto::decryptBytes(QStringLiteral("AAAA")), std::runtime_error);
}

// Only the standard alphabet with "=" padding at the end is Base64 here.
TEST(SubscriptionCrypto, RejectsMalformedBase64)
{
    const QString known = QString::fromLatin1(kKnownDocument);
    // Replaces one character in a copy of the known document, so the length stays at 56, a
    // multiple of four, and the changed character alone is what is wrong.
    const auto withCharAt = [&](qsizetype at, QChar c) {
        QString text = known;
        text[at] = c;
        return text;
    };
    // The three-padding case swaps the last four characters for A===, which keeps the length too
    // but leaves a final group that cannot hold a whole byte.
    const struct {
        const char *name;
        QString document;
    } cases[] = {
        {"foreign character", withCharAt(8, QLatin1Char('*'))},
        {"url-safe character", withCharAt(8, QLatin1Char('-'))},
        {"padding in the middle", withCharAt(8, QLatin1Char('='))},
        {"three padding characters", known.left(known.size() - 4) + QStringLiteral("A===")},
        {"non-latin character", withCharAt(8, QChar(0x4E2D))},
    };
    for (const auto &c : cases) {
        try {
            SubscriptionCrypto::decryptBytes(c.document);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const std::runtime_error &error) {
            EXPECT_STREQ(error.what(), "SubscriptionCrypto.decrypt: invalid Base64") << c.name;
        }
    }
    // The same document with its padding intact still decrypts.
    EXPECT_EQ(SubscriptionCrypto::decryptBytes(known + QStringLiteral("\n")),
              QByteArray(kKnownPlain));
}

TEST(SubscriptionCrypto, RecognisesOnlyAuthenticDocuments)
{
    struct Case {
        const char *name;
        QByteArray input;
        bool decrypts;
    };
    const QByteArray known(kKnownDocument);
    QByteArray urlSafe = known;
    // The known document holds two slashes and no plus sign, so the first replacement is the one
    // that changes it.
    urlSafe.replace('/', '_').replace('+', '-');
    // Whitespace, the no-break space included, is ignored between characters, while other text
    // after the padding makes the whole input plain. The 36-character row decodes to 27 bytes, one
    // short of the smallest document. Offset 14 is the third ciphertext byte (12 + 2) and offset
    // 27 the fourth tag byte (12 + 12 + 3).
    const std::vector<Case> cases{
        {"plain yaml", "proxies:\n  - name: a\n", false},
        {"base64 share-link list",
         QByteArray("vmess://abc\ntrojan://def@h:1\nss://xyz@h:2\n").toBase64(), false},
        {"split over lines with spaces", known.left(20) + "\n  " + known.mid(20) + "\n", true},
        {"split by a no-break space", known.left(20) + "\xc2\xa0" + known.mid(20), true},
        {"followed by text", known + "\nproxies: []\n", false},
        {"empty plaintext document", kEmptyDocument, true},
        {"36 characters", QByteArray(27, 'x').toBase64(), false},
        {"url-safe alphabet", urlSafe, false},
        {"tampered ciphertext", tamper(known, 14), false},
        {"tampered tag", tamper(known, 12 + 12 + 3), false},
        {"empty", "", false},
        {"invalid utf-8", "\xff\xfe\xfd", false},
    };
    for (const auto &c : cases) {
        const auto result = SubscriptionCrypto::tryDecrypt(c.input);
        EXPECT_EQ(result.has_value(), c.decrypts) << c.name;
        EXPECT_EQ(ProfileStore::decryptOrPassthrough(c.input), c.decrypts ? *result : c.input)
            << c.name;
    }
}

TEST(SubscriptionCrypto, PasswordIsASettingWithTheBuiltInDefault)
{
    EXPECT_EQ(SubscriptionCrypto::password(), QStringLiteral("Qvorm7Lt_wDk2Rh9Ez"));
    SubscriptionCrypto::setPassword(QStringLiteral("another password"));
    EXPECT_FALSE(SubscriptionCrypto::tryDecrypt(kKnownDocument).has_value());
    const QString document = SubscriptionCrypto::encryptBytes("x");
    EXPECT_EQ(SubscriptionCrypto::tryDecrypt(document.toLatin1()), QByteArray("x"));
    // Without this the changed password would stay in force for the tests that run after this one.
    SubscriptionCrypto::setPassword(BrandSecrets::subscribePassword());
    EXPECT_TRUE(SubscriptionCrypto::tryDecrypt(kKnownDocument).has_value());
}

TEST(BrandSecrets, DecodesOrFallsBack)
{
    EXPECT_EQ(BrandSecrets::subscribeUserAgent(),
              QStringLiteral("Wrenfield/1.0.10,clash-meta/1.19.20"));
    EXPECT_EQ(BrandSecrets::decodeOrFallback("", "fb"), QStringLiteral("fb"));
    EXPECT_EQ(BrandSecrets::decodeOrFallback("//79", "fb"), QStringLiteral("fb")); // not UTF-8
    EXPECT_EQ(BrandSecrets::decodeOrFallback("a$b*", "fb"), QStringLiteral("fb"));
    EXPECT_EQ(BrandSecrets::decodeOrFallback("YWJjZA", "fb"), QStringLiteral("abcd")); // unpadded
}

// Each test gets new folders. The store is declared after them because its initialiser needs their
// paths, and it goes away before they are deleted.
class ProfileStoreTest : public ::testing::Test {
protected:
    QTemporaryDir home;
    QTemporaryDir temp;
    ProfileStore store{{QDir(home.path()).filePath("profiles"), temp.path()}};
};

TEST_F(ProfileStoreTest, WritesEncryptedAndHandsOutPrivatePlainCopies)
{
    store.writeEncrypted("p1", kKnownPlain);
    QFile file(store.profilePath("p1"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    EXPECT_FALSE(stored.contains("proxies"));
    EXPECT_EQ(QFileInfo(file).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());

    const QString first = store.decryptToTemp("p1");
    const QString second = store.decryptToTemp("p1");
    EXPECT_NE(first, second);
    QFile copy(first);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray(kKnownPlain));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(store.plainCopyDir()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(QFile::encodeName(first).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    store.cleanup(first);
    EXPECT_FALSE(QFile::exists(first));
    store.cleanup(first); // already gone: nothing happens
    // The second copy is still there at this point, so this call has to remove the folder with its
    // content.
    store.cleanupAll();
    EXPECT_FALSE(QDir(store.plainCopyDir()).exists());
}

// A read right after a save is handed the text saved, once; the file changed or replaced
// since, and any later read, are decrypted from the file.
TEST_F(ProfileStoreTest, AReadAfterASaveGetsWhatTheFileHolds)
{
    const QByteArray saved = "mixed-port: 7890\nproxies: []\n";
    const auto copyOf = [this](const QString &id) {
        const QString path = store.decryptToTemp(id);
        QFile copy(path);
        EXPECT_TRUE(copy.open(QIODevice::ReadOnly));
        const QByteArray bytes = copy.readAll();
        store.cleanup(path);
        return bytes;
    };
    const auto storedPlain = [this](const QString &id) {
        QFile file(store.profilePath(id));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return ProfileStore::decryptOrPassthrough(file.readAll());
    };

    // A copy of the store (the profile operations keep one) sees the save.
    const ProfileStore other = store;
    other.writeEncrypted("p1", saved);
    EXPECT_EQ(copyOf("p1"), saved);
    EXPECT_EQ(copyOf("p1"), saved);
    EXPECT_EQ(storedPlain("p1"), saved);

    // Written again in place, same size, after the save.
    store.writeEncrypted("p2", saved);
    // Both texts are 29 bytes, so both encrypt to 57 bytes and 76 characters: the file size cannot
    // reveal the edit.
    const QByteArray edited = "mixed-port: 7891\nproxies: []\n";
    ASSERT_EQ(edited.size(), saved.size());
    {
        QFile file(store.profilePath("p2"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(SubscriptionCrypto::encryptBytes(edited).toLatin1());
    }
    EXPECT_EQ(store.readPlain("p2"), edited);

    // Replaced by another file.
    store.writeEncrypted("p3", saved);
    const QString replacement = QDir(temp.path()).filePath("replacement");
    {
        QFile file(replacement);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("proxies: [changed]\n");
    }
    // QFile::rename does not overwrite an existing file, hence the removal first.
    ASSERT_TRUE(QFile::remove(store.profilePath("p3")));
    ASSERT_TRUE(QFile::rename(replacement, store.profilePath("p3")));
    EXPECT_EQ(copyOf("p3"), QByteArray("proxies: [changed]\n"));

    // A later save of another profile is not taken for this one.
    store.writeEncrypted("p4", saved);
    // p5 is now the latest save, so reading p4 must not return p5's text.
    store.writeEncrypted("p5", "proxies: []\n");
    EXPECT_EQ(copyOf("p4"), saved);
    EXPECT_EQ(copyOf("p5"), QByteArray("proxies: []\n"));
}

TEST_F(ProfileStoreTest, PlainProfilesPassThroughAndMissingOnesFail)
{
    QDir().mkpath(QDir(home.path()).filePath("profiles"));
    QFile legacy(store.profilePath("old"));
    ASSERT_TRUE(legacy.open(QIODevice::WriteOnly));
    legacy.write("proxies: []\n");
    legacy.close();
    EXPECT_EQ(store.readPlain("old"), QByteArray("proxies: []\n"));

    try {
        store.decryptToTemp("missing");
        FAIL() << "expected profile not found";
    } catch (const std::runtime_error &error) {
        EXPECT_NE(std::string(error.what()).find("profile not found"), std::string::npos);
    }
    EXPECT_FALSE(QFile::exists(store.profilePath("missing")));
}

TEST_F(ProfileStoreTest, IdsNeverLeaveTheProfilesFolder)
{
    // The ids stand for a climb out of the folder, the parent itself, no name and a nested path;
    // both writing and reading must refuse them.
    for (const char *id : {"../escape", "..", "", "a/b"}) {
        EXPECT_THROW(store.writeEncrypted(id, "x"), std::runtime_error) << id;
        EXPECT_THROW(store.decryptToTemp(id), std::runtime_error) << id;
    }
    EXPECT_FALSE(QFile::exists(QDir(home.path()).filePath("escape.yaml")));
}

// Whatever another local user plants at the copies' folder name (a link to the user's files,
// a file) is neither written through nor emptied, and profiles still get their copies.
TEST_F(ProfileStoreTest, PlantedEntriesAreNeitherFollowedNorBlocking)
{
    store.writeEncrypted("p1", kKnownPlain);
    QTemporaryDir victim;
    QFile precious(QDir(victim.path()).filePath("precious"));
    ASSERT_TRUE(precious.open(QIODevice::WriteOnly));
    precious.write("keep me");
    precious.close();
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link);
        const QString planted = store.plainCopyDir();
        if (link) {
            ASSERT_TRUE(QFile::link(victim.path(), planted));
        } else {
            QFile file(planted);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        const QString copy = store.decryptToTemp("p1");
        // The slash matters: a sibling folder whose name merely begins with the planted name is
        // allowed.
        EXPECT_FALSE(copy.startsWith(planted + QLatin1Char('/')));
        EXPECT_FALSE(copy.startsWith(victim.path()));
        struct stat info {};
        // lstat does not follow links, so this proves that the copy's folder is a real directory
        // rather than a link to one.
        ASSERT_EQ(::lstat(QFile::encodeName(QFileInfo(copy).path()).constData(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        QFile read(copy);
        ASSERT_TRUE(read.open(QIODevice::ReadOnly));
        EXPECT_EQ(read.readAll(), QByteArray(kKnownPlain));

        store.cleanupAll();
        EXPECT_FALSE(QFile::exists(copy));
        EXPECT_TRUE(QFile::exists(precious.fileName()));
        // The folder behind the link must hold nothing but the original file: no copy was written
        // into it, and cleanup did not empty it.
        EXPECT_EQ(QDir(victim.path()).entryList(QDir::Files), QStringList{"precious"});
        // Removes the link itself, not its target, and frees the name for the next pass.
        ASSERT_TRUE(QFile::remove(planted));
    }
}
