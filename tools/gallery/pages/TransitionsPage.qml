import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets

// Page routes: up to 600 wide pages slide, wider they fade.
Item {
    id: page

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16

        RowLayout {
            Button {
                text: "Push"
                onClicked: stack.pushPage(pageComponent, { depth: stack.depth + 1 })
            }
            Button {
                text: "Pop"
                enabled: stack.depth > 1
                onClicked: stack.pop()
            }
            Switch {
                id: narrow

                text: "Narrow window (slide)"
            }
        }
        CommonStackView {
            id: stack

            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            windowWidth: narrow.checked ? 400 : 1000
            initialItem: pageComponent.createObject(null, { depth: 1 })
        }
    }

    Component {
        id: pageComponent

        Rectangle {
            property int depth: 1

            color: depth % 2 ? Theme.colors.surfaceContainerLow : Theme.colors.secondaryContainer
            border.width: 1
            border.color: Theme.colors.outlineVariant

            Text {
                anchors.centerIn: parent
                text: "Page " + parent.depth
                font: Theme.textTheme.titleLarge
                color: Theme.colors.onSurface
            }
        }
    }
}
