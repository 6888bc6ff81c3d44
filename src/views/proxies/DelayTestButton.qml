import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n

// The floating button that tests the delays of the current group: it shrinks away while its
// test runs and grows back when the test has ended. A press while it runs does nothing.
FloatWrapper {
    id: root

    property bool running: false

    signal pressed()

    RoundButton {
        id: button

        objectName: "delayTestButton"
        height: 56
        radius: 16
        highlighted: true
        leftPadding: 16
        rightPadding: 20
        scale: root.running ? 0 : 1
        enabled: !root.running
        Accessible.name: AppLocalizations.startTest
        onClicked: if (!root.running) root.pressed()

        Behavior on scale {
            NumberAnimation { duration: 200 }
        }

        contentItem: Row {
            spacing: 8

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "network_ping"
                size: 24
                color: Theme.colors.onPrimary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: AppLocalizations.startTest
                textFormat: Text.PlainText
                font: Theme.textTheme.labelLarge
                color: Theme.colors.onPrimary
            }
        }
    }
}
