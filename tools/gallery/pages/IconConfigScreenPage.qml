import QtQuick
import Tavrix.Views.ProxiesSettings

// The icon configuration of the list layout with two canned patterns.
IconConfigView {}
