import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Dashboard

// The public address the machine reaches the internet under, with its country's flag; the
// gear opens the choices: check again, the direct address, hide the address. The content lies
// over the card, which itself takes no clicks.
Item {
    id: root

    readonly property NetworkDetectionModel model: detection
    readonly property int valueState: detection.valueState
    property Route _route: null
    // Loaded when the choices first open, not with the dashboard.
    property Component _choicesDialog: null

    function openChoices() {
        if (_route)
            return
        if (!_choicesDialog)
            _choicesDialog = Qt.createComponent("DetectionChoicesDialog.qml")
        _route = Navigator.showDialog(_choicesDialog)
    }

    objectName: "networkDetectionCard"
    implicitHeight: DashboardContext.widgetHeight(1, Theme.sizeScale)

    CommonCard {
        anchors.fill: parent
    }

    NetworkDetectionModel {
        id: detection

        context: DashboardContext
    }
    Connections {
        target: root._route

        function onDone(value, hasValue) {
            root._route = null
            if (!hasValue)
                return
            if (value === "refresh")
                detection.manualRefresh()
            else if (value === "domestic")
                detection.switchToDomesticIp()
            else if (value === "privacy")
                detection.toggleIpPrivacy()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.baseInfoInset
        anchors.topMargin: 0
        spacing: 2

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: Theme.measure.titleMediumHeight + 16
            spacing: 8

            Text {
                objectName: "flag"
                visible: detection.hasIpInfo
                text: detection.flag
                font.family: Theme.emojiFontFamily
                font.pixelSize: Theme.textTheme.titleMedium.pixelSize
                color: Theme.colors.onSurface
            }
            Icon {
                visible: !detection.hasIpInfo
                name: "network_check"
                color: Theme.colors.onSurfaceVariant
            }
            TooltipText {
                Layout.fillWidth: true
                Layout.rightMargin: -6

                Text {
                    objectName: "detectionTitle"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    text: AppLocalizations.networkDetection
                    elide: Text.ElideRight
                    font: Theme.textTheme.titleSmall
                    color: Theme.colors.onSurfaceVariant
                }
            }
            ToolbarIconButton {
                objectName: "detectionSettings"
                implicitWidth: Theme.ap(32)
                implicitHeight: Theme.ap(32)
                iconName: "settings"
                Accessible.name: AppLocalizations.ipClickBehavior
                onClicked: root.openChoices()
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: Theme.measure.bodyMediumHeight + 2

            TooltipText {
                anchors.fill: parent
                opacity: root.valueState === NetworkDetectionModel.Address ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: Motion.switcher } }

                Text {
                    objectName: "ipText"
                    // Read while it is what the card shows.
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    Accessible.ignored: root.valueState !== NetworkDetectionModel.Address
                    text: detection.ip
                    elide: Text.ElideRight
                    font: Theme.textTheme.bodyMedium
                    color: Theme.colors.onSurface
                }
            }
            Spinner {
                objectName: "ipSpinner"
                width: parent.height
                height: parent.height
                padding: 0
                running: root.valueState === NetworkDetectionModel.Checking
                opacity: root.valueState === NetworkDetectionModel.Checking ? 1 : 0
                // Out of the scene once faded: the style's spinner keeps animating while visible,
                // even at opacity 0 and not running.
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: Motion.switcher } }
            }
            Text {
                objectName: "ipError"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.ignored: root.valueState !== NetworkDetectionModel.Failure
                anchors.fill: parent
                opacity: root.valueState === NetworkDetectionModel.Failure ? 1 : 0
                text: detection.errorText
                elide: Text.ElideRight
                font: Theme.textTheme.bodyMedium
                color: Theme.colors.error
                Behavior on opacity { NumberAnimation { duration: Motion.switcher } }
            }
        }
    }
}
