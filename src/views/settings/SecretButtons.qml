import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n

// The control secret row's buttons: show or hide the secret, copy it.
Row {
    id: root

    property bool revealed: false

    signal toggled()
    signal copied()

    ToolbarIconButton {
        objectName: "revealSecretButton"
        iconName: root.revealed ? "visibility_off" : "visibility"
        ToolTip.text: root.revealed ? AppLocalizations.hidePassword : AppLocalizations.showPassword
        ToolTip.visible: hovered
        onClicked: root.toggled()
    }
    ToolbarIconButton {
        objectName: "copySecretButton"
        iconName: "content_copy"
        ToolTip.text: AppLocalizations.copy
        ToolTip.visible: hovered
        onClicked: root.copied()
    }
}
