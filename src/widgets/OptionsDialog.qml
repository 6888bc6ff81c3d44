import QtQuick
import QtQuick.Controls
import Tavrix.Widgets

// Picks one of `options`: one line per option in order, the current one (equal to `value`)
// with a filled check mark; a tap on any line, the current one included, closes the dialog
// with that option. Up and Down move between the lines, Enter picks.
CommonDialog {
    id: root

    property var options: []
    // The display text of each option; the option's own text form when not given.
    property var optionTexts: []
    property var value: undefined

    function textOf(index) {
        return index < optionTexts.length ? String(optionTexts[index]) : String(options[index])
    }

    contentLeftPadding: Math.min(8, sidePadding)
    contentRightPadding: Math.min(8, sidePadding)
    contentTopPadding: 16
    contentBottomPadding: 16

    // The keyboard starts on the current option, or on the first.
    Component.onCompleted: {
        const current = options.indexOf(value)
        const line = repeater.itemAt(current >= 0 ? current : 0)
        if (line)
            line.forceActiveFocus()
    }

    Column {
        id: lines

        width: parent.width
        focus: true

        Repeater {
            id: repeater

            model: root.options

            ItemDelegate {
                id: line

                required property var modelData
                required property int index
                readonly property bool current: root.value !== undefined && root.value === modelData

                objectName: "option" + index
                width: lines.width
                leftPadding: 16
                rightPadding: 16
                topPadding: 12
                bottomPadding: 12
                focusPolicy: Qt.StrongFocus
                KeyNavigation.down: repeater.itemAt(index + 1)
                KeyNavigation.up: repeater.itemAt(index - 1)
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: root.done(modelData)

                contentItem: Row {
                    spacing: 12

                    Icon {
                        name: line.current ? "check_circle" : "radio_button_unchecked"
                        size: 21
                        color: line.current ? root.colors.primary
                                            : Style.opacity(root.colors.onSurfaceVariant, 60)
                    }
                    Flickable {
                        id: textBox

                        width: line.availableWidth - 33
                        height: label.implicitHeight
                        anchors.verticalCenter: parent.verticalCenter
                        contentWidth: label.implicitWidth
                        interactive: line.current && contentWidth > width
                        clip: line.current
                        boundsBehavior: Flickable.StopAtBounds

                        Text {
                            id: label

                            objectName: "optionText"
                            width: line.current ? implicitWidth : textBox.width
                            text: root.textOf(line.index)
                            textFormat: Text.PlainText
                            elide: line.current ? Text.ElideNone : Text.ElideRight
                            maximumLineCount: 1
                            font: Theme.textTheme.bodyMedium
                            color: root.colors.onSurface
                        }
                    }
                }
            }
        }
    }
}
