import QtQuick
import Tavrix.Enums
import Tavrix.Widgets
import Tavrix.L10n

// The keep-awake lock; a click explains it.
SwitchCard {
    id: root

    property Route _route: null

    objectName: "switchCard_" + kind
    kind: DashboardWidget.WakelockSwitch
    label: AppLocalizations.wakelock
    iconName: "lightbulb_outline"
    rowLabel: AppLocalizations.switchLabel
    onClicked: {
        if (_route)
            return
        _route = Navigator.showDialog(explanation, {})
        _route.done.connect(() => root._route = null)
    }

    Component {
        id: explanation

        CommonDialog {
            id: dialog

            objectName: "wakelockDialog"
            title: AppLocalizations.wakelock

            Text {
                width: parent.width
                text: AppLocalizations.wakelockDescription
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.textTheme.bodyMedium
                color: Theme.colors.onSurface
            }

            actions: [
                DialogButton {
                    objectName: "confirmButton"
                    text: AppLocalizations.confirm
                    onClicked: dialog.done(true)
                }
            ]
        }
    }
}
