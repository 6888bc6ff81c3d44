import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.CoreSettings

// The editor of a list or map row as a page titled like the row; it shows the stored value
// again after every write. A list with a default offers to put it back.
AdaptiveSheetScaffold {
    id: root

    property SettingsRows rows: null
    property int row: -1
    property bool isMap: false
    property bool resettable: false

    objectName: "rowListPage"
    actions: [
        ToolbarIconButton {
            objectName: "resetListButton"
            visible: root.resettable
            iconName: "replay"
            ToolTip.text: AppLocalizations.reset
            ToolTip.visible: hovered
            onClicked: root.rows.resetItems(root.row)
        }
    ]

    Item {
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        implicitHeight: 400

        ListInputPage {
            objectName: "listEditor"
            anchors.fill: parent
            visible: !root.isMap
            title: root.title
            items: root.rows && !root.isMap ? (root.rows.revision, root.rows.items(root.row)) : []
            onChanged: items => root.rows.setItems(root.row, items)
        }
        MapInputPage {
            objectName: "mapEditor"
            anchors.fill: parent
            visible: root.isMap
            title: root.title
            entries: root.rows && root.isMap ? (root.rows.revision, root.rows.entries(root.row))
                                             : []
            onChanged: entries => root.rows.setEntries(root.row, entries)
        }
    }
}
