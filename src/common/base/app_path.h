#pragma once

#include <QString>

#include <stdexcept>

// The directories the application keeps its files in. The roots come from the platform's
// standard directories, which Qt knows at once, so every getter is synchronous; tests
// install roots of their own (temporary directories) with AppPath::setInstanceRoots().
class AppPath {
public:
    struct Roots {
        QString supportDirectory;    // the application-support directory: its home
        QString downloadsDirectory;  // the user's downloads (starting folder of file dialogs)
        QString temporaryDirectory;  // the platform's temporary directory
        QString executableDirectory; // where the running executable (and PelmoCore) lives
    };

    // Thrown by a getter whose root the platform could not give, and for an id or a name
    // that would point outside its folder.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    explicit AppPath(Roots roots);

    QString homeDirPath() const;
    QString profilesPath() const;
    // The encrypted profile file of a profile: profiles/<id>.yaml.
    QString getProfilePath(const QString &profileId) const;
    // Where the core keeps one remote provider of a profile:
    // profiles/providers/<id>/<type>/<md5 of url>; type is "proxies" or "rules".
    QString getProvidersFilePath(const QString &profileId, const QString &type,
                                 const QString &url) const;
    QString uiPath() const;
    QString sharedPreferencesPath() const;
    QString lockFilePath() const;
    QString tempPath() const;
    QString downloadDirPath() const;
    QString executableDirPath() const;
    static QString executableExtension();
    QString corePath() const;
    // The program that runs user scripts, beside the core.
    QString scriptRunnerPath() const;

    const Roots &roots() const { return m_roots; }

    // The platform's standard directories for this application.
    static Roots standardRoots();

    // The process-wide instance (`appPath`), built from standardRoots() on first use.
    static const AppPath &instance();
    // Replaces the process-wide roots (tests and isolated runs).
    static void setInstanceRoots(Roots roots);

    // A name from stored or imported data as one path element; throws Error for empty,
    // ".", "..", or a name holding "/", "\" or NUL.
    static QString checkedName(const QString &name, const char *what);

private:
    static QString required(const QString &root, const char *what);

    Roots m_roots;
};
