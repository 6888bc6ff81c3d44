#pragma once

#include <QString>

// The path of the Unix-domain socket the core connects back to:
// "/tmp/TavrixSocket_<n>.sock", n drawn once per process from 0 to 9999.
QString unixSocketPath();
