#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What the account host hands the panel's account page: the provider's website from the
// remote configuration (its fallback's when none was loaded).
class AccountHostModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString websiteUrl READ websiteUrl CONSTANT)

public:
    using QObject::QObject;

    static QString websiteUrl();
};
