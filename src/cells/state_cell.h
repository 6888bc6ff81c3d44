#pragma once

#include <QObject>
#include <QVariant>

// A watchable cell holding one value. C++ code uses the typed ValueCell<T>; QML binds to
// `value` and hears `valueChanged` like any property.
class StateCell : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariant value READ variantValue WRITE setVariantValue NOTIFY valueChanged)

public:
    using QObject::QObject;

    virtual QVariant variantValue() const = 0;
    virtual void setVariantValue(const QVariant &value) = 0;

signals:
    void valueChanged();
};
