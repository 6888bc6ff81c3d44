/*
 * Accepts a text by returning an empty string, also when no model is set or the model has been
 * destroyed.
 */
#include "widgets/inputs/unique_validator.h"

UniqueValidator::UniqueValidator(QObject *parent)
    : InputValidator(parent)
{
}

void UniqueValidator::setModel(InputRowsModel *model)
{
    if (m_model == model)
        return;
    m_model = model;
    emit modelChanged();
}

QString UniqueValidator::validate(const QString &text) const
{
    if (!m_model || m_model->accepts(text, m_editing))
        return {};
    return m_errorText;
}
