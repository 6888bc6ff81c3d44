#pragma once

#include "views/scripts/scripts_model.h"
#include "widgets/inputs/input_validator.h"

#include <QPointer>

// The name dialog of a script save: not empty, and not the name of another script.
class ScriptNameValidator : public InputValidator {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ScriptsModel *model MEMBER m_model NOTIFY modelChanged)
    // The script being named; empty for a new one.
    Q_PROPERTY(QString scriptId MEMBER m_scriptId NOTIFY scriptIdChanged)

public:
    explicit ScriptNameValidator(QObject *parent = nullptr);

    QString validate(const QString &text) const override;

signals:
    void modelChanged();
    void scriptIdChanged();

private:
    QPointer<ScriptsModel> m_model;
    QString m_scriptId;
};
