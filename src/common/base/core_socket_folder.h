#pragma once

#include <QString>

// The folder "/tmp/TavrixSocket_XXXXXX" (0700, a unique name) that holds the Unix-domain
// socket the core connects back to, "core.sock": nothing planted in the shared temporary
// directory can take its place or block it. The folder lives as long as this object. A run
// that was killed cannot remove its own: the next run of the same home removes it
// (removeLeftOver with the folder that run wrote down).
class CoreSocketFolder {
public:
    CoreSocketFolder();
    ~CoreSocketFolder();

    CoreSocketFolder(const CoreSocketFolder &) = delete;
    CoreSocketFolder &operator=(const CoreSocketFolder &) = delete;

    // "<folder>/core.sock"; empty when the folder could not be made.
    QString socketPath() const;
    QString folder() const { return m_folder; }

    // Removes a folder an earlier run left behind, and the socket in it: only a folder this
    // class makes (its place and name, a directory of this user, not a link), and nothing
    // else in it. True when it is gone.
    static bool removeLeftOver(const QString &folder);

private:
    QString m_folder;
};
