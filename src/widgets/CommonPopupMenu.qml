import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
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
                repeater.itemAt(i).forceActiveFocus()
                break
            }
        }
    }

    RectangularGlow {
        anchors.fill: card
        glowRadius: 12
        spread: 0
        cornerRadius: 12 + glowRadius
        color: Qt.rgba(0, 0, 0, 0.18)
    }

    Rectangle {
        id: card

        anchors.fill: parent
        radius: 12
        color: root.colors.surfaceContainer
        layer.enabled: true
        layer.smooth: true
        layer.effect: OpacityMask {
            maskSource: Rectangle { width: card.width; height: card.height; radius: 12 }
        }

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

                model: root.items.length

                ItemDelegate {
                    id: row

                    required property int index
                    readonly property PopupMenuItem entry: root.items[index]
                    readonly property color tint: entry.enabled ? root.colors.onSurface
                                                               : Style.opacity(root.colors.onSurface, 30)

                    objectName: "menuRow" + index
                    width: rows.width
                    enabled: entry.enabled
                    focusPolicy: Qt.StrongFocus
                    leftPadding: root.padding
                    topPadding: root.padding
                    bottomPadding: root.padding
                    rightPadding: 64
                    implicitWidth: Math.max(root.minWidth,
                                            leftPadding + rightPadding + content.implicitWidth)
                    KeyNavigation.down: repeater.itemAt(index + 1)
                    KeyNavigation.up: repeater.itemAt(index - 1)
                    Keys.onReturnPressed: root.choose(index)
                    Keys.onEnterPressed: root.choose(index)
                    onClicked: root.choose(index)

                    contentItem: Row {
                        id: content

                        spacing: 16

                        Icon {
                            visible: row.entry.icon !== ""
                            name: row.entry.icon
                            size: 19
                            color: row.tint
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            objectName: "menuLabel"
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.entry.label
                            textFormat: Text.PlainText
                            font.family: Theme.textTheme.bodyMedium.family
                            font.pixelSize: root.fontSize
                            color: row.tint
                        }
                    }

                    // A hairline under every row but the last, taking no space.
                    Rectangle {
                        objectName: "menuDivider"
                        visible: row.index < root.items.length - 1
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        height: 1
                        color: root.colors.outlineVariant
                    }
                }
            }
        }
    }
}
