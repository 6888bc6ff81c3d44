import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.ProxiesSettings

// The advanced settings of the proxies screen: the node exclusion filter, the number of delay
// tests at once, the groups' health-check time-out and the delay-test animation.
AdaptiveSheetScaffold {
    id: root

    property alias model: settings
    property Route _route: null

    objectName: "proxiesAdvancedSettings"
    title: AppLocalizations.advancedSettings

    AdvancedSettingsModel {
        id: settings

        source: ProxiesSettingsSource
    }

    Component {
        id: filterDialog

        NodeExclusionDialog {}
    }
    Connections {
        target: root._route

        function onDone(value, hasValue) {
            root._route = null
            if (hasValue)
                settings.submitFilter(value)
        }
    }

    Flickable {
        anchors.fill: parent
        clip: true
        contentHeight: rows.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: CommonScrollBar {}

        Column {
            id: rows

            width: parent.width
            bottomPadding: 20

            ListItem {
                objectName: "nodeExclusionRow"
                width: parent.width
                interactive: true
                title: AppLocalizations.nodeExclusion
                subtitle: AppLocalizations.nodeExclusionDesc
                leading: Component { Icon { name: "filter_alt" } }
                onClicked: {
                    if (!root._route)
                        root._route = Navigator.showDialog(filterDialog,
                                                           { value: settings.nodeExcludeFilter })
                }
            }
            ListItem {
                objectName: "concurrencyRow"
                width: parent.width
                title: AppLocalizations.concurrencyLimit
                subtitle: AppLocalizations.concurrencyLimitDesc
                leading: Component { Icon { name: "speed" } }
                delegate: OptionsDelegate {
                    title: AppLocalizations.concurrencyLimit
                    options: settings.concurrencyOptions
                    optionTexts: settings.concurrencyTexts
                    value: settings.concurrencyLimit
                    onChanged: value => { if (value !== undefined) settings.setConcurrencyLimit(value) }
                }
            }
            ListItem {
                objectName: "timeoutRow"
                width: parent.width
                title: AppLocalizations.healthCheckTimeout
                subtitle: AppLocalizations.healthCheckTimeoutDesc
                leading: Component { Icon { name: "timer" } }
                delegate: OptionsDelegate {
                    title: AppLocalizations.healthCheckTimeout
                    options: settings.timeoutOptions
                    optionTexts: settings.timeoutTexts
                    value: settings.healthCheckTimeout
                    onChanged: value => { if (value !== undefined) settings.setHealthCheckTimeout(value) }
                }
            }
            ListItem {
                objectName: "animationRow"
                width: parent.width
                title: AppLocalizations.delayAnimation
                subtitle: AppLocalizations.delayAnimationDesc
                leading: Component { Icon { name: "animation" } }
                delegate: OptionsDelegate {
                    title: AppLocalizations.delayAnimation
                    options: settings.animationOptions
                    optionTexts: settings.animationTexts
                    value: settings.delayAnimation
                    onChanged: value => { if (value !== undefined) settings.setDelayAnimation(value) }
                }
            }
        }
    }
}
