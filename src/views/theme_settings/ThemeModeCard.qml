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
                modelData: ({ mode: ThemeMode.System, icon: "brightness_auto", label: AppLocalizations.autoText })
                selected: root.model !== null && root.model.themeMode === ThemeMode.System
                onClicked: root.model.setThemeMode(ThemeMode.System)
            }
            ThemeModeChoice {
                modelData: ({ mode: ThemeMode.Light, icon: "light_mode", label: AppLocalizations.light })
                selected: root.model !== null && root.model.themeMode === ThemeMode.Light
                onClicked: root.model.setThemeMode(ThemeMode.Light)
            }
            ThemeModeChoice {
                modelData: ({ mode: ThemeMode.Dark, icon: "dark_mode", label: AppLocalizations.dark })
                selected: root.model !== null && root.model.themeMode === ThemeMode.Dark
                onClicked: root.model.setThemeMode(ThemeMode.Dark)
            }
        }
    }
}
