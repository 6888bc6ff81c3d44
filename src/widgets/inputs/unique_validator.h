#pragma once

#include "widgets/inputs/input_rows_model.h"
#include "widgets/inputs/input_validator.h"

#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The editors' uniqueness check: a text is refused with `errorText` when another entry of
// `model` already has it as its key; the entry being edited (`editing`, undefined when adding)
// may keep its own.
class UniqueValidator : public InputValidator {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(InputRowsModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QVariant editing MEMBER m_editing NOTIFY editingChanged)
    Q_PROPERTY(QString errorText MEMBER m_errorText NOTIFY errorTextChanged)

public:
    explicit UniqueValidator(QObject *parent = nullptr);

    InputRowsModel *model() const { return m_model; }
    void setModel(InputRowsModel *model);

    QString validate(const QString &text) const override;

signals:
    void modelChanged();
    void editingChanged();
    void errorTextChanged();

private:
    QPointer<InputRowsModel> m_model;
    QVariant m_editing;
    QString m_errorText;
};
