#pragma once

#include "models/hot_key_action.h"
#include "views/hotkeys/hot_keys_model.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The recorder dialog of one action: it starts from the action's binding and records the
// last key pressed with the modifiers held (a modifier's own key does not count as held).
class HotKeyRecorderState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(HotKeysModel *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(int action READ action WRITE setAction NOTIFY actionChanged)
    // The labels to show: the modifiers, then the key; empty without a key.
    Q_PROPERTY(QStringList modifierLabels READ modifierLabels NOTIFY recordingChanged)
    Q_PROPERTY(QString keyLabel READ keyLabel NOTIFY recordingChanged)
    Q_PROPERTY(bool hasKey READ hasKey NOTIFY recordingChanged)

public:
    enum Outcome { Recorded, Ignored };
    Q_ENUM(Outcome)

    explicit HotKeyRecorderState(QObject *parent = nullptr);

    HotKeysModel *model() const { return m_model; }
    void setModel(HotKeysModel *model);
    int action() const { return int(m_recording.action); }
    void setAction(int action);

    const HotKeyAction &recording() const { return m_recording; }
    QStringList modifierLabels() const;
    QString keyLabel() const;
    bool hasKey() const { return m_recording.key.has_value(); }

    // A key press (or repeat) with the modifiers held, recorded by the physical key when the
    // native scan code names one; a key a binding cannot use is ignored. Releases change no
    // recording; they end a held Caps Lock.
    Q_INVOKABLE Outcome press(int key, int modifiers, int nativeScanCode = 0);
    Q_INVOKABLE void release(int key, int nativeScanCode = 0);
    // Stores the recording when it is valid; a refusal is told in the "Tip" dialog.
    Q_INVOKABLE void confirm();
    Q_INVOKABLE void remove();

signals:
    void modelChanged();
    void actionChanged();
    void recordingChanged();

private:
    void seed();

    QPointer<HotKeysModel> m_model;
    HotKeyAction m_recording;
    bool m_capsLockHeld = false;
};
