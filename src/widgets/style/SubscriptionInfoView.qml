import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n

// The usage bar of a subscription (anything with upload, download and total in bytes):
// nothing without information or with nothing used of no quota.
Column {
    id: root

    property var subscriptionInfo: null
    property ThemeColors colors: Theme.colors
    readonly property real progress: Style.usageProgress(subscriptionInfo)

    visible: Style.usageVisible(subscriptionInfo)
    spacing: 0

    ProgressBar {
        objectName: "usageBar"
        Accessible.name: AppLocalizations.trafficUsage
        width: root.width
        height: 6
        value: root.progress
        background: Rectangle {
            implicitHeight: 6
            color: Style.opacity(root.colors.primary, 15)
        }
        contentItem: Item {
            implicitHeight: 6

            Rectangle {
                width: parent.width * root.progress
                height: parent.height
                color: root.colors.primary
            }
        }
    }
    Item {
        width: 1
        height: 8
    }
}
