import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Enums
import Tavrix.Widgets

// The card surface of the application: a pressable outlined (plain) or filled surface with
// rounded corners, an optional header and an overlay shown only while selected. Its content is
// clipped to the card's box; content that reaches the card's edges keeps clear of the rounded
// corners itself (as the charts do), so no mask has to be drawn. Icons in it take the primary
// colour at size 20 unless they set their own. An `interactive` card reports taps with `clicked` and long presses with
// `pressAndHold`; a card that is not interactive is disabled and keeps its resting colours.
// To assistive technology an interactive card is a button named by its header's label (or by
// `Accessible.name`), selected while `isSelected`; a card that is one of a set of choices
// (`choice`: a style option, a theme mode, a colour) is a radio button, checked while selected; a card that is not interactive is no control
// and leaves its content (its header read as text) to be read in its place. Space, Enter and
// Return press an interactive card that has the keyboard focus (Return and Enter as every
// button takes them, ButtonKeys).
AbstractButton {
    id: root

    property bool enterAnimation: false
    property bool isSelected: false
    property bool choice: false
    property bool interactive: false
    property Component selectOverlay: null
    property Info info: null
    property int type: CommonCardType.Plain
    property real radius: 12
    property ThemeColors colors: Theme.colors
    default property alias content: slot.data

    property real _enter: enterAnimation ? 0 : 1

    enabled: interactive
    hoverEnabled: enabled
    padding: 0
    implicitWidth: Math.max(layout.implicitWidth, 1)
    implicitHeight: Math.max(layout.implicitHeight, 1)
    opacity: Motion.fadeScaleEnterOpacity(_enter)
    scale: Motion.fadeScaleEnterScale(_enter)
    Accessible.ignored: !interactive
    Accessible.name: info ? info.label : ""
    Accessible.role: choice ? Accessible.RadioButton : Accessible.Button
    Accessible.checkable: choice
    Accessible.checked: choice && isSelected
    Accessible.selected: !choice && isSelected
    IconTheme.color: colors.primary
    IconTheme.size: 20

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

    Item {
        id: body

        objectName: "cardContent"
        anchors.fill: root
        clip: true

        ColumnLayout {
            id: layout

            anchors.fill: body
            spacing: 0

            Loader {
                id: header

                Layout.fillWidth: true
                active: root.info !== null
                visible: active
                sourceComponent: InfoHeader {
                    bottomPadding: 0
                }
            }
            ContentSlot {
                id: slot

                Layout.fillWidth: true
                Layout.fillHeight: true
            }
        }
        Loader {
            anchors.fill: body
            active: root.isSelected && root.selectOverlay !== null
            sourceComponent: root.selectOverlay
        }
    }
    Binding {
        target: header.item
        property: "info"
        value: root.info
        when: header.item !== null
    }
    Binding {
        target: header.item
        property: "colors"
        value: root.colors
        when: header.item !== null
    }
}
