import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Enums
import Tavrix.Widgets
import Tavrix.L10n

// A small chip for keywords, tags and quick actions: a rounded outline with its content inset
// clear of the corners (so it needs no mask, and no offscreen layer of its own). An action chip
// is pressed as a whole; a delete chip shows a delete icon, and only the icon is pressable.
// Either reports the press with `clicked` while `interactive`; an action chip that is not
// interactive is shown disabled. To assistive technology an action chip is a button named by its
// label, a delete chip a text with a delete button.
Control {
    id: root

    property string label
    property bool interactive: false
    property int type: ChipType.Action
    property Component avatar: null
    property font labelFont: Theme.textTheme.labelLarge
    property color labelColor: colors.onSurfaceVariant
    property ThemeColors colors: Theme.colors

    readonly property bool isAction: type === ChipType.Action

    signal clicked

    enabled: !isAction || interactive
    hoverEnabled: isAction && interactive
    leftPadding: 8
    rightPadding: isAction ? 8 : 4
    topPadding: 0
    bottomPadding: 0
    implicitHeight: 32
    implicitWidth: leftPadding + rightPadding + row.implicitWidth
    Accessible.role: isAction ? Accessible.Button : Accessible.StaticText
    Accessible.name: label
    Accessible.onPressAction: if (isAction && interactive) clicked()
    // An action chip takes the keyboard as a button does.
    focusPolicy: isAction && interactive ? Qt.StrongFocus : Qt.NoFocus
    Keys.onSpacePressed: event => _pressKey(event)
    Keys.onReturnPressed: event => _pressKey(event)
    Keys.onEnterPressed: event => _pressKey(event)

    function _pressKey(event) {
        if (isAction && interactive)
            clicked()
        else
            event.accepted = false
    }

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

    RowLayout {
        id: row

        anchors.fill: root
        anchors.leftMargin: root.leftPadding
        anchors.rightMargin: root.rightPadding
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

            objectName: "deleteButton"
            visible: !root.isAction
            enabled: root.interactive
            implicitWidth: 24
            implicitHeight: 24
            Accessible.name: AppLocalizations.deleteText + " " + root.label
            onClicked: root.clicked()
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

        enabled: root.isAction && root.interactive
    }
    TapHandler {
        id: tap

        enabled: root.isAction && root.interactive
        onTapped: root.clicked()
    }
}
