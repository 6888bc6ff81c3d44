import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets

// A small chip for keywords, tags and quick actions. An action chip is pressed as a whole and
// is disabled without `pressAction`; a delete chip shows a delete icon, and only the icon is
// pressable.
Control {
    id: root

    enum ChipType { Action, Delete }

    property string label
    property var pressAction: null
    property int type: CommonChip.Action
    property Component avatar: null
    property font labelFont: Theme.textTheme.labelLarge
    property color labelColor: colors.onSurfaceVariant
    property ThemeColors colors: Theme.colors

    readonly property bool isAction: type === CommonChip.Action
    readonly property bool pressable: pressAction !== null

    enabled: !isAction || pressable
    hoverEnabled: isAction && pressable
    leftPadding: 8
    rightPadding: isAction ? 8 : 4
    topPadding: 0
    bottomPadding: 0
    implicitHeight: 32
    implicitWidth: leftPadding + rightPadding + row.implicitWidth

    background: Rectangle {
        radius: 8
        color: "transparent"
        border.width: 1
        border.color: root.enabled ? root.colors.outlineVariant : Style.opacity(root.colors.onSurface, 15)

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: root.colors.onSurfaceVariant
            opacity: tap.pressed ? 0.1 : hover.hovered ? 0.08 : 0
        }
    }

    contentItem: RowLayout {
        id: row

        spacing: 0
        opacity: root.enabled ? 1 : 0.38

        Loader {
            active: root.avatar !== null
            visible: active
            sourceComponent: root.avatar
        }
        Text {
            Layout.leftMargin: 4
            Layout.rightMargin: 4
            text: root.label
            textFormat: Text.PlainText
            font: root.labelFont
            color: root.labelColor
        }
        AbstractButton {
            id: deleteButton

            visible: !root.isAction
            enabled: root.pressable
            implicitWidth: 24
            implicitHeight: 24
            onClicked: root.pressAction()
            contentItem: Icon {
                name: "cancel"
                size: 18
                color: root.colors.onSurfaceVariant
                opacity: deleteButton.hovered || deleteButton.pressed ? 1 : 0.8
            }
        }
    }

    HoverHandler {
        id: hover

        enabled: root.isAction && root.pressable
    }
    TapHandler {
        id: tap

        enabled: root.isAction && root.pressable
        onTapped: root.pressAction()
    }
}
