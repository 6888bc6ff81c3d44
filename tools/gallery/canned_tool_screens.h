#pragma once

#include "cells/config_cells.h"
#include "manager/theme_manager.h"
#include "models/script_props.h"
#include "widgets/style/theme.h"

#include <QObject>

// The scripts, theme, hotkeys and developer pages of the gallery over canned settings: three
// scripts (one current, one from a URL), two bindings, and a theme page that restyles the
// gallery as it is changed. Nothing is stored.
class CannedToolScreens {
public:
    // The scripts and bindings are stored in `config`, whose theme settings restyle the
    // gallery; it must outlive this.
    explicit CannedToolScreens(ConfigCells &config)
    {
        ScriptProps scripts;
        scripts.scripts = {
            Script{QStringLiteral("s1"), QStringLiteral("Ad rules"),
                   QStringLiteral("const main = (config) => {\n  // drop the ad hosts\n"
                                  "  config.rules = ['DOMAIN-SUFFIX,ads.example,REJECT', "
                                  "...config.rules];\n  return config;\n}"),
                   std::nullopt},
            Script{QStringLiteral("s2"), QStringLiteral("Provider groups"),
                   QStringLiteral("const main = (config) => config;"),
                   QStringLiteral("https://scripts.example.net/groups.js")},
            Script{QStringLiteral("s3"), QStringLiteral("脚本 三"),
                   QStringLiteral("const main = (config) => {\n  return config;\n}"), std::nullopt},
        };
        scripts.currentId = QStringLiteral("s2");
        config.scriptState()->setValue(scripts);
        config.hotKeyActions()->setValue({
            {HotAction::start, 0x0007000E, {KeyboardModifier::control, KeyboardModifier::shift}},
            {HotAction::mode, 0x00070010, {KeyboardModifier::alt}},
        });
        ValueCell<ThemeProps> *theme = config.themeSetting();
        QObject::connect(theme, &StateCell::valueChanged, theme, [theme] {
            Theme::instance()->setSettings(ThemeManager::themeSettingsFor(
                theme->value(), ThemeManager::textScaleFactor(theme->value().textScale, 1.0)));
        });
    }
};
