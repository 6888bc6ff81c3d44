import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Settings

// How the application starts and behaves, and the automatic update of the URL profiles.
Flickable {
    id: root

    property alias model: settings

    objectName: "applicationSettingView"
    contentHeight: rows.height + 16
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: CommonScrollBar {}

    ApplicationSettingsModel {
        id: settings

        source: SettingsSource
    }

    SettingsGrid {
        id: rows

        width: root.width

        Repeater {
            model: settings.switchRows

            SettingsRow {
                id: switchRow

                required property var modelData

                objectName: modelData.field + "Row"
                title: modelData.title
                subtitle: modelData.subtitle
                delegate: SwitchDelegate {
                    value: switchRow.modelData.value
                    onChanged: value => settings.setSwitch(switchRow.modelData.field, value)
                }
            }
        }
        SettingsRow {
            objectName: "autoUpdateRow"
            title: AppLocalizations.autoUpdate
            subtitle: AppLocalizations.autoUpdateDesc
            delegate: SwitchDelegate {
                value: settings.autoUpdate
                onChanged: value => settings.setAutoUpdate(value)
            }
        }
        SettingsRow {
            objectName: "autoUpdateIntervalRow"
            title: AppLocalizations.autoUpdateInterval
            subtitle: settings.intervalText
            delegate: InputDelegate {
                title: AppLocalizations.autoUpdateInterval
                value: settings.intervalHours
                suffixText: AppLocalizations.hours
                resetValue: "24"
                validator: IntervalValidator {}
                onChanged: value => {
                    if (value !== undefined)
                        settings.setIntervalHours(value)
                }
            }
        }
        SettingsRow {
            objectName: "autoCheckUpdateRow"
            title: AppLocalizations.autoCheckUpdate
            subtitle: AppLocalizations.autoCheckUpdateDesc
            delegate: SwitchDelegate {
                value: settings.autoCheckUpdate
                onChanged: value => settings.setSwitch("autoCheckUpdate", value)
            }
        }
    }
}
