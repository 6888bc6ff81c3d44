import QtQuick
import Tavrix.Widgets
import Tavrix.Views.Scripts

// The script editor on a canned script; the demo opens the find bar.
EditorPage {
    id: page

    function demo() {
        page.openSearch()
    }

    model: ScriptsModel {
        source: ScriptsSource
    }
    title: "Ad rules"
    scriptId: "s1"
    text: "// Drops the ad hosts before every other rule.\nconst main = (config) => {\n"
          + "  const hosts = ['ads.example', 'tracker.example'];\n"
          + "  /* one rule per host,\n     rejected outright */\n"
          + "  config.rules = [...hosts.map(h => `DOMAIN-SUFFIX,${h},REJECT`), ...config.rules];\n"
          + "  config['mixed-port'] = 7890;\n  config.ipv6 = false;\n  return config;\n}\n"
}
