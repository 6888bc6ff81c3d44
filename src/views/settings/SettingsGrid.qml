import QtQuick
import Tavrix.Widgets

// A section of settings rows under a header: one row per line, or two rows per line (the
// left and right halves, aligned to the top; an odd last row takes the left half), with a
// hairline between two lines. Only the visible SettingsRows take part.
Item {
    id: root

    property string title
    property int columns: 1
    default property alias rows: grid.data
    property ThemeColors colors: Theme.colors
    // The rows laid out, in order.
    property var _rows: []

    function _update() {
        const rows = []
        for (let i = 0; i < grid.children.length; ++i) {
            const child = grid.children[i]
            if (child.settingsRow === true) {
                child.width = grid.width / root.columns
                if (child.visible)
                    rows.push(child)
            }
        }
        _rows = rows
    }

    // Without a shown row the section takes no space, header included.
    implicitHeight: _rows.length > 0 ? header.height + grid.height : 0
    onWidthChanged: _update()
    onColumnsChanged: _update()

    ListHeader {
        id: header

        objectName: "sectionHeader"
        width: root.width
        visible: root.title !== "" && root._rows.length > 0
        height: visible ? implicitHeight : 0
        title: root.title
        colors: root.colors
    }
    Flow {
        id: grid

        y: header.height
        width: root.width
        onChildrenChanged: root._update()
        onPositioningComplete: root._update()
    }
    // The hairlines take no space: each lies over the top edge of a line.
    Repeater {
        model: root._rows.filter((row, index) => index > 0 && index % root.columns === 0)
                         .map(row => ({ y: grid.y + row.y, width: root.width,
                                        colors: root.colors }))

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
