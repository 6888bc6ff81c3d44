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
        const line = lineAt(current >= 0 ? current : 0)
        if (line)
            line.forceActiveFocus()
    }

    // The line of option `index`, for the keyboard.
    function lineAt(index) {
        return repeater.itemAt(index)
    }

    Column {
        id: lines

        width: parent.width
        focus: true

        Repeater {
            id: repeater

            // Everything a line shows, so that the lines need nothing from outside.
            model: root.options.map((option, index) => ({
                option: option,
                text: root.textOf(index),
                current: root.value !== undefined && root.value === option,
                dialog: root,
                colors: root.colors
            }))

            ItemDelegate {
                id: line

                required property var modelData
                required property int index
                readonly property bool current: modelData.current

                objectName: "option" + index
                width: parent ? parent.width : 0
                leftPadding: 16
                rightPadding: 16
                topPadding: 12
                bottomPadding: 12
                focusPolicy: Qt.StrongFocus
                KeyNavigation.down: modelData.dialog.lineAt(index + 1)
                KeyNavigation.up: modelData.dialog.lineAt(index - 1)
                Accessible.role: Accessible.RadioButton
                Accessible.name: modelData.text
                Accessible.checkable: true
                Accessible.checked: current
                onClicked: modelData.dialog.done(modelData.option)

                contentItem: Row {
                    spacing: 12

                    Icon {
                        name: line.current ? "check_circle" : "radio_button_unchecked"
                        size: 21
                        color: line.current ? line.modelData.colors.primary
                                            : Style.opacity(line.modelData.colors.onSurfaceVariant, 60)
                    }
                    // The current option scrolls sideways and is never cut; the others end in
                    // an ellipsis.
                    Flickable {
                        width: line.availableWidth - 33
                        height: contentItem.childrenRect.height
                        anchors.verticalCenter: parent.verticalCenter
                        contentWidth: contentItem.childrenRect.width
                        interactive: line.current && contentWidth > width
                        clip: line.current
                        boundsBehavior: Flickable.StopAtBounds

                        Text {
                            objectName: "optionText"
                            width: line.current ? implicitWidth : line.availableWidth - 33
                            text: line.modelData.text
                            textFormat: Text.PlainText
                            elide: line.current ? Text.ElideNone : Text.ElideRight
                            maximumLineCount: 1
                            font: Theme.textTheme.bodyMedium
                            color: line.modelData.colors.onSurface
                        }
                    }
                }
            }
        }
    }
}
