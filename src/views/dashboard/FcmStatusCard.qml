import QtQuick
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Dashboard

// For how many minutes a connection to the mobile push-messaging service has been open, from
// the core's connections every five seconds; a click explains the figure.
StatusCard {
    id: root

    objectName: "fcmStatusCard"
    interactive: true
    info: Info {
        label: "FCM"
        icon: "cloud_queue"
    }
    onClicked: Navigator.showDialog(tipDialog)

    FcmStatusModel {
        id: fcm

        context: DashboardContext
        source: StatusSource
    }
    Component {
        id: tipDialog

        CommonDialog {
            id: dialog

            title: "FCM"

            Text {
                width: parent.width
                text: AppLocalizations.fcmTip
                wrapMode: Text.Wrap
                font: Theme.textTheme.bodyMedium
                color: Theme.colors.onSurface
            }

            actions: [
                DialogButton {
                    text: AppLocalizations.confirm
                    onClicked: dialog.done(true)
                }
            ]
        }
    }

    Row {
        anchors.bottom: parent.bottom
        spacing: 4

        Text {
            id: minutes

            objectName: "fcmText"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            text: fcm.text
            font: fcm.active ? Theme.textTheme.bodyLarge : Theme.textTheme.bodyMedium
            color: Theme.colors.onSurface
        }
        Text {
            anchors.baseline: minutes.baseline
            visible: fcm.active
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            text: " Minutes"
            font: Theme.textTheme.bodyMedium
            color: Theme.colors.onSurfaceVariant
        }
    }
}
