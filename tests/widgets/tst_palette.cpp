/*
 * Shows small QML scenes in a real view, sends them mouse events in window coordinates and reads
 * the outcome back through C++ properties and signals. Each test builds its own view and looks its
 * items up by objectName. The theme, in contrast, is one object shared by the tests, so
 * initTestCase puts it in a known state and a test that changes it has to change it back.
 */
#include "support/qml_item_view.h"
#include "support/qml_warning_guard.h"
#include "widgets/inputs/palette.h"
#include "widgets/inputs/scheme_disc.h"
#include "widgets/style/theme.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

// A statically linked QML module is registered only if something refers to its plugin class, so
// these lines keep the plugins in the binary for the imports to find.
Q_IMPORT_QML_PLUGIN(Tavrix_EnumsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_L10nPlugin)

// The colour wheel driven with the mouse, and the colour-scheme previews under changes of
// the theme.
class TestPalette : public QObject {
    Q_OBJECT

    std::unique_ptr<QQuickView> show(const QByteArray &qml)
    {
        return showQmlItem("import QtQuick\nimport Tavrix.Widgets\n" + qml, {400, 300});
    }

    // The search covers the whole tree below the root but not the root itself, and gives null when
    // no item has the name.
    static QQuickItem *find(QQuickView *view, const char *name)
    {
        return view->rootObject()->findChild<QQuickItem *>(QLatin1String(name));
    }

private slots:
    // Qt Test runs this once before the other slots. The preview colours compared below depend on
    // both settings, so they are fixed here.
    void initTestCase()
    {
        Theme::instance()->setThemeMode(Theme::Mode::Light);
        Theme::instance()->setSchemeVariant(Theme::Variant::TonalSpot);
    }

    void wheelChangesKeepTheAlpha()
    {
        auto view = show("Item {\n"
                         "PaletteWheel { objectName: \"wheel\"; width: 250; height: 250; color: "
                         "\"#80ff0000\" }\n"
                         "}\n");
        QVERIFY(view);
        auto *wheel = qobject_cast<Palette *>(find(view.get(), "wheel"));
        QSignalSpy edited(wheel, &Palette::colorEdited);
        QCOMPARE(wheel->hue(), 0.0);

        // Between the square and the ring: nothing, even when dragged into the square.
        QTest::mousePress(view.get(), Qt::LeftButton, {}, QPoint(125 + 90, 125));
        // The press was at offset 90, between the square's half side of about 68.6 and the ring's
        // inner radius of 105. Where a drag starts decides what it edits, so reaching the centre
        // now has no effect.
        QTest::mouseMove(view.get(), QPoint(125, 125));
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, QPoint(125, 125));
        QCOMPARE(edited.size(), 0);

        // A tap at the bottom of the ring picks hue 90; the alpha stays.
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(125, 125 + 115));
        // Offset (0, 115) is the middle of the ring, which spans radii 105 to 125. Press and
        // release together must report a single edit. Since y grows downwards, the bottom is at 90
        // degrees.
        QCOMPARE(edited.size(), 1);
        QCOMPARE(wheel->hue(), 90.0);
        QCOMPARE(wheel->color().alpha(), 0x80);
        QCOMPARE(wheel->color().hsvHue(), 90);

        // A drag from the square's centre to far right: saturation pinned to 1.
        QTest::mousePress(view.get(), Qt::LeftButton, {}, QPoint(125, 125));
        QCOMPARE(wheel->saturation(), 0.5);
        QCOMPARE(wheel->value(), 0.5);
        QTest::mouseMove(view.get(), QPoint(390, 125));
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, QPoint(390, 125));
        // The pointer ended at offset 265, far past the square's right edge. Its y never left the
        // centre line, so value stays at 0.5, and the ring it crossed on the way does not touch
        // the hue.
        QCOMPARE(wheel->saturation(), 1.0);
        QCOMPARE(wheel->value(), 0.5);
        QCOMPARE(wheel->hue(), 90.0);
        QCOMPARE(wheel->color().alpha(), 0x80);
    }

    void transparentWheelStaysTransparent()
    {
        auto view = show("Item {\n"
                         "PaletteWheel { objectName: \"wheel\"; width: 250; height: 250; color: "
                         "\"transparent\" }\n"
                         "}\n");
        QVERIFY(view);
        auto *wheel = qobject_cast<Palette *>(find(view.get(), "wheel"));
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(125 + 115, 125));
        // Offset (25, -15) is inside the square: saturation becomes about 0.5 + 25 / 137.2 = 0.68.
        // The non-zero saturation proves that the click was taken although the colour remains
        // fully transparent.
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(150, 110));
        QVERIFY(wheel->saturation() > 0);
        QCOMPARE(wheel->color().alpha(), 0);
    }

    void schemePreviewsFollowVariantAndBrightnessOnly()
    {
        auto view = show("Row {\n"
                         "property bool selected: false\n"
                         "ColorSchemeBox { objectName: \"seeded\"; width: 88; primaryColor: "
                         "\"#2196f3\"; isSelected: parent.selected }\n"
                         "ColorSchemeBox { objectName: \"default\"; width: 88 }\n"
                         "}\n");
        QVERIFY(view);
        auto *seeded = find(view.get(), "seeded");
        auto *byDefault = find(view.get(), "default");
        QCOMPARE(seeded->height(), 88.0); // square
        QVERIFY(!seeded->findChild<QQuickItem *>(QStringLiteral("pickerMark"))->isVisible());
        QVERIFY(byDefault->findChild<QQuickItem *>(QStringLiteral("pickerMark"))->isVisible());

        auto *disc = seeded->findChild<SchemeDisc *>(QStringLiteral("schemeDisc"));
        auto *defaultDisc = byDefault->findChild<SchemeDisc *>(QStringLiteral("schemeDisc"));
        const QColor tonal = disc->property("primary").value<QColor>();
        const QColor defaultTonal = defaultDisc->property("primary").value<QColor>();
        // The two seeds must give different colours, or the comparisons below could not tell one
        // preview from the other.
        QVERIFY(tonal != defaultTonal);

        // The configured primary colour changes no preview; the variant changes all.
        Theme::instance()->setPrimaryColor(QColor(0xE91E63));
        QCOMPARE(disc->property("primary").value<QColor>(), tonal);
        QCOMPARE(defaultDisc->property("primary").value<QColor>(), defaultTonal);
        Theme::instance()->setSchemeVariant(Theme::Variant::Monochrome);
        QVERIFY(disc->property("primary").value<QColor>() != tonal);
        QVERIFY(defaultDisc->property("primary").value<QColor>() != defaultTonal);
        // Undoing both changes restores the shared theme, and getting exactly the first colour
        // back shows that the preview keeps nothing from the variant in between.
        Theme::instance()->setSchemeVariant(Theme::Variant::TonalSpot);
        Theme::instance()->resetPrimaryColor();
        QCOMPARE(disc->property("primary").value<QColor>(), tonal);

        // Dark mode previews the dark scheme.
        Theme::instance()->setThemeMode(Theme::Mode::Dark);
        const QColor dark = disc->property("primary").value<QColor>();
        // A dark scheme uses a lighter primary so that it stands out from dark surfaces.
        QVERIFY(dark.lightness() > tonal.lightness());
        Theme::instance()->setThemeMode(Theme::Mode::Light);

        // The badge only while selected.
        auto *card = seeded->findChild<QQuickItem *>(QStringLiteral("schemeCard"));
        QCOMPARE(card->property("isSelected").toBool(), false);
        // The box binds isSelected to its parent's property, so setting it on the root Row reaches
        // the card through the binding.
        view->rootObject()->setProperty("selected", true);
        QCOMPARE(card->property("isSelected").toBool(), true);
    }
};

QTEST_MAIN(TestPalette)
#include "tst_palette.moc"
