#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Checks the text of a dialog field: the error text to show, or an empty text when the text
// is fine. Screens give their dialogs a subclass.
class InputValidator : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit InputValidator(QObject *parent = nullptr);

    Q_INVOKABLE virtual QString validate(const QString &text) const;
};
