import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.ThemeSettings

// The theme: mode, colours and variant, pure black (dark only), the HarmonyOS font, the light
// icon and the text scale. Every change applies at once.
Flickable {
    id: root

    property alias model: settings
    property ThemeColors colors: Theme.colors

    objectName: "themeView"
    contentHeight: column.implicitHeight
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: CommonScrollBar {}

    ThemeSettingsModel {
        id: settings

        source: ThemeSource
    }

    // Back ends the colour card's delete mode before it may leave the page.
    CommonPopScope {
        blocking: settings.markedIndex >= 0
        onPopRequested: settings.unmark()
    }

    Column {
        id: column

        width: root.width
        topPadding: 16
        spacing: 24

        ThemeModeCard {
            width: parent.width
            model: settings
        }
        PrimaryColorCard {
            width: parent.width
            model: settings
        }
        ListItem {
            objectName: "pureBlackRow"
            width: parent.width
            visible: Theme.dark
            title: AppLocalizations.pureBlackMode
            leading: Component { Icon { name: "contrast" } }
            delegate: SwitchDelegate {
                value: settings.pureBlack
                onChanged: value => settings.setPureBlack(value)
            }
        }
        ListItem {
            objectName: "harmonyFontRow"
            width: parent.width
            visible: settings.harmonyFontShown
            title: AppLocalizations.harmonyFont
            subtitle: AppLocalizations.harmonyFontDesc
            leading: Component { Icon { name: "font_download" } }
            delegate: SwitchDelegate {
                value: settings.useHarmonyFont
                onChanged: value => settings.setUseHarmonyFont(value)
            }
        }
        ListItem {
            objectName: "lightIconRow"
            width: parent.width
            title: AppLocalizations.lightIcon
            subtitle: AppLocalizations.lightIconDesc
            leading: Component { Icon { name: "light_mode" } }
            delegate: SwitchDelegate {
                value: settings.useLightIcon
                onChanged: value => settings.setUseLightIcon(value)
            }
        }
        TextScaleItem {
            width: parent.width
            model: settings
        }
        Item {
            width: 1
            height: 64
        }
    }
}
