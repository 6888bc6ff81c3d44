import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Enums
import Tavrix.Widgets
import Tavrix.Gallery

// Theme controls: brightness, seed colour, variant, pure black and text scale.
ToolBar {
    id: root

    readonly property var seeds: ["#000000", "#1976D2", "#00796B", "#E91E63", "#7B1FA2",
                                  "#D97706", "#455A64"]

    background: Rectangle {
        color: Theme.colors.surfaceContainer
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 12

        Switch {
            text: "Dark"
            checked: Theme.dark
            onToggled: Theme.themeMode = checked ? ThemeMode.Dark : ThemeMode.Light
        }
        Row {
            spacing: 6

            Repeater {
                model: root.seeds

                Rectangle {
                    required property string modelData

                    width: 22
                    height: 22
                    radius: 11
                    color: modelData
                    border.width: Qt.colorEqual(Theme.primaryColor, modelData) ? 3 : 1
                    border.color: Theme.colors.outline

                    TapHandler {
                        onTapped: Theme.primaryColor = parent.modelData
                    }
                }
            }
        }
        ComboBox {
            model: Theme.variantNames
            currentIndex: Theme.schemeVariant
            onActivated: index => Theme.schemeVariant = index
        }
        Switch {
            text: "Pure black"
            checked: Theme.pureBlack
            onToggled: Theme.pureBlack = checked
        }
        Switch {
            text: "Text scale"
            checked: Theme.textScaleEnabled
            onToggled: Theme.textScaleEnabled = checked
        }
        Slider {
            Layout.preferredWidth: 120
            from: 0.8
            to: 1.4
            stepSize: 0.1
            value: Theme.textScale
            enabled: Theme.textScaleEnabled
            onMoved: Theme.textScale = value
        }
        Item {
            Layout.fillWidth: true
        }
    }
}
