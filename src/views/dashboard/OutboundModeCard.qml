import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Enums
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Dashboard

// The core's outbound mode as a choice of three rows sharing the card's height; picking a row
// sets that mode (also when it is the current one). The rows lie over the card, which itself
// takes no clicks.
Item {
    id: root

    readonly property OutboundModeModel model: modes

    objectName: "outboundModeCard"
    implicitHeight: DashboardContext.widgetHeight(2, Theme.sizeScale)

    CommonCard {
        anchors.fill: parent
        Accessible.name: AppLocalizations.outboundMode
    }

    OutboundModeModel {
        id: modes

        context: DashboardContext
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.bottomMargin: 8
        spacing: 0

        InfoHeader {
            Layout.fillWidth: true
            bottomPadding: 0
            info: Info {
                label: AppLocalizations.outboundMode
                icon: "call_split"
            }
        }

        ModeRow {
            objectName: "mode_rule"
            modeModel: modes
            value: Mode.Rule
            label: AppLocalizations.rule
        }
        ModeRow {
            objectName: "mode_global"
            modeModel: modes
            value: Mode.Global
            label: AppLocalizations.messageForKey("global")
        }
        ModeRow {
            objectName: "mode_direct"
            modeModel: modes
            value: Mode.Direct
            label: AppLocalizations.direct
        }
    }

    component ModeRow: ItemDelegate {
        id: row

        property OutboundModeModel modeModel: null
        property int value
        property string label
        readonly property bool current: modeModel !== null && modeModel.mode === value

        function pick() {
            if (modeModel)
                modeModel.changeMode(value)
        }

        Layout.fillWidth: true
        Layout.fillHeight: true
        focusPolicy: Qt.StrongFocus
        leftPadding: Theme.baseInfoInset
        rightPadding: Theme.baseInfoInset
        topPadding: 0
        bottomPadding: 0
        Accessible.role: Accessible.RadioButton
        Accessible.name: label
        Accessible.checkable: true
        Accessible.checked: current
        onClicked: pick()
        // The card's own press and hover tint rather than the style's ripple: drawn in
        // software, its waves are square pixmaps as wide as the row's diagonal (about 1 MB
        // for the three rows).
        background: Rectangle {
            color: Theme.colors.primary
            opacity: row.pressed ? 0.1 : (row.hovered || row.visualFocus) ? 0.08 : 0
        }

        contentItem: RowLayout {
            spacing: Theme.ap(8)

            Icon {
                name: row.current ? "check_circle" : "radio_button_unchecked"
                size: Theme.ap(20)
                color: row.current ? Theme.colors.primary
                                   : Qt.rgba(Theme.colors.onSurfaceVariant.r,
                                             Theme.colors.onSurfaceVariant.g,
                                             Theme.colors.onSurfaceVariant.b, 0.6)
            }
            Text {
                Layout.fillWidth: true
                text: row.label
                elide: Text.ElideRight
                font: Theme.textTheme.bodyMedium
                color: Theme.colors.onSurface
            }
        }
    }
}
