import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.ThemeSettings

// Picks a colour on the wheel, with a preview button in the scheme generated from it;
// Confirm closes with the colour, Cancel with nothing.
CommonDialog {
    id: root

    property color picked: "#00000000"
    property ThemeSettingsModel model: null

    objectName: "paletteDialog"
    title: AppLocalizations.palette

    Column {
        width: parent.width
        topPadding: 8
        spacing: 24

        PaletteWheel {
            objectName: "paletteWheel"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(250, parent.width)
            height: width
            color: root.picked
            onColorEdited: value => root.picked = value
        }
        PrimaryColorBox {
            id: preview

            anchors.horizontalCenter: parent.horizontalCenter
            implicitWidth: previewButton.implicitWidth
            implicitHeight: previewButton.implicitHeight
            primaryColor: root.picked

            Button {
                id: previewButton

                objectName: "colorPreview"
                highlighted: true
                focusPolicy: Qt.NoFocus
                text: root.model !== null ? root.model.hex(root.picked) : ""
                Material.accent: preview.colors.primary
                Material.foreground: preview.colors.onPrimary
            }
        }
    }

    actions: [
        DialogButton {
            objectName: "cancelButton"
            text: AppLocalizations.cancel
            onClicked: Navigator.dismiss(Navigator.routeOf(root))
        },
        DialogButton {
            objectName: "confirmButton"
            text: AppLocalizations.confirm
            onClicked: root.done(root.picked)
        }
    ]
}
