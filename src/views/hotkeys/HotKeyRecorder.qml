import QtQuick
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.HotKeys

// Records one action's binding from the keys pressed: the last physical key with the modifiers
// held. Every key is recorded, Escape included: a tap outside closes it storing nothing; Remove
// stores no binding; Confirm stores a valid one that no other action uses.
CommonDialog {
    id: root

    property HotKeysModel model: null
    property int action: 0

    objectName: "hotKeyRecorder"
    focus: true

    HotKeyRecorderState {
        id: recording

        model: root.model
        action: root.action
    }

    Component.onCompleted: forceActiveFocus()

    // Keys the window would take as shortcuts (Escape is its back action) are keys to record.
    Keys.onShortcutOverride: event => event.accepted = true
    Keys.onPressed: event => {
        event.accepted = true
        recording.press(event.key, event.modifiers, event.nativeScanCode)
    }
    Keys.onReleased: event => {
        event.accepted = true
        recording.release(event.key, event.nativeScanCode)
    }

    Item {
        width: parent.width
        implicitHeight: Math.max(keys.implicitHeight, hint.implicitHeight)

        Text {
            id: hint

            objectName: "pressKeyText"
            anchors.centerIn: parent
            visible: !recording.hasKey
            text: AppLocalizations.pressKeyboard
            font: Theme.textTheme.bodyLarge
            color: root.colors.onSurface
        }
        Flow {
            id: keys

            objectName: "recordedKeys"
            x: Math.max(0, (parent.width - childrenRect.width) / 2)
            width: parent.width
            spacing: 8
            visible: recording.hasKey

            Repeater {
                model: recording.modifierLabels

                KeyboardKeyBox {
                    required property string modelData

                    label: modelData
                }
            }
            Text {
                visible: recording.modifierLabels.length > 0
                height: keyBox.height
                verticalAlignment: Text.AlignVCenter
                text: "+"
                font: Theme.textTheme.titleMedium
                color: root.colors.onSurface
            }
            KeyboardKeyBox {
                id: keyBox

                objectName: "keyBox"
                label: recording.keyLabel
            }
        }
    }

    actions: [
        DialogButton {
            objectName: "removeButton"
            text: AppLocalizations.remove
            onClicked: {
                recording.remove()
                root.done(false)
            }
        },
        DialogButton {
            objectName: "confirmButton"
            text: AppLocalizations.confirm
            // Closed before the binding is checked: the message of a refusal then gives the
            // focus back to the row the recorder was opened from.
            onClicked: {
                root.done(true)
                recording.confirm()
            }
        }
    ]
}
