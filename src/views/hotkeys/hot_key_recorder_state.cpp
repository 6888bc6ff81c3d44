/*
 * Holds the binding being recorded for one action until it is confirmed. Setting the model or the
 * action loads the stored binding, and each usable key press then replaces the recording as a
 * whole. Nothing reaches the model before confirm or remove, and the model does the checking. Caps
 * Lock is the one modifier followed across presses and releases, so the dialog has to pass on
 * both.
 */
#include "views/hotkeys/hot_key_recorder_state.h"

#include "common/desktop/keyboard_key_ext.h"
#include "views/hotkeys/hot_key_codes.h"
#include "views/hotkeys/hot_keys_model.h"

HotKeyRecorderState::HotKeyRecorderState(QObject *parent)
    : QObject(parent)
{
}

void HotKeyRecorderState::setModel(HotKeysModel *model)
{
    if (m_model == model)
        return;
    m_model = model;
    // Seeding comes before the signal, so that listeners to modelChanged already read the new
    // model's binding. An unconfirmed recording is dropped.
    seed();
    emit modelChanged();
}

void HotKeyRecorderState::setAction(int action)
{
    // Numbers outside the enum are ignored, which keeps the cast below valid. Setting the same
    // action again keeps the recording in progress.
    if (action < 0 || action >= int(enumCount<HotAction>()) || action == this->action())
        return;
    m_recording.action = HotAction(action);
    seed();
    emit actionChanged();
}

void HotKeyRecorderState::seed()
{
    m_recording = m_model ? m_model->bindingOf(m_recording.action)
                          : HotKeyAction{m_recording.action, std::nullopt, {}};
    emit recordingChanged();
}

QStringList HotKeyRecorderState::modifierLabels() const
{
    QStringList labels;
    if (!m_recording.key)
        return labels;
    for (KeyboardModifier modifier : m_recording.modifiers.items())
        labels << KeyboardKeyExt::modifierLabel(modifier);
    return labels;
}

QString HotKeyRecorderState::keyLabel() const
{
    return m_recording.key ? KeyboardKeyExt::label(std::uint32_t(*m_recording.key)) : QString();
}

HotKeyRecorderState::Outcome HotKeyRecorderState::press(int key, int modifiers, int nativeScanCode)
{
    const auto qtKey = Qt::Key(key);
    const auto held = Qt::KeyboardModifiers(modifiers);
    const Qt::KeyboardModifiers counted =
        held & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier | Qt::ShiftModifier);
    // The physical key comes first and the produced key is the fallback. The default scan code 0
    // gives no usage, so such calls rely on the Qt key alone.
    std::optional<std::uint32_t> usage = HotKeyCodes::usageOfScanCode(quint32(nativeScanCode));
    if (!usage)
        usage = HotKeyCodes::usageOf(qtKey);
    if (!usage)
        return Ignored;
    const std::optional<KeyboardModifier> own = HotKeyCodes::modifierOf(*usage);
    // Must come before the table below, which reads the flag.
    if (own == KeyboardModifier::capsLock)
        m_capsLockHeld = true;
    // Starts without modifiers, so those of an earlier press are not carried over.
    HotKeyAction next{m_recording.action, int(*usage), {}};
    // Qt reports no flag for Caps Lock (only whether it is locked on), so its key is followed.
    const std::pair<bool, KeyboardModifier> order[] = {
        {bool(counted & Qt::AltModifier), KeyboardModifier::alt},
        {m_capsLockHeld, KeyboardModifier::capsLock},
        {bool(counted & Qt::ControlModifier), KeyboardModifier::control},
        {bool(counted & Qt::MetaModifier), KeyboardModifier::meta},
        {bool(counted & Qt::ShiftModifier), KeyboardModifier::shift},
    };
    // The pressed key is left out of its own modifiers: Shift alone is recorded as the key Shift
    // with none, while Ctrl+Shift+A becomes A with control and shift.
    for (const auto &[isHeld, modifier] : order) {
        if (isHeld && own != modifier)
            next.modifiers.insert(modifier);
    }
    m_recording = next;
    emit recordingChanged();
    return Recorded;
}

void HotKeyRecorderState::release(int key, int nativeScanCode)
{
    // Resolves the key in the same order as press, so the Caps Lock that was seen going down is
    // also recognised coming up.
    std::optional<std::uint32_t> usage = HotKeyCodes::usageOfScanCode(quint32(nativeScanCode));
    if (!usage)
        usage = HotKeyCodes::usageOf(Qt::Key(key));
    if (usage && HotKeyCodes::modifierOf(*usage) == KeyboardModifier::capsLock)
        m_capsLockHeld = false;
}

void HotKeyRecorderState::confirm()
{
    if (m_model)
        m_model->confirm(m_recording);
}

void HotKeyRecorderState::remove()
{
    if (m_model)
        m_model->remove(action());
}
