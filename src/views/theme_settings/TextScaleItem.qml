import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.ThemeSettings

// Text scaling: the switch, then the slider (0.8 to 1.4, greyed and still while scaling is
// off) with the percentage.
Column {
    id: root

    property ThemeSettingsModel model: null
    property ThemeColors colors: Theme.colors

    spacing: 8

    ListItem {
        objectName: "textScaleRow"
        width: parent.width
        title: AppLocalizations.textScale
        leading: Component { Icon { name: "text_fields" } }
        delegate: SwitchDelegate {
            value: root.model !== null && root.model.textScaleEnabled
            onChanged: value => root.model.setTextScaleEnabled(value)
        }
    }
    RowLayout {
        x: 16
        width: parent.width - 32
        spacing: 32

        ActivateBox {
            Layout.fillWidth: true
            implicitHeight: slider.implicitHeight
            active: root.model !== null && root.model.textScaleEnabled

            DisabledMask {
                anchors.fill: parent
                disabled: root.model === null || !root.model.textScaleEnabled

                Slider {
                    id: slider

                    objectName: "textScaleSlider"
                    Accessible.name: AppLocalizations.textScale
                    // Off, as drawn: the keys do not move it and, as Qt Quick tells a reader
                    // of no disabled state, a reader is not offered it (the switch says why).
                    enabled: root.model !== null && root.model.textScaleEnabled
                    Accessible.ignored: !enabled
                    anchors.fill: parent
                    from: 0.8
                    to: 1.4
                    value: root.model !== null ? root.model.textScale : 1
                    onMoved: root.model.setTextScale(value)
                }
            }
        }
        Text {
            objectName: "textScaleLabel"
            rightPadding: 4
            text: root.model !== null ? root.model.scaleText : ""
            font: Theme.textTheme.titleMedium
            color: root.colors.onSurface
        }
    }
}
