import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.ThemeSettings

// One swatch of the colour card: the scheme preview of its colour (the platform's colour for
// the system entry), shrinking while long-pressed, with the delete button while marked.
EffectGestureDetector {
    id: root

    // The index among the user's colours; -1 for the system entry.
    property int colorIndex: -1
    property ThemeSettingsModel model: null
    property real side: 0
    // Never set: the system entry previews without a colour of its own (with the picker mark).
    property color noColor
    readonly property color swatchColor: model === null || colorIndex < 0 ? noColor
                                                                          : model.colors[colorIndex]
    readonly property bool selected: model !== null && model.selectedIndex === colorIndex
    readonly property bool marked: model !== null && colorIndex >= 0 && model.markedIndex === colorIndex
    property ThemeColors colors: Theme.colors
    // Read as the default scheme or the user's colour by its place.
    readonly property string label: colorIndex < 0 ? AppLocalizations.defaultText
                                                   : AppLocalizations.themeColor + " "
                                                     + (colorIndex + 1)

    signal chosen()
    signal deleteRequested()

    objectName: "swatch" + colorIndex
    width: side
    height: side

    ColorSchemeBox {
        width: root.width
        height: root.height
        primaryColor: root.swatchColor
        label: root.label
        isSelected: root.selected
        onPressed: root.chosen()
    }
    RoundButton {
        objectName: "deleteSwatchButton"
        Accessible.name: AppLocalizations.deleteTarget(root.label)
        anchors.centerIn: parent
        visible: root.marked
        width: 30 + 24
        height: width
        contentItem: Icon { name: "delete"; size: 30; color: root.colors.primary }
        background: Rectangle { radius: height / 2; color: root.colors.secondaryContainer }
        onClicked: root.deleteRequested()
    }
}
