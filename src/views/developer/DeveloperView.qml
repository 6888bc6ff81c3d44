import QtQuick
import QtQuick.Controls
import Tavrix.Enums
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Developer

// Developer mode and the test actions: a notice, a thousand log lines, a deliberate crash,
// clearing every stored setting and the loading indicator.
Flickable {
    id: root

    property alias model: developer
    property ThemeColors colors: Theme.colors

    objectName: "developerView"
    contentHeight: column.implicitHeight + 32
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: CommonScrollBar {}

    function askCrash() {
        Navigator.showDialog(crashDialog).done.connect((value, hasValue) => {
            if (hasValue && value === true)
                developer.crashTest()
        })
    }

    function askClear() {
        Navigator.showDialog(clearDialog).done.connect((value, hasValue) => {
            if (hasValue && value === true)
                developer.clearData()
        })
    }

    DeveloperModel {
        id: developer

        source: DeveloperSource
    }

    Component {
        id: crashDialog

        CrashTestDialog {}
    }
    Component {
        id: clearDialog

        ClearDataDialog {}
    }

    Column {
        id: column

        x: 16
        y: 16
        width: root.width - 32
        spacing: 16

        CommonCard {
            width: parent.width
            height: modeRow.implicitHeight
            type: CommonCardType.Filled
            radius: 18
            // The rows inside take their own taps, and are what a reader acts on.
            interactive: true
            hoverEnabled: false
            focusPolicy: Qt.NoFocus
            Accessible.ignored: true

            ListItem {
                id: modeRow

                objectName: "developerModeRow"
                width: parent.width
                title: AppLocalizations.developerMode
                delegate: SwitchDelegate {
                    value: developer.developerMode
                    onChanged: value => developer.setDeveloperMode(value)
                }
            }
        }
        ListHeader {
            width: parent.width
            title: AppLocalizations.options
        }
        CommonCard {
            width: parent.width
            height: rows.implicitHeight
            type: CommonCardType.Filled
            radius: 18
            // The rows inside take their own taps, and are what a reader acts on.
            interactive: true
            hoverEnabled: false
            focusPolicy: Qt.NoFocus
            Accessible.ignored: true

            Column {
                id: rows

                width: parent.width

                ListItem {
                    objectName: "messageTestRow"
                    width: column.width
                    interactive: true
                    title: AppLocalizations.messageTest
                    onClicked: developer.messageTest()
                }
                ListItem {
                    objectName: "logsTestRow"
                    width: column.width
                    interactive: true
                    title: AppLocalizations.logsTest
                    onClicked: developer.logsTest()
                }
                ListItem {
                    objectName: "crashTestRow"
                    width: column.width
                    interactive: true
                    title: AppLocalizations.crashTest
                    onClicked: root.askCrash()
                }
                ListItem {
                    objectName: "clearDataRow"
                    width: column.width
                    interactive: true
                    title: AppLocalizations.clearData
                    onClicked: root.askClear()
                }
                ListItem {
                    objectName: "loadingRow"
                    width: column.width
                    interactive: true
                    title: "loading"
                    onClicked: developer.loading()
                }
            }
        }
    }
}
