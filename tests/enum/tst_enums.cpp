/*
 * Pins down the enum helpers whose results other code may store or show: member counts and names,
 * stored texts, error wording, group type parsing, colours, widget visibility and key codes. Each
 * test calls the helpers directly and shares no state with the others, so they can run in any
 * order. The expected values are literals, so adding, renaming or reordering members can fail a
 * test here even when the helpers still work.
 */
#include "enum/enum_extensions.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(Enums, MembersKeepDeclarationOrderAndNames)
{
    EXPECT_EQ(enumCount<ActionMethod>(), 40u);
    EXPECT_EQ(enumCount<DashboardWidget>(), 23u);
    EXPECT_EQ(enumCount<FunctionTag>(), 14u);
    EXPECT_EQ(enumName(ActionMethod::getCurrentProfileName), "getCurrentProfileName");
    EXPECT_EQ(enumIndex(ActionMethod::message), 0);
    // `delete` is a C++ keyword, so the member carries a trailing underscore that its reported
    // name must drop.
    EXPECT_EQ(enumName(ChipType::delete_), "delete");
    EXPECT_EQ(enumToString(PageLabel::dashboard), "PageLabel.dashboard");
}

TEST(Enums, StoredTextsRoundTrip)
{
    // Going through every value also proves the stored texts distinct: two modes sharing one text
    // could not both read back as themselves.
    for (auto mode : enumValues<DnsMode>())
        EXPECT_EQ(enumFromStored<DnsMode>(enumStoredText(mode)), mode);
    EXPECT_EQ(enumStoredText(DnsMode::fakeIp), "fake-ip");
    EXPECT_EQ(enumStoredText(ExternalControllerStatus::close), "");
    EXPECT_EQ(enumFromStored<ExternalControllerStatus>("127.0.0.1:9090"),
              ExternalControllerStatus::open);
    for (auto method : enumValues<ActionMethod>())
        EXPECT_EQ(enumFromStored<ActionMethod>(enumName(method)), method);
}

TEST(Enums, StrictReadingNamesTheOffendingText)
{
    try {
        // This is the member's name, not its stored text `fake-ip`, so strict reading has to
        // reject it.
        enumFromStored<DnsMode>("fakeIp");
        FAIL() << "expected an error";
    } catch (const EnumArgumentError &error) {
        EXPECT_STREQ(error.what(),
                     "`fakeIp` is not one of the supported values: normal, fake-ip, redir-host, "
                     "hosts");
    }
    try {
        throwEnumValueMissing<Mode>();
    } catch (const EnumArgumentError &error) {
        EXPECT_STREQ(error.what(),
                     "A value must be provided. Supported values: rule, global, direct");
    }
}

TEST(Enums, ResultTypeIsStoredAsInteger)
{
    EXPECT_EQ(resultTypeValue(ResultType::error), -1);
    EXPECT_EQ(resultTypeFromValue(-1), ResultType::error);
    EXPECT_EQ(resultTypeFromValue(0), ResultType::success);
    // Only -1 and 0 are accepted above; 1 must throw rather than become a success or an error.
    EXPECT_THROW(resultTypeFromValue(1), EnumArgumentError);
}

TEST(Enums, GroupTypeParsingIsExact)
{
    EXPECT_EQ(parseProfileType("select"), GroupType::Selector);
    EXPECT_EQ(parseProfileType("load-balance"), GroupType::LoadBalance);
    // Differs from the accepted `select` only in case.
    EXPECT_THROW(parseProfileType("Select"), std::logic_error);
    // Vector equality checks order as well as content. These spellings differ from the ones parsed
    // above: `select` is read, `Selector` is listed.
    EXPECT_EQ(groupTypeValueList(), (std::vector<std::string>{"Selector", "URLTest", "Fallback",
                                                              "LoadBalance", "Relay"}));
    EXPECT_EQ(usedProxyValueList(), (std::vector<std::string>{"GLOBAL", "DIRECT", "REJECT"}));
    EXPECT_TRUE(isComputedSelected(GroupType::URLTest));
    EXPECT_TRUE(isComputedSelected(GroupType::Fallback));
    EXPECT_FALSE(isComputedSelected(GroupType::Selector));
}

TEST(Enums, LogLevelColours)
{
    // No colour is a valid result, so callers must handle an empty optional.
    EXPECT_FALSE(logLevelColor(LogLevel::info).has_value());
    EXPECT_EQ(logLevelColor(LogLevel::error), 0xFFFF5252u);
    EXPECT_EQ(logLevelColor(LogLevel::warning), 0xE6FFA600u);
}

TEST(Enums, DashboardWidgetsOfferedOnThisPlatform)
{
    // Hidden widgets remain members of the enum, so its count of 23 is not the number offered.
    EXPECT_FALSE(isDashboardWidgetShown(DashboardWidget::vpnButton));
    EXPECT_FALSE(isDashboardWidgetShown(DashboardWidget::networkSpeedSmall));
    EXPECT_FALSE(isDashboardWidgetShown(DashboardWidget::outboundModeV2));
    EXPECT_TRUE(isDashboardWidgetShown(DashboardWidget::tunButton));
    EXPECT_FALSE(dashboardWidgetInfo(DashboardWidget::startButton).removable);
    EXPECT_EQ(dashboardWidgetInfo(DashboardWidget::planInfo).columns, 8);
}

TEST(Enums, ModifierKeys)
{
    // One modifier can map to several physical keys, and their order is compared too.
    EXPECT_EQ(keyboardModifierPhysicalKeys(KeyboardModifier::meta),
              (std::vector<std::uint32_t>{0x000700E3, 0x000700E7}));
    EXPECT_EQ(keyboardModifierPhysicalKeys(KeyboardModifier::fn),
              (std::vector<std::uint32_t>{0x00000012}));
}
