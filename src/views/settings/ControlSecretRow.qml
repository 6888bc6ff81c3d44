import QtQuick
import Tavrix.L10n
import Tavrix.Views.Settings

// The control secret: masked (one bullet per character) unless the eye is toggled, with a
// copy button while there is one; without a secret, what it is for. A tap asks to edit it.
SettingsRow {
    id: root

    property GeneralSettingsModel model: null
    property bool revealed: false

    signal editRequested()

    iconName: "password"
    title: AppLocalizations.controlSecret
    subtitle: !model || !model.hasSecret ? AppLocalizations.controlSecretDesc
                                         : revealed ? model.secret : model.maskedSecret
    interactive: true
    trailing: model && model.hasSecret ? secretButtons : null
    onClicked: editRequested()

    Component {
        id: secretButtons

        SecretButtons {}
    }
    Binding {
        target: root.trailingItem
        property: "revealed"
        value: root.revealed
        when: root.trailingItem !== null
    }
    Connections {
        target: root.trailingItem as SecretButtons

        function onToggled() {
            root.revealed = !root.revealed
        }
        function onCopied() {
            if (root.model)
                root.model.copySecret()
        }
    }
}
