import QtQuick
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.ThemeSettings

// The theme mode: Auto, Light and Dark as three cards, the current one selected.
Column {
    id: root

    property ThemeSettingsModel model: null
    property ThemeColors colors: Theme.colors

    spacing: 16

    InfoHeader {
        width: parent.width
        info: Info {
            label: AppLocalizations.themeMode
            icon: "brightness_high"
        }
    }
    Flickable {
        objectName: "themeModeStrip"
        width: parent.width
        height: 56
        contentWidth: choices.implicitWidth + 32
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Row {
            id: choices

            x: 16
            spacing: 16

            ThemeModeChoice {
                modelData: ({ mode: 0, icon: "brightness_auto", label: AppLocalizations.autoText })
                selected: root.model !== null && root.model.themeMode === 0
                onClicked: root.model.setThemeMode(0)
            }
            ThemeModeChoice {
                modelData: ({ mode: 1, icon: "light_mode", label: AppLocalizations.light })
                selected: root.model !== null && root.model.themeMode === 1
                onClicked: root.model.setThemeMode(1)
            }
            ThemeModeChoice {
                modelData: ({ mode: 2, icon: "dark_mode", label: AppLocalizations.dark })
                selected: root.model !== null && root.model.themeMode === 2
                onClicked: root.model.setThemeMode(2)
            }
        }
    }
}
