#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

// The profile files: one encrypted file per profile, and plain temporary copies that the
// core reads and the caller deletes again. Copies live in a private folder (owner only) that
// is removed as a whole at start-up. When something that is not our own private folder sits
// at that folder's name, copies go to a fresh private folder of a unique name beside it.
class ProfileStore {
public:
    struct Locations {
        QString profilesDir; // <home>/profiles
        QString scratchDir;  // where the folder of plain copies is made: under <home>
    };

    explicit ProfileStore(Locations locations);

    QString profilePath(const QString &profileId) const;
    QString plainCopyDir() const;

    // Writes the profile's file atomically: a crash mid-write keeps the previous file.
    // Throws std::runtime_error on a file-system failure. The text written is kept for the
    // next read of that profile (the core reads a saved profile at once), which takes it
    // instead of decrypting the file again as long as the file is still the one written.
    void writeEncrypted(const QString &profileId, const QByteArray &plain) const;
    // A new plain copy of the profile for the core to read. Throws std::runtime_error
    // "profile not found" (with the path) when the profile has no file.
    QString decryptToTemp(const QString &profileId) const;
    // The decrypted profile, for readers inside the application.
    QByteArray readPlain(const QString &profileId) const;
    static QByteArray decryptOrPassthrough(const QByteArray &bytes);

    // Never throw; failures are logged.
    void cleanup(const QString &path) const;
    void cleanupAll() const;

private:
    struct LastWritten;
    // The file written last and its text; shared by the copies of a store.
    std::optional<QByteArray> takeLastWritten(const QString &path) const;

    Locations m_locations;
    std::shared_ptr<LastWritten> m_lastWritten;
};
