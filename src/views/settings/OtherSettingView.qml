import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Settings

// The enhanced tools: smart auto-stop with its networks (shown while it is on), and the push
// messaging and app store workarounds.
Flickable {
    id: root

    property alias model: other

    objectName: "otherSettingView"
    contentHeight: rows.height + 16
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: CommonScrollBar {}

    OtherSettingsModel {
        id: other

        source: SettingsSource
    }

    SettingsGrid {
        id: rows

        width: root.width

        SettingsRow {
            objectName: "smartAutoStopRow"
            title: AppLocalizations.smartAutoStop
            subtitle: AppLocalizations.smartAutoStopDesc
            delegate: SwitchDelegate {
                value: other.smartAutoStop
                onChanged: value => other.setSmartAutoStop(value)
            }
        }
        SettingsRow {
            objectName: "networkMatchRow"
            visible: other.smartAutoStop
            title: AppLocalizations.networkMatch
            subtitle: other.networksText
            delegate: InputDelegate {
                title: AppLocalizations.networkMatch
                value: other.networks
                validator: NetworkMatchValidator {}
                onChanged: value => {
                    if (value !== undefined)
                        other.setNetworks(value)
                }
            }
        }
        SettingsRow {
            objectName: "fcmOptimizationRow"
            title: AppLocalizations.fcmOptimization
            subtitle: AppLocalizations.fcmOptimizationDesc
            delegate: SwitchDelegate {
                value: other.fcmOptimization
                onChanged: value => other.setFcmOptimization(value)
            }
        }
        SettingsRow {
            objectName: "storeFixRow"
            title: AppLocalizations.storeFix
            subtitle: AppLocalizations.storeFixDesc
            delegate: SwitchDelegate {
                value: other.storeFix
                onChanged: value => other.setStoreFix(value)
            }
        }
    }
}
