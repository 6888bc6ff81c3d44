#pragma once

#include "canned_core_screens.h"
#include "canned_dashboard.h"
#include "canned_panel_auth.h"
#include "canned_panel_pages.h"
#include "canned_proxies.h"
#include "canned_proxies_screens.h"
#include "canned_shop_api.h"
#include "canned_tickets_api.h"
#include "canned_tool_screens.h"
#include "manager/locale_manager.h"
#include "standalone_world.h"
#include "widgets/icons/icon_file_cache.h"
#include "widgets/icons/target_icon_loader.h"

#include <QTemporaryDir>

#include <memory>

// What the gallery's screens stand on: a canned panel, dashboard, core screens, tool screens
// and proxies, and a cache for icons from URLs, all as the process's services while the world
// lives. The gallery and the tests that load its pages make one, in the language the screens
// start in, before the first page loads.
class GalleryWorld {
public:
    GalleryWorld()
    {
        PanelAuth::setProcessInstance(&m_panel);
        TicketsApi::setProcessInstance(&m_tickets);
        ShopApi::setProcessInstance(&m_shop);
        PanelPagesApi::setProcessInstance(&m_pages);
        IconFileCache::Options iconCacheOptions;
        iconCacheOptions.directory = m_iconCacheDir.filePath(QStringLiteral("icons"));
        m_iconLoader =
            std::make_unique<TargetIconLoader>(std::make_shared<IconFileCache>(iconCacheOptions));
        TargetIconLoader::setProcessInstance(m_iconLoader.get());
    }
    ~GalleryWorld()
    {
        TargetIconLoader::setProcessInstance(nullptr);
        PanelPagesApi::setProcessInstance(nullptr);
        ShopApi::setProcessInstance(nullptr);
        TicketsApi::setProcessInstance(nullptr);
        PanelAuth::setProcessInstance(nullptr);
    }
    GalleryWorld(const GalleryWorld &) = delete;
    GalleryWorld &operator=(const GalleryWorld &) = delete;

private:
    // The screens' state, cells, recorded operations and canned core, which the canned
    // screens below fill.
    StandaloneWorld m_standalone;
    // The language setting's rows switch the gallery's language, as the application's do.
    LocaleManager m_locale{m_standalone.config};
    CannedPanelAuth m_panel;
    CannedTicketsApi m_tickets;
    CannedShopApi m_shop;
    CannedPanelPages m_pages;
    // The dashboard's services over the world's cells.
    CannedDashboard m_dashboard{m_standalone};
    // The logs, connections, requests and resources screens show canned state.
    CannedCoreScreens m_coreScreens{m_standalone};
    // The scripts, theme, hotkeys and developer pages over canned settings.
    CannedToolScreens m_toolScreens{m_standalone.config};
    // The providers sheet, the proxies settings and the status cards show canned state.
    CannedProxiesScreens m_proxiesScreens{m_standalone};
    // The proxies screen shows canned groups.
    CannedProxies m_proxies{m_standalone};
    QTemporaryDir m_iconCacheDir;
    std::unique_ptr<TargetIconLoader> m_iconLoader;
};
