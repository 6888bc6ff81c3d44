import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Dashboard

// Starts and stops proxying; a long press while running offers to restart the core. The line
// at the bottom says whether the application is ready, whether a profile exists, or how long
// the proxy has been running, cross-fading when it changes.
CommonCard {
    id: root

    readonly property StartButtonModel model: buttonModel
    readonly property int lineState: buttonModel.lineState
    property Route _restartRoute: null
    // Loaded when the dialog is first asked for, not with the dashboard.
    property Component _restartDialog: null

    function askRestart() {
        if (!buttonModel.running || _restartRoute)
            return
        if (!_restartDialog)
            _restartDialog = Qt.createComponent(Navigator.pageUrl("MessageDialog"))
        _restartRoute = Navigator.showDialog(_restartDialog, {
            title: AppLocalizations.restartCoreTitle,
            message: AppLocalizations.restartCoreDesc,
            confirmText: AppLocalizations.restart
        })
    }

    objectName: "startButtonCard"
    implicitHeight: DashboardContext.widgetHeight(1, Theme.sizeScale)
    interactive: buttonModel.enabled
    focusPolicy: Qt.StrongFocus
    info: Info {
        label: buttonModel.running ? AppLocalizations.runTime : AppLocalizations.powerSwitch
        icon: "power_settings_new"
    }
    onClicked: buttonModel.click()
    onPressAndHold: askRestart()

    StartButtonModel {
        id: buttonModel

        context: DashboardContext
    }
    Connections {
        target: root._restartRoute

        function onDone(value, hasValue) {
            root._restartRoute = null
            if (hasValue && value === true)
                buttonModel.restart()
        }
    }

    Item {
        anchors.fill: parent
        anchors.leftMargin: Theme.baseInfoInset
        anchors.rightMargin: Theme.baseInfoInset
        anchors.bottomMargin: Theme.baseInfoInset

        Item {
            objectName: "startLine"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: Theme.measure.titleMediumHeight

            Spinner {
                objectName: "startSpinner"
                Accessible.name: AppLocalizations.loading
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                padding: 0
                running: root.lineState === StartButtonModel.Starting
                opacity: root.lineState === StartButtonModel.Starting ? 1 : 0
                // Out of the scene once faded: the style's spinner keeps animating while visible,
                // even at opacity 0 and not running.
                visible: opacity > 0
                Behavior on opacity { NumberAnimation { duration: Motion.switcher } }
            }
            Text {
                objectName: "noProfileText"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                anchors.fill: parent
                verticalAlignment: Text.AlignVCenter
                opacity: root.lineState === StartButtonModel.NoProfile ? 1 : 0
                text: AppLocalizations.checkOrAddProfile
                elide: Text.ElideRight
                font: Theme.textTheme.bodyMedium
                color: Theme.colors.onSurfaceVariant
                Behavior on opacity { NumberAnimation { duration: Motion.switcher } }
            }
            RowLayout {
                anchors.fill: parent
                spacing: 8
                opacity: root.lineState === StartButtonModel.Ready || root.lineState === StartButtonModel.Running ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: Motion.switcher } }

                Icon {
                    name: root.lineState === StartButtonModel.Running ? "pause" : "play_arrow"
                    size: Theme.ap(24)
                    color: Theme.colors.primary
                }
                Text {
                    objectName: "startText"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    Layout.fillWidth: true
                    text: root.lineState === StartButtonModel.Running ? buttonModel.runTimeText : AppLocalizations.serviceReady
                    elide: Text.ElideRight
                    // A narrow card shrinks the text before it cuts the time.
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 10
                    font: Theme.textTheme.titleMedium
                    color: Theme.colors.onSurface
                }
            }
        }
    }
}
