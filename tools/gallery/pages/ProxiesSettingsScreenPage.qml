import QtQuick
import Tavrix.Views.ProxiesSettings

// The style sheet of the proxies screen with the list layout chosen.
ProxiesSettingsSheet {}
