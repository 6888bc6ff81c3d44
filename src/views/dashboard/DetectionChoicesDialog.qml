import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.L10n

// The network detection card's choices; picking one closes the dialog with its name
// ("refresh", "domestic" or "privacy"). Tab walks the rows, Enter or Space picks one.
CommonDialog {
    id: root

    title: AppLocalizations.ipClickBehavior
    Component.onCompleted: refreshRow.forceActiveFocus()

    ChoiceRow {
        id: refreshRow

        objectName: "choice_refresh"
        iconName: "sync"
        label: AppLocalizations.manualRefreshIp
        onClicked: root.done("refresh")
    }
    ChoiceRow {
        objectName: "choice_domestic"
        iconName: "public"
        label: AppLocalizations.switchToDomesticIp
        onClicked: root.done("domestic")
    }
    ChoiceRow {
        objectName: "choice_privacy"
        iconName: "shield"
        label: AppLocalizations.ipPrivacyProtection
        onClicked: root.done("privacy")
    }

    component ChoiceRow: ItemDelegate {
        id: row

        property string iconName
        property string label

        width: parent ? parent.width : 0
        focusPolicy: Qt.StrongFocus
        activeFocusOnTab: true
        text: label
        Accessible.name: label

        contentItem: RowLayout {
            spacing: 16

            Icon {
                name: row.iconName
                color: Theme.colors.onSurfaceVariant
            }
            Text {
                Layout.fillWidth: true
                text: row.label
                elide: Text.ElideRight
                font: Theme.textTheme.bodyLarge
                color: Theme.colors.onSurface
            }
        }
    }
}
