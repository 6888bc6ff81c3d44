#pragma once

#include <QCoro/QCoroTask>
#include <QString>

// Plain temporary copies of encrypted profile files, which the core reads by path. The
// profile store provides them; the core link only asks for one and deletes it afterwards.
class ProfileTempCopies {
public:
    virtual ~ProfileTempCopies() = default;

    // The path of a new plain copy of the profile's file; fails when the profile has no file.
    virtual QCoro::Task<QString> decryptToTemp(QString profileId) = 0;
    // Deletes one plain copy; never fails.
    virtual QCoro::Task<> cleanup(QString path) = 0;
};
