import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Settings

// The test URL: the override switch (written at once, the dialog stays), the presets (a tap
// closes with the preset's index) and the custom address (closes with -1, for the page to ask
// for it).
CommonDialog {
    id: root

    property GeneralSettingsModel model: null

    title: AppLocalizations.testUrl
    contentLeftPadding: Math.min(8, sidePadding)
    contentRightPadding: Math.min(8, sidePadding)

    Component.onCompleted: overrideSwitch.forceActiveFocus()

    Item {
        width: parent.width
        height: 56

        Text {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.right: overrideSwitch.left
            anchors.verticalCenter: parent.verticalCenter
            text: AppLocalizations.overrideTestUrl
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font: Theme.textTheme.bodyLarge
            color: root.colors.onSurface
        }
        Switch {
            id: overrideSwitch

            objectName: "overrideSwitch"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            checked: root.model ? root.model.overrideTestUrl : false
            onToggled: {
                const value = checked
                checked = Qt.binding(() => root.model ? root.model.overrideTestUrl : false)
                if (root.model)
                    root.model.setOverrideTestUrl(value)
            }
        }
    }
    Repeater {
        // Everything a line shows, so that the lines need nothing from outside.
        model: Array.from(root.model ? root.model.testUrlPresets : []).map((url, index) => ({
            text: url,
            answer: index,
            current: root.model !== null && root.model.testUrl === url,
            dialog: root
        })).concat([{
            text: AppLocalizations.customUrl,
            answer: -1,
            current: root.model !== null && root.model.customTestUrl,
            dialog: root
        }])

        ItemDelegate {
            id: line

            required property var modelData
            required property int index

            objectName: modelData.answer < 0 ? "customUrlOption" : "presetOption" + index
            width: parent ? parent.width : 0
            leftPadding: 16
            rightPadding: 16
            focusPolicy: Qt.StrongFocus
            onClicked: modelData.dialog.done(modelData.answer)

            contentItem: Row {
                spacing: 12

                Icon {
                    objectName: "optionMark"
                    name: line.modelData.current ? "check_circle" : "radio_button_unchecked"
                    size: 21
                    color: line.modelData.current
                           ? line.modelData.dialog.colors.primary
                           : Style.opacity(line.modelData.dialog.colors.onSurfaceVariant, 60)
                }
                // The current address scrolls sideways and is never cut; the others end in
                // an ellipsis.
                Flickable {
                    width: line.availableWidth - 33
                    height: contentItem.childrenRect.height
                    anchors.verticalCenter: parent.verticalCenter
                    contentWidth: contentItem.childrenRect.width
                    interactive: line.modelData.current && contentWidth > width
                    clip: true
                    boundsBehavior: Flickable.StopAtBounds

                    Text {
                        width: line.modelData.current ? implicitWidth : line.availableWidth - 33
                        text: line.modelData.text
                        textFormat: Text.PlainText
                        elide: line.modelData.current ? Text.ElideNone : Text.ElideRight
                        maximumLineCount: 1
                        font: Theme.textTheme.bodyMedium
                        color: line.modelData.dialog.colors.onSurface
                    }
                }
            }
        }
    }
}
