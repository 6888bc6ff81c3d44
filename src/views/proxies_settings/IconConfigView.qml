import QtQuick
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.ProxiesSettings

// The group icons of the list layout: an ordered map from patterns over group names to icon
// sources (image data, an SVG or an image address). The first pattern that matches a group's
// name gives its icon; every change stores the whole map.
AdaptiveSheetScaffold {
    id: root

    property alias model: settings

    objectName: "iconConfigView"
    title: AppLocalizations.iconConfiguration

    AdvancedSettingsModel {
        id: settings

        source: ProxiesSettingsSource
    }

    MapInputPage {
        objectName: "iconMapEditor"
        anchors.fill: parent
        title: AppLocalizations.iconConfiguration
        keyLabel: AppLocalizations.regExp
        valueLabel: AppLocalizations.icon
        entries: settings.iconEntries
        leadingDelegate: Component {
            Item {
                id: leadingRoot

                property string key
                property string value

                implicitWidth: 42
                implicitHeight: 42

                CommonTargetIcon {
                    anchors.fill: parent
                    src: leadingRoot.value
                    size: 42
                    cornerRadius: 16
                }
            }
        }
        onChanged: entries => settings.setIconEntries(entries)
    }
}
