import QtQuick
import Tavrix.Widgets

// A section of a settings list: its rows one under the other with a hairline between each
// two, under a ListHeader with `title` when it has one and there are rows to head.
Item {
    id: root

    property string title
    default property alias rows: rowColumn.data
    property ThemeColors colors: Theme.colors
    readonly property int rowCount: rowColumn.children.length

    implicitWidth: rowColumn.implicitWidth
    implicitHeight: column.implicitHeight

    Column {
        id: column

        width: root.width

        ListHeader {
            objectName: "sectionHeader"
            width: root.width
            visible: root.title !== "" && root.rowCount > 0
            title: root.title
            colors: root.colors
        }
        Column {
            id: rowColumn

            width: root.width
            onChildrenChanged: {
                for (let i = 0; i < children.length; ++i) {
                    children[i].anchors.left = rowColumn.left
                    children[i].anchors.right = rowColumn.right
                }
            }
        }
    }
    // The hairlines take no space: each lies over the top edge of the row below it.
    Repeater {
        model: Array.from(rowColumn.children).slice(1).map(row => ({
            y: rowColumn.y + row.y,
            width: rowColumn.width,
            colors: root.colors
        }))

        Rectangle {
            required property var modelData

            objectName: "sectionDivider"
            y: modelData.y
            width: modelData.width
            height: 1
            color: modelData.colors.outlineVariant
        }
    }
}
