/*
 * Holds the five port texts while they are edited and writes them to the core-configuration
 * overrides only as a complete, valid set. setSource() fills the texts, setText() changes one and
 * marks it as touched, and errors() reports on touched fields alone. submit() touches all fields,
 * runs the same fieldError() check and converts the texts to numbers. Texts, touched flags and
 * labels are all indexed by the Field enum.
 */
#include "views/settings/ports_form.h"

#include "cells/config_cells.h"
#include "l10n/app_localizations.h"
#include "models/app_defaults.h"
#include "views/settings/settings_source.h"
#include "views/settings/settings_validators.h"

namespace {
constexpr int kMinPort = 1024;
constexpr int kMaxPort = 49151;

QString labelOf(int field)
{
    const AppLocalizations &texts = AppLocalizations::instance();
    switch (field) {
    case PortsForm::Mixed:
        return texts.mixedPort();
    case PortsForm::Http:
        return texts.port();
    case PortsForm::Socks:
        return texts.socksPort();
    case PortsForm::Redir:
        return texts.redirPort();
    default:
        return texts.tproxyPort();
    }
}
} // namespace

PortsForm::PortsForm(QObject *parent)
    : QObject(parent)
    , m_texts(FieldCount)
    , m_touched(FieldCount, false)
{
    // Labels and errors are formatted on each read and both notify through textsChanged, so this
    // one signal refreshes them in the new language.
    connect(&AppLocalizations::instance(), &AppLocalizations::languageChanged, this,
            &PortsForm::textsChanged);
}

void PortsForm::setSource(SettingsSource *source)
{
    // Setting the same source again must not overwrite what the user has typed.
    if (m_source == source)
        return;
    m_source = source;
    if (source) {
        const ClashConfig &config = source->config().patchClashConfig()->value();
        // The order must follow the Field enum, because the other methods index m_texts by it.
        m_texts = {QString::number(config.mixedPort), QString::number(config.port),
                   QString::number(config.socksPort), QString::number(config.redirPort),
                   QString::number(config.tproxyPort)};
        m_touched.fill(false);
    }
    emit sourceChanged();
    emit textsChanged();
}

QStringList PortsForm::labels() const
{
    QStringList labels;
    for (int field = 0; field < FieldCount; ++field)
        labels << labelOf(field);
    return labels;
}

QStringList PortsForm::errors() const
{
    QStringList errors;
    for (int field = 0; field < FieldCount; ++field)
        errors << (m_touched[field] ? fieldError(field, m_texts) : QString());
    return errors;
}

void PortsForm::setExpanded(bool expanded)
{
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    emit expandedChanged();
}

QString PortsForm::fieldError(int field, const QStringList &texts)
{
    // The list must hold all five texts, since the conflict check below reads every one of them.
    if (field < 0 || field >= FieldCount || texts.size() != FieldCount)
        return {};
    const AppLocalizations &l10n = AppLocalizations::instance();
    const QString &text = texts[field];
    const QString label = labelOf(field);
    if (text.isEmpty())
        return l10n.emptyTip(label);
    const std::optional<int> port = parseWholeNumber(text);
    if (!port)
        return l10n.numberTip(label);
    // Zero turns a port off, which the mixed port does not allow. Returning here also skips the
    // conflict check, so several ports can be 0 at once.
    if (field != Mixed && *port == 0)
        return {};
    // Both limits are included: 1023 fails, 1024 and 49151 pass.
    if (*port < kMinPort || *port > kMaxPort)
        return l10n.portTip(label);
    // Each field is compared with all the others, so with 7890 in both the mixed and the HTTP
    // field, both report the conflict.
    const QString trimmed = text.trimmed();
    for (int other = 0; other < FieldCount; ++other) {
        if (other != field && texts[other].trimmed() == trimmed)
            return l10n.portConflictTip();
    }
    return {};
}

void PortsForm::setText(int field, const QString &text)
{
    if (field < 0 || field >= FieldCount)
        return;
    m_touched[field] = true;
    if (m_texts[field] == text)
        return;
    m_texts[field] = text;
    emit textsChanged();
}

bool PortsForm::submit()
{
    // Marking every field first lets errors() show the messages of fields the user never edited.
    m_touched.fill(true);
    emit textsChanged();
    bool hiddenFails = false;
    bool fails = false;
    for (int field = 0; field < FieldCount; ++field) {
        // The loop does not stop at the first failure: a hidden field may fail as well as the
        // mixed one, and the form must then expand.
        if (!fieldError(field, m_texts).isEmpty()) {
            fails = true;
            hiddenFails = hiddenFails || field != Mixed;
        }
    }
    if (hiddenFails)
        setExpanded(true);
    if (fails || !m_source)
        return false;
    ValueCell<ClashConfig> &patch = *m_source->config().patchClashConfig();
    ClashConfig next = patch.value();
    // Dereferencing is valid because fieldError() returned no message for any field, which it does
    // only after the text has parsed.
    next.mixedPort = *parseWholeNumber(m_texts[Mixed]);
    next.port = *parseWholeNumber(m_texts[Http]);
    next.socksPort = *parseWholeNumber(m_texts[Socks]);
    next.redirPort = *parseWholeNumber(m_texts[Redir]);
    next.tproxyPort = *parseWholeNumber(m_texts[Tproxy]);
    patch.setValue(next);
    emit done();
    return true;
}

void PortsForm::reset()
{
    if (!m_source)
        return;
    ValueCell<ClashConfig> &patch = *m_source->config().patchClashConfig();
    ClashConfig next = patch.value();
    // The mixed port needs a real number here, as 0 is accepted only for the other four.
    next.mixedPort = m_source->appDefaults().mixedPort;
    next.port = 0;
    next.socksPort = 0;
    next.redirPort = 0;
    next.tproxyPort = 0;
    patch.setValue(next);
    emit done();
}
