/*
 * Holds the state of a form's request; each setter signals only a real change, after storing it.
 */
#include "views/panel_page/panel_form_model.h"

PanelFormModel::PanelFormModel(QObject *parent)
    : QObject(parent)
{
}

void PanelFormModel::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

void PanelFormModel::setErrorText(const QString &text)
{
    if (m_errorText == text)
        return;
    m_errorText = text;
    emit errorTextChanged();
}
