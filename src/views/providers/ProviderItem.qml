import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n

// One provider: its name; its usage, age and entry count; the usage bar when the provider
// has subscription figures; the Upload chip and, for a provider the core downloads, the Sync
// chip (a spinner while it refreshes).
Item {
    id: root

    required property int index
    required property string name
    required property string description
    required property var subscription
    required property bool canSync
    required property bool updating
    property ThemeColors colors: Theme.colors

    signal syncRequested()
    signal uploadRequested()

    objectName: "provider_" + name
    implicitHeight: column.implicitHeight + 2 * 12

    Column {
        id: column

        x: 16
        y: 12
        width: root.width - 32
        spacing: 4

        Text {
            objectName: "providerName"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            width: parent.width
            text: root.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Theme.textTheme.bodyLarge
            color: root.colors.onSurface
        }
        Text {
            objectName: "providerDescription"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            width: parent.width
            text: root.description
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.textTheme.bodyMedium
            color: root.colors.onSurfaceVariant
        }
        SubscriptionInfoView {
            width: parent.width
            topPadding: 4
            subscriptionInfo: root.subscription
        }
        Flow {
            width: parent.width
            topPadding: 4
            spacing: 12

            CommonChip {
                objectName: "uploadChip"
                interactive: true
                label: AppLocalizations.upload
                target: root.name
                avatar: Component { Icon { name: "upload"; size: 18 } }
                onClicked: root.uploadRequested()
            }
            CommonChip {
                objectName: "syncChip"
                visible: root.canSync && !root.updating
                interactive: true
                label: AppLocalizations.sync
                target: root.name
                avatar: Component { Icon { name: "sync"; size: 18 } }
                onClicked: root.syncRequested()
            }
            Spinner {
                objectName: "syncSpinner"
                Accessible.name: AppLocalizations.loading
                visible: root.canSync && root.updating
                running: visible
                width: 30
                height: 30
                padding: 0
            }
        }
    }
}
