#pragma once

#include <QString>

// The path of the Unix-domain socket the core connects back to: "core.sock" in a folder
// "/tmp/TavrixSocket_XXXXXX" that this process creates once (0700, a unique name), so
// nothing planted in the shared temporary directory can take its place or block it.
// Empty when the folder cannot be made.
QString unixSocketPath();
