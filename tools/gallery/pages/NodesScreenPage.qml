import QtQuick
import Tavrix.Views.Account

// The node status page over a canned list of nodes.
PanelNodesPage {}
