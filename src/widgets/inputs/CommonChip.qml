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
// label and what it acts on (`target`: "Sync GeoIP"), a delete chip a text with a delete button,
// and a chip that only shows a word (`readOnly`) a text. A plain item rather than a Control, so
// that the role stays what the chip is when a screen reader comes up.
Item {
    id: root

    property string label
    // What the chip acts on, for a screen reader, when the label alone does not tell the chips
    // of a list apart.
    property string target
    property bool interactive: false
    // Drawn as an action chip, but only shows its label: no control to a screen reader.
    property bool readOnly: false
    property int type: ChipType.Action
    property Component avatar: null
    property font labelFont: Theme.textTheme.labelLarge
    property color labelColor: colors.onSurfaceVariant
    property ThemeColors colors: Theme.colors
    property real leftPadding: 8
    property real rightPadding: isAction ? 8 : 4

    // The outline, as a Control's background.
    readonly property Item background: outline
    readonly property bool isAction: type === ChipType.Action
    readonly property bool pressable: isAction && interactive && !readOnly

    signal clicked

    enabled: !isAction || interactive
    implicitHeight: 32
    implicitWidth: leftPadding + rightPadding + row.implicitWidth
    Accessible.role: pressable ? Accessible.Button : Accessible.StaticText
    Accessible.name: isAction && target !== "" ? label + " " + target : label
    Accessible.focusable: pressable
    Accessible.onPressAction: if (root.pressable) root.clicked()
    // An action chip takes the keyboard as a button does.
    activeFocusOnTab: pressable
    Keys.onSpacePressed: event => _pressKey(event)

    function _pressKey(event) {
        if (pressable)
            clicked()
        else
            event.accepted = false
    }

    Rectangle {
        id: outline

        anchors.fill: parent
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

        enabled: root.pressable
    }
    TapHandler {
        id: tap

        enabled: root.pressable
        onTapped: root.clicked()
    }
}
