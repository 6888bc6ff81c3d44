#pragma once

#include "models/record/record_header.h"

#include <QString>

// WebDAV backup settings. The password is a secret: it is never written into the stored
// configuration nor shown in the string form. A password that an older stored form holds
// is still read; keeping it elsewhere is the owner's business (the credential store).
struct DAV {
    QString uri;
    QString user;
    QString password;
    QString fileName = QStringLiteral("backup.zip");

    bool operator==(const DAV &) const = default;
    QString toString() const;
};

TAVRIX_RECORD_JSON(DAV);
