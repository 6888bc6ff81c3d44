import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Tavrix.Widgets

// The card of a popup menu: one row per item, hairline dividers between rows, every row as
// wide as the widest. A tap on an enabled row closes the menu (done) and then triggers the
// item; Up, Down and Enter work the rows from the keyboard.
FocusScope {
    id: root

    property list<PopupMenuItem> items
    property real minWidth: 200
    property real padding: 16
    property real fontSize: 15
    property ThemeColors colors: Theme.colors

    signal done(var value)

    // The row of item `index`, for the keyboard.
    function rowAt(index) {
        return repeater.itemAt(index)
    }

    function choose(index) {
        const item = items[index]
        if (!item || !item.enabled)
            return
        done(index)
        item.triggered()
    }

    implicitWidth: rows.width
    implicitHeight: rows.height

    Component.onCompleted: {
        for (let i = 0; i < repeater.count; ++i) {
            if (root.items[i].enabled) {
                rowAt(i).forceActiveFocus()
                break
            }
        }
    }

    SoftShadow {
        anchors.fill: card
        anchors.margins: -blur
        blur: 12
        cornerRadius: card.radius
        color: Qt.rgba(0, 0, 0, 0.18)
    }

    Rectangle {
        id: card

        anchors.fill: parent
        radius: 12
        color: root.colors.surfaceContainer

        Column {
            id: rows

            width: {
                let widest = 0
                for (let i = 0; i < repeater.count; ++i) {
                    const row = repeater.itemAt(i)
                    if (row)
                        widest = Math.max(widest, row.implicitWidth)
                }
                return widest
            }

            Repeater {
                id: repeater

                // Everything a row shows, so that the rows need nothing from outside.
                model: {
                    const rows = []
                    for (let i = 0; i < root.items.length; ++i) {
                        rows.push({ entry: root.items[i], menu: root, last: i === root.items.length - 1,
                                    padding: root.padding, minWidth: root.minWidth,
                                    fontSize: root.fontSize, colors: root.colors })
                    }
                    return rows
                }

                ItemDelegate {
                    id: row

                    required property var modelData
                    required property int index
                    readonly property color tint: modelData.entry.enabled
                        ? modelData.colors.onSurface : Style.opacity(modelData.colors.onSurface, 30)

                    objectName: "menuRow" + index
                    width: parent ? parent.width : 0
                    enabled: modelData.entry.enabled
                    focusPolicy: Qt.StrongFocus
                    leftPadding: modelData.padding
                    topPadding: modelData.padding
                    bottomPadding: modelData.padding
                    rightPadding: 64
                    implicitWidth: Math.max(modelData.minWidth,
                                            leftPadding + rightPadding + implicitContentWidth)
                    KeyNavigation.down: modelData.menu.rowAt(index + 1)
                    KeyNavigation.up: modelData.menu.rowAt(index - 1)
                    Accessible.name: modelData.entry.label
                    onClicked: modelData.menu.choose(index)

                    // The ripple of the first and the last row follows the card's rounded
                    // corners: it is as round as the card and reaches past the row's inner
                    // edges, where the row cuts it square.
                    background: Item {
                        clip: true

                        Ripple {
                            readonly property real reach: row.index === 0 ? 0 : 12

                            y: -reach
                            width: parent.width
                            height: parent.height + reach + (row.modelData.last ? 0 : 12)
                            clip: visible
                            clipRadius: 12
                            pressed: row.pressed
                            anchor: row
                            active: row.enabled && (row.down || row.visualFocus || row.hovered)
                            color: row.Material.rippleColor
                        }
                    }

                    contentItem: Row {
                        spacing: 16

                        Icon {
                            visible: row.modelData.entry.icon !== ""
                            name: row.modelData.entry.icon
                            size: 19
                            color: row.tint
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            objectName: "menuLabel"
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.modelData.entry.label
                            textFormat: Text.PlainText
                            font.family: Theme.textTheme.bodyMedium.family
                            font.pixelSize: row.modelData.fontSize
                            color: row.tint
                        }
                    }

                    // A hairline under every row but the last, taking no space.
                    Rectangle {
                        objectName: "menuDivider"
                        visible: !row.modelData.last
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        height: 1
                        color: row.modelData.colors.outlineVariant
                    }
                }
            }
        }
    }
}
