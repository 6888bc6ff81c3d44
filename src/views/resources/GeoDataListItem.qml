import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Resources

// One geodata file: its label; the file's size and age, its address and the Edit and Sync chips
// (a spinner while the file downloads). No address, no second line at all. The chips act
// through the row's model (`geoItems`).
Item {
    id: root

    required property GeoItemsModel geoItems
    required property int index
    required property string label
    required property string url
    required property string defaultUrl
    required property bool hasUrl
    required property string fileDesc
    required property bool busy
    property ThemeColors colors: Theme.colors

    implicitHeight: column.implicitHeight + 8 + 2 * 12

    Column {
        id: column

        x: 16
        y: 16
        width: root.width - 32

        Text {
            objectName: "geoLabel"
            width: parent.width
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            text: root.label
            textFormat: Text.PlainText
            font: Theme.textTheme.bodyLarge
            color: root.colors.onSurface
        }
        Column {
            width: parent.width
            visible: root.hasUrl

            Text {
                objectName: "fileDesc"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                // No file yet: nothing to read.
                Accessible.ignored: text === ""
                width: parent.width
                height: Theme.measure.bodyMediumHeight
                text: root.fileDesc
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.textTheme.bodyMedium
                color: root.colors.onSurfaceVariant
            }
            Text {
                objectName: "url"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                width: parent.width
                topPadding: 4
                text: root.url
                textFormat: Text.PlainText
                wrapMode: Text.WrapAnywhere
                font: Theme.textTheme.bodyMedium
                color: Style.opacity(root.colors.onSurfaceVariant, 80)
            }
            Flow {
                width: parent.width
                topPadding: 12
                spacing: 12

                CommonChip {
                    objectName: "editChip"
                    interactive: true
                    label: AppLocalizations.edit
                    target: root.label
                    avatar: Component { Icon { name: "edit"; size: 18 } }
                    onClicked: root.geoItems.requestEdit(root.index)
                }
                CommonChip {
                    objectName: "syncChip"
                    visible: !root.busy
                    interactive: true
                    label: AppLocalizations.sync
                    target: root.label
                    avatar: Component { Icon { name: "sync"; size: 18 } }
                    onClicked: root.geoItems.sync(root.index)
                }
                Spinner {
                    objectName: "syncSpinner"
                    Accessible.name: AppLocalizations.loading
                    visible: root.busy
                    running: visible
                    width: 30
                    height: 30
                    padding: 0
                }
            }
        }
    }
}
