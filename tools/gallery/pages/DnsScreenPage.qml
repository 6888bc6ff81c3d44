import QtQuick
import Tavrix.Views.CoreSettings

// The DNS page over the gallery's configuration.
DnsListView {}
