#pragma once

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

// Keeps the web dashboard folder (the core serves it as its external user interface)
// at the version shipped in the asset "assets/data/zash.zip": an up-to-date folder is
// left alone, anything else is replaced by a fresh unpacking. The ".ui_version" marker
// is written only after everything was copied, so a failed run is retried next start.
// Unpacking goes through a fresh private folder (0700, a unique name) made inside
// `scratchPath`, a folder of the application's home; the dashboard files are owner-only.
class UiManager {
public:
    static inline const QString version = QStringLiteral("2.7.0");
    static inline const QString defaultAsset = QStringLiteral(":/assets/data/zash.zip");

    UiManager(QString uiPath, QString scratchPath, QString assetPath = defaultAsset);

    // Unpacks on a worker thread. Throws std::runtime_error (after logging it) when the
    // asset cannot be read or unpacked or a file cannot be written.
    QCoro::Task<> initializeUI();

    // Deletes the ui folder with everything in it; failures are only logged.
    void clearUI() const;

    QString markerPath() const;

    // Unpacks the archive into the folder. Refuses a damaged archive and any entry whose
    // path would leave the folder ("../x", "/etc/x"); files are opened without following
    // links and made owner-only.
    static void extractArchive(const QByteArray &zipBytes, const QString &targetDir);

    // Copies the tree of source into target, replacing files of the same name (owner-only).
    // Links and anything else that is neither file nor folder are skipped.
    static void copyDirectory(const QString &source, const QString &target);

private:
    QString m_uiPath;
    QString m_scratchPath;
    QString m_assetPath;
};
