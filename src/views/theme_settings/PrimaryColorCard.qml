import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.ThemeSettings

// The seed colour: the system entry and the user's colours as scheme previews, an add square,
// the variant picker and Reset. A long press marks a colour for deletion (delete mode).
Column {
    id: root

    property ThemeSettingsModel model: null
    property ThemeColors colors: Theme.colors
    readonly property bool deleting: model !== null && model.markedIndex >= 0
    readonly property real gridWidth: width - 32
    readonly property real side: model !== null ? model.swatchSide(gridWidth) : 0

    spacing: 16

    function pickVariant() {
        const names = model.variantNames
        const options = []
        for (let i = 0; i < names.length; ++i)
            options.push(i)
        Navigator.showDialog(optionsDialog, {
            title: AppLocalizations.colorSchemes, options: options, optionTexts: names,
            value: model.schemeVariant
        }).done.connect((value, hasValue) => {
            if (hasValue)
                root.model.setSchemeVariant(value)
        })
    }

    function askReset() {
        Navigator.showDialog(messageDialog, {
            message: AppLocalizations.resetTip,
            confirmText: AppLocalizations.reset
        })
            .done.connect((value, hasValue) => {
                if (hasValue && value === true)
                    root.model.resetColors()
            })
    }

    function askDelete() {
        Navigator.showDialog(messageDialog, {
            message: AppLocalizations.deleteTip(AppLocalizations.colorSchemes),
            confirmText: AppLocalizations.deleteText
        }).done.connect((value, hasValue) => {
            if (hasValue && value === true)
                root.model.deleteMarked()
        })
    }

    function attachSwatch(swatch, colorIndex) {
        swatch.colorIndex = colorIndex
        swatch.model = Qt.binding(() => root.model)
        swatch.side = Qt.binding(() => root.side)
        swatch.chosen.connect(() => root.model.select(colorIndex))
        swatch.deleteRequested.connect(() => root.askDelete())
        swatch.longPressed.connect(() => {
            if (colorIndex < 0)
                root.model.unmark()
            else
                root.model.mark(colorIndex)
        })
    }

    function add() {
        Navigator.showDialog(paletteDialog, { model: root.model }).done.connect((value, hasValue) => {
            if (hasValue)
                root.model.add(value)
        })
    }

    InfoHeader {
        width: parent.width
        info: Info {
            label: AppLocalizations.themeColor
            icon: "palette"
        }

        Button {
            objectName: "variantButton"
            visible: !root.deleting
            highlighted: true
            text: root.model !== null ? root.model.variantName : ""
            onClicked: root.pickVariant()
        }
        RoundButton {
            objectName: "resetColorsButton"
            Accessible.name: AppLocalizations.reset
            visible: !root.deleting && root.model !== null && !root.model.defaultColors
            flat: true
            icon.name: "replay"
            contentItem: Icon { name: "replay"; size: 20; color: root.colors.onSecondaryContainer }
            background: Rectangle { radius: height / 2; color: root.colors.secondaryContainer }
            onClicked: root.askReset()
        }
        Button {
            objectName: "cancelDeleteButton"
            visible: root.deleting
            highlighted: true
            text: AppLocalizations.cancel
            onClicked: root.model.unmark()
        }
    }

    Flow {
        objectName: "swatchGrid"
        x: 16
        width: root.gridWidth
        spacing: 16

        Repeater {
            model: root.model !== null ? root.model.colors.length + 1 : 0
            onItemAdded: (index, item) => root.attachSwatch(item as ColorSwatch, index - 1)

            ColorSwatch {}
        }
        Item {
            objectName: "addSwatch"
            visible: !root.deleting
            width: root.side
            height: root.side

            RoundButton {
                objectName: "addColorButton"
                Accessible.name: AppLocalizations.add
                anchors.centerIn: parent
                width: Math.min(parent.width - 8, 56)
                height: width
                contentItem: Icon { name: "add"; size: 32; color: root.colors.primary }
                background: Rectangle { radius: 12; color: root.colors.secondaryContainer }
                onClicked: root.add()
            }
        }
    }

    Component {
        id: optionsDialog

        OptionsDialog {}
    }
    Component {
        id: messageDialog

        MessageDialog {}
    }
    Component {
        id: paletteDialog

        PaletteDialog {}
    }
}
