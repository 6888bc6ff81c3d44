import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets

// The card surface of the application: a pressable outlined (plain) or filled surface with
// rounded corners, an optional header and an overlay shown only while selected. Without
// `pressAction` and `longPressAction` it is disabled and keeps its resting colours.
AbstractButton {
    id: root

    property bool enterAnimation: false
    property bool isSelected: false
    property var pressAction: null
    property var longPressAction: null
    property Component selectOverlay: null
    property Info info: null
    property int type: CardStyle.Plain
    property real radius: 12
    property ThemeColors colors: Theme.colors
    default property alias content: slot.data

    property real _enter: enterAnimation ? 0 : 1

    enabled: pressAction !== null || longPressAction !== null
    hoverEnabled: enabled
    padding: 0
    implicitWidth: Math.max(layout.implicitWidth, 1)
    implicitHeight: Math.max(layout.implicitHeight, 1)
    opacity: Motion.fadeScaleEnterOpacity(_enter)
    scale: Motion.fadeScaleEnterScale(_enter)

    onClicked: if (pressAction) pressAction()
    onPressAndHold: if (longPressAction) longPressAction()
    Component.onCompleted: if (enterAnimation) enterRun.start()

    NumberAnimation {
        id: enterRun

        target: root
        property: "_enter"
        from: 0
        to: 1
        duration: Motion.enter
        easing.type: Easing.BezierSpline
        easing.bezierCurve: Motion.easeInOut
    }

    CardStyle {
        id: cardStyle

        colors: root.colors
        type: root.type
        selected: root.isSelected
        interacting: root.enabled && (root.hovered || root.visualFocus || root.pressed)
    }

    background: Rectangle {
        radius: root.radius
        color: cardStyle.background
        border.width: cardStyle.borderWidth
        border.color: cardStyle.borderColor

        Rectangle {
            anchors.fill: parent
            radius: root.radius
            color: root.colors.primary
            opacity: !root.enabled ? 0 : root.pressed ? 0.1 : (root.hovered || root.visualFocus) ? 0.08 : 0
        }
    }

    contentItem: Item {
        ColumnLayout {
            id: layout

            anchors.fill: parent
            spacing: 0

            Loader {
                Layout.fillWidth: true
                active: root.info !== null
                visible: active
                sourceComponent: InfoHeader {
                    info: root.info
                    colors: root.colors
                    iconSize: 20
                    bottomPadding: 0
                }
            }
            Item {
                id: slot

                Layout.fillWidth: true
                Layout.fillHeight: true
                implicitWidth: children.length > 0 ? children[0].implicitWidth : 0
                implicitHeight: children.length > 0 ? children[0].implicitHeight : 0
                onChildrenChanged: {
                    for (let i = 0; i < children.length; ++i)
                        children[i].anchors.fill = slot
                }
            }
        }
        Loader {
            anchors.fill: parent
            active: root.isSelected && root.selectOverlay !== null
            sourceComponent: root.selectOverlay
        }
    }
}
