#pragma once

#include <functional>
#include <memory>

class AppController;
class DeveloperSource;
class HotKeysSource;
class ScreenContext;
class ScriptsSource;
class ThemeSource;

// What the scripts, theme, hotkeys and developer pages are given: the screen context and the
// controller behind their sources, made the QML
// singletons for as long as this lives. Create it before the root QML loads and end it after
// the engine.
class ToolScreens {
public:
    struct Services {
        // The state, the cells and the controller's operations.
        ScreenContext &context;
        // The controller once it exists (it is made after the first frame), else null.
        std::function<AppController *()> controller;
    };

    explicit ToolScreens(Services services);
    ~ToolScreens();
    ToolScreens(const ToolScreens &) = delete;
    ToolScreens &operator=(const ToolScreens &) = delete;

    ScriptsSource &scripts() const { return *m_scripts; }
    HotKeysSource &hotKeys() const { return *m_hotKeys; }
    ThemeSource &theme() const { return *m_theme; }
    DeveloperSource &developer() const { return *m_developer; }

private:
    Services m_services;
    std::unique_ptr<ScriptsSource> m_scripts;
    std::unique_ptr<HotKeysSource> m_hotKeys;
    std::unique_ptr<ThemeSource> m_theme;
    std::unique_ptr<DeveloperSource> m_developer;
};
