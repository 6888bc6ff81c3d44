/*
 * Loads small QML scenes in a real window, drives them with mouse and key events, and checks the
 * geometry, text and properties of items looked up by objectName. The show() helper adds the
 * imports and opens the window, findIn() and centre() turn a name into an item and a point to
 * press, and results mostly come back as properties on the scene's root. Scenes whose rows or
 * containers open something include an OverlayHost to show it. The Navigator and Motion singletons
 * are shared by all the tests: initTestCase shortens the animations there, and the QTRY_ checks
 * wait for whatever still needs the event loop.
 */
#include "l10n/app_localizations.h"
#include "support/item_tree.h"
#include "support/qml_item_view.h"
#include "support/qml_warning_guard.h"
#include "widgets/navigation/navigator.h"
#include "widgets/style/motion.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <memory>

// The scenes name these modules only in QML imports, which the linker can't see. For statically
// linked modules these references keep the plugins in the program; without them the imports would
// fail at run time.
Q_IMPORT_QML_PLUGIN(Tavrix_EnumsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_L10nPlugin)

// List rows, sections, setting cards and the list and map editors, driven as a user would.
class TestListRows : public QObject {
    Q_OBJECT

    // Shows QML text in a window of `size`; fails on any QML warning while it loads.
    std::unique_ptr<QQuickView> show(const QByteArray &qml, QSize size = {400, 600})
    {
        auto view = showQmlItem(
            "import QtQuick\nimport QtQuick.Controls\nimport Tavrix.Widgets\n" + qml, size, true);
        // The navigator is told the width by hand. openRowFollowsTheWindowWidth depends on it to
        // get a page at 500 and a side sheet at 1000. After a failed load it is left alone and
        // null is returned, which the tests catch with QVERIFY(view).
        if (view)
            Navigator::instance()->setViewWidth(size.width());
        return view;
    }

    static QQuickItem *findIn(QQuickItem *item, QLatin1String name)
    {
        // Searches depth first, starting with the item itself, and the first match wins. Names
        // such as rowSwitch or deleteButton occur once per row, so they have to be looked up from
        // their own row and not from the whole view.
        if (item->objectName() == name)
            return item;
        // Follows the visual tree, not QObject ownership, so an item is found where it is
        // currently shown, even after it has been given another visual parent.
        for (QQuickItem *child : item->childItems()) {
            if (QQuickItem *found = findIn(child, name))
                return found;
        }
        // Null is a normal answer: the tests wait for it to know that a dialog or page has gone,
        // and wait for the opposite before they use an item that opens late.
        return nullptr;
    }
    static QQuickItem *find(QQuickView *view, const char *name)
    {
        return findIn(view->rootObject(), QLatin1String(name));
    }
    static QQuickItem *findIn(QQuickItem *item, const char *name)
    {
        return findIn(item, QLatin1String(name));
    }
    static QPoint centre(QQuickItem *item)
    {
        // Scene coordinates are also the window coordinates that QTest's mouse functions expect.
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    static QString answer(QQuickView *view)
    {
        return view->rootObject()->property("answer").toString();
    }

private slots:
    void initTestCase()
    {
        // The style has to be chosen before the first scene imports QtQuick.Controls; once the
        // controls are loaded it can't be changed.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // Several tests compare exact English messages, such as "Value already exists", so the
        // language is fixed for all of them.
        AppLocalizations::load(AppLocale{QStringLiteral("en"), {}, std::nullopt});
        // With longPress among these, the drag test needs to hold the button for only a moment.
        // containerTransform is not in the list; the container test sets it itself.
        for (const char *duration : {"press", "dialogEnter", "dialogExit", "sideSheetEnter",
                                     "sideSheetExit", "pageSlide", "longPress"})
            Motion::instance()->setProperty(duration, 1);
    }

    void rowSizesAndPaddings_data()
    {
        QTest::addColumn<QByteArray>("source");
        // A negative height marks a row that grows with its text and is checked against the text
        // block instead; a negative rightGap skips the check at the right edge.
        QTest::addColumn<qreal>("height");
        QTest::addColumn<qreal>("textX");
        QTest::addColumn<qreal>("rightGap"); // from the trailing part to the right edge
        QTest::newRow("plain, one line")
            << QByteArray("ListItem { title: \"Port\" }") << 56.0 << 16.0 << -1.0;
        QTest::newRow("two lines") << QByteArray("ListItem { title: \"Port\"; subtitle: \"7890\" }")
                                   << 72.0 << 16.0 << -1.0;
        // The text starts 32 past the width of the leading part: 24 + 32 = 56 here, and 21 + 32 =
        // 53 for the radio mark below.
        QTest::newRow("leading icon")
            << QByteArray("ListItem { title: \"Port\"; leading: Component { Icon { size: 24 } } }")
            << 56.0 << 56.0 << -1.0;
        QTest::newRow("radio mark of 21")
            << QByteArray("ListItem { title: \"Rule\"; delegate: RadioDelegate { value: 1 } }")
            << 56.0 << 53.0 << -1.0;
        QTest::newRow("switch keeps 8 at the right")
            << QByteArray("ListItem { title: \"TUN\"; delegate: SwitchDelegate {} }") << 56.0
            << 16.0 << 8.0;
        QTest::newRow("trailing keeps 16 at the right")
            << QByteArray("ListItem { title: \"Hosts\"; "
                          "trailing: Component { Icon { name: \"arrow_forward\" } } }")
            << 56.0 << 16.0 << 16.0;
        QTest::newRow("three wrapped lines grow past 72")
            << QByteArray("ListItem { title: \"Port\"; subtitle: \"a b c d e f g h i j k l m n o "
                          "p q r s t u v w x y z a b c d e f g h i j k l m n o p q r\" }")
            << -1.0 << 16.0 << -1.0;
    }

    void rowSizesAndPaddings()
    {
        QFETCH(QByteArray, source);
        QFETCH(qreal, height);
        QFETCH(qreal, textX);
        QFETCH(qreal, rightGap);
        // The data rows leave out the name and the width, which are spliced in here. A source must
        // therefore spell "ListItem {" with exactly one space, or the row would not be found.
        auto view = show(
            "Item { width: 300; " +
            source.replace("ListItem {", "ListItem { objectName: \"row\"; width: 300;") + " }");
        QVERIFY(view);
        auto *row = find(view.get(), "row");
        auto *texts = find(view.get(), "rowTexts");
        if (height > 0)
            QCOMPARE(row->height(), height);
        else // the text block keeps at least 12 free above and below
            QVERIFY(row->height() >= texts->height() + 24 && row->height() > 72);
        QCOMPARE(texts->mapToItem(row, QPointF(0, 0)).x(), textX);
        // The free space above is the block's own y plus its parent's, with half a unit let
        // through for fractional positions.
        QVERIFY(texts->y() + texts->parentItem()->y() >= 12 - 0.5);
        if (rightGap >= 0) {
            // The switch item is there in rows without a switch too, only hidden, so its
            // visibility decides which part is measured at the right edge.
            auto *trailing = find(view.get(), "rowSwitch")->isVisible()
                                 ? find(view.get(), "rowSwitch")
                                 : find(view.get(), "trailing");
            // Measured in the row's own coordinates: in a row 300 wide the switch must end at 292,
            // which leaves 8, and a trailing part at 284, which leaves 16.
            const qreal right = trailing->mapToItem(row, QPointF(trailing->width(), 0)).x();
            QCOMPARE(row->width() - right, rightGap);
        }
    }

    void switchRowFlipsOnATapAnywhereUnlessNobodyListens()
    {
        // The live row's value is bound to root.on, so its switch stays flipped only because
        // onChanged writes the new value back. The counter shows whether one tap was reported more
        // than once.
        auto view = show(R"(
            Column {
                id: root
                width: 300
                property bool on: false
                property int reports: 0
                ListItem {
                    objectName: "live"; width: 300; title: "System proxy"
                    trailing: Component { Icon { objectName: "extra"; name: "info" } }
                    delegate: SwitchDelegate { value: root.on; onChanged: value => { root.on = value; root.reports++ } }
                }
                ListItem {
                    objectName: "dead"; width: 300; title: "TUN"
                    delegate: SwitchDelegate { value: true }
                }
            })");
        QVERIFY(view);
        auto *root = view->rootObject();
        auto *live = find(view.get(), "live");
        auto *dead = find(view.get(), "dead");
        // The row's own trailing part comes before the switch.
        QVERIFY(findIn(live, "extra")->mapToScene({}).x() <
                findIn(live, "rowSwitch")->mapToScene({}).x());

        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre(findIn(live, "rowTitle")));
        QCOMPARE(root->property("on").toBool(), true);
        QVERIFY(findIn(live, "rowSwitch")->property("checked").toBool());
        // A tap on the switch itself reports the same way.
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre(findIn(live, "rowSwitch")));
        QCOMPARE(root->property("on").toBool(), false);
        // One report for the tap on the title and one for the tap on the switch: the row
        // underneath must not report the second tap again.
        QCOMPARE(root->property("reports").toInt(), 2);
        QVERIFY(!findIn(live, "rowSwitch")->property("checked").toBool());

        // No handler: drawn disabled, switch included, and taps do nothing.
        QVERIFY(!findIn(dead, "rowSwitch")->isEnabled());
        QCOMPARE(dead->opacity(), 0.38);
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre(findIn(dead, "rowSwitch")));
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre(findIn(dead, "rowTitle")));
        // The fixed value was true from the start, so a switch still checked after two taps shows
        // that neither got through, not even for the drawing alone.
        QVERIFY(findIn(dead, "rowSwitch")->property("checked").toBool());
    }

    void inputAndOptionsRowsAnswerThroughTheirDelegates()
    {
        // Both delegates pass undefined when their dialog is dismissed. The scene stores that as
        // "none", which tells a dismissal from a handler that was not called and left the answer
        // as it was.
        auto view = show(R"(
            Item {
                property string answer
                Column {
                    width: 400
                    ListItem {
                        objectName: "input"; width: 400; title: "Port"
                        delegate: InputDelegate {
                            title: "Mixed port"; value: "7890"
                            onChanged: value => answer = value === undefined ? "none" : value
                        }
                    }
                    ListItem {
                        objectName: "options"; width: 400; title: "Mode"
                        delegate: OptionsDelegate {
                            title: "Mode"; options: ["rule", "global"]; optionTexts: ["Rule", "Global"]
                            value: "rule"
                            onChanged: value => answer = value === undefined ? "none" : value
                        }
                    }
                }
                OverlayHost {}
            })");
        QVERIFY(view);
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre(find(view.get(), "input")));
        // The dialog appears only once the event loop has run, so its field is awaited before the
        // lines below use the pointer without a check.
        QTRY_VERIFY(find(view.get(), "textField"));
        QCOMPARE(find(view.get(), "textField")->property("text").toString(),
                 QStringLiteral("7890"));
        find(view.get(), "textField")->setProperty("text", QStringLiteral("1080"));
        // Emits clicked directly, so the step doesn't depend on where the button lies or whether
        // the dialog has finished appearing.
        QMetaObject::invokeMethod(find(view.get(), "submitButton"), "clicked");
        QTRY_COMPARE(answer(view.get()), QStringLiteral("1080"));
        // Wait for the dialog to go before the next tap; otherwise the old field could still be
        // found and taken for that of the new dialog.
        QTRY_VERIFY(!find(view.get(), "textField"));

        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre(find(view.get(), "input")));
        QTRY_VERIFY(find(view.get(), "textField"));
        QTest::keyClick(view.get(), Qt::Key_Escape);
        // The answer was "1080" until now, so "none" can only come from the Escape key.
        QTRY_COMPARE(answer(view.get()), QStringLiteral("none"));
        QTRY_VERIFY(!find(view.get(), "textField"));

        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre(find(view.get(), "options")));
        QTRY_VERIFY(find(view.get(), "option1"));
        // Options are numbered from 0, so this is the second one. What comes back is its value
        // "global", not the displayed text "Global".
        QMetaObject::invokeMethod(find(view.get(), "option1"), "clicked");
        QTRY_COMPARE(answer(view.get()), QStringLiteral("global"));
        QTRY_VERIFY(!find(view.get(), "option1"));
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre(find(view.get(), "options")));
        QTRY_VERIFY(find(view.get(), "option1"));
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(5, 5)); // beside the dialog
        QTRY_COMPARE(answer(view.get()), QStringLiteral("none"));
    }

    void openRowFollowsTheWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wrap");
        QTest::addColumn<int>("kind");
        QTest::newRow("wide: side sheet") << 1000 << true << int(Route::SideSheet);
        QTest::newRow("mobile: page") << 500 << true << int(Route::Page);
        // Same wide window, but without the scaffold: it is still a side sheet, only with no title
        // shown and with the page's own width of 300 in place of the bound of 420.
        QTest::newRow("bare page") << 1000 << false << int(Route::SideSheet);
    }

    void openRowFollowsTheWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, wrap);
        QFETCH(int, kind);
        auto view = show(R"(
            Item {
                property bool wrap
                ListItem {
                    objectName: "open"; width: 400; title: "Hosts"
                    delegate: OpenDelegate {
                        title: "Hosts"; maxWidth: 420; wrapInScaffold: wrap
                        page: Component { Item { objectName: "subPage"; implicitWidth: 300 } }
                    }
                }
                OverlayHost {}
            })",
                         {width, 700});
        QVERIFY(view);
        // wrapInScaffold is bound to this property, so it is set before the tap that opens the
        // page.
        view->rootObject()->setProperty("wrap", wrap);
        Navigator *navigator = Navigator::instance();
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre(find(view.get(), "open")));
        QTRY_VERIFY(find(view.get(), "subPage"));
        QCOMPARE(int(navigator->top()->kind()), kind);
        // A bare page may have no title item at all, so the pointer is tested before its
        // visibility is asked for.
        QCOMPARE(find(view.get(), "sheetTitle") && find(view.get(), "sheetTitle")->isVisible(),
                 wrap);
        auto *sheet = find(view.get(), "routeView");
        // The route may still be moving in. Once its right edge meets the window's it has arrived,
        // and only then is the width compared.
        QTRY_COMPARE(sheet->x() + sheet->width(), qreal(width));
        if (kind == Route::SideSheet)
            QCOMPARE(sheet->width(), wrap ? 420.0 : 300.0); // the caller's bound, or the page's
        else
            QCOMPARE(sheet->width(), qreal(width));
        // The navigator outlives this view, so the route is closed here and the next data row
        // starts with none open.
        QTest::keyClick(view.get(), Qt::Key_Escape);
        QTRY_VERIFY(!find(view.get(), "subPage"));
    }

    void radioRowsMarkTheGroupValue()
    {
        // The three rows share one group value, root.stack, and each is marked when its own value
        // equals it. Writing the property in onChanged therefore sets one mark and clears another
        // with no further code.
        auto view = show(R"(
            Column {
                id: root
                width: 300
                property string stack: "system"
                Repeater {
                    model: ["gvisor", "system", "mixed"]
                    ListItem {
                        required property string modelData
                        required property int index
                        objectName: "radio" + index; width: 300; title: modelData
                        delegate: RadioDelegate {
                            value: modelData; groupValue: root.stack
                            onChanged: value => root.stack = value
                        }
                    }
                }
            })");
        QVERIFY(view);
        // Looks the mark up afresh on each call, so the same helper reads the state before and
        // after the tap.
        const auto marked = [&](int i) {
            return findIn(find(view.get(), qPrintable(QStringLiteral("radio%1").arg(i))),
                          "radioMark")
                ->property("checked")
                .toBool();
        };
        QVERIFY(!marked(0) && marked(1) && !marked(2));
        auto *mark = findIn(find(view.get(), "radio1"), "radioMark");
        QCOMPARE(mark->width(), 21.0);
        QCOMPARE(mark->property("name").toString(), QStringLiteral("check_circle"));
        // The tap lands in the middle of the row, well to the right of the mark, so it shows that
        // the whole row selects.
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre(find(view.get(), "radio2")));
        QCOMPARE(view->rootObject()->property("stack").toString(), QStringLiteral("mixed"));
        QVERIFY(!marked(0) && !marked(1) && marked(2));
    }

    void sectionsHeadTheirRowsAndDivideThem()
    {
        // Three cases: a title with rows, a title without rows, and rows without a title. Only the
        // first may show its header.
        auto view = show(R"(
            Column {
                width: 300
                ListSection {
                    objectName: "three"; width: 300; title: "General"
                    ListItem { title: "a" } ListItem { title: "b" } ListItem { title: "c" }
                }
                ListSection { objectName: "empty"; width: 300; title: "Nothing" }
                ListSection { objectName: "untitled"; width: 300; ListItem { title: "x" } }
            })");
        QVERIFY(view);
        const auto dividers = [](QQuickItem *section) {
            return itemsNamed(section, u"sectionDivider");
        };
        auto *three = find(view.get(), "three");
        auto *header = findIn(three, "sectionHeader");
        QVERIFY(header->isVisible());
        QCOMPARE(findIn(header, "headerTitle")->x(), 16.0);
        QCOMPARE(findIn(header, "headerTitle")->y(), 24.0);
        // Dividers go between rows, so three rows have two, and the single row of the untitled
        // section has none.
        QCOMPARE(dividers(three).size(), 2);
        // Each hairline lies on the top edge of the row below it and takes no space.
        QCOMPARE(three->height(), header->height() + 3 * 56.0);
        // With rows of 56 the hairlines lie 56 and 112 below the header, at the tops of b and c.
        // Had they taken up space, the height compared above would be more than the header plus
        // 168.
        for (int i = 0; i < 2; ++i)
            QCOMPARE(dividers(three).at(i)->mapToItem(three, QPointF(0, 0)).y(),
                     header->height() + (i + 1) * 56.0);
        auto *empty = find(view.get(), "empty");
        QVERIFY(!findIn(empty, "sectionHeader")->isVisible());
        // The title alone doesn't keep a section open: without rows it leaves no gap in the
        // column.
        QCOMPARE(empty->height(), 0.0);
        auto *untitled = find(view.get(), "untitled");
        QVERIFY(!findIn(untitled, "sectionHeader")->isVisible());
        QCOMPARE(dividers(untitled).size(), 0);
    }

    void listEditorHandsEveryChangeBack()
    {
        // The root plays the owner: the page shows root.items, and a change lasts only because
        // onChanged writes the list back. The counter tells a list handed back unchanged from no
        // report at all.
        auto view = show(R"(
            Item {
                id: root
                property var items: ["a", "b", "c"]
                property int changes: 0
                ListInputPage {
                    anchors.fill: parent
                    title: "Domain"
                    items: root.items
                    onChanged: items => { root.items = items; root.changes++ }
                }
                OverlayHost {}
            })");
        QVERIFY(view);
        auto *root = view->rootObject();
        const auto items = [&] { return root->property("items").toStringList(); };
        // Cards are named by their index, so the third one being there means that all three
        // entries are shown.
        QTRY_VERIFY(find(view.get(), "inputRow2"));
        QVERIFY(!find(view.get(), "noData")->isVisible());

        // Adding what is there is refused with the exists message.
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre(find(view.get(), "addButton")));
        QTRY_VERIFY(find(view.get(), "valueField"));
        find(view.get(), "valueField")->setProperty("text", QStringLiteral("b"));
        QMetaObject::invokeMethod(find(view.get(), "confirmButton"), "clicked");
        QTRY_COMPARE(
            findIn(find(view.get(), "valueField"), "fieldError")->property("text").toString(),
            QStringLiteral("Value already exists"));
        // The refusal leaves the dialog open, so the same field is corrected and confirmed a
        // second time.
        find(view.get(), "valueField")->setProperty("text", QStringLiteral("d"));
        QMetaObject::invokeMethod(find(view.get(), "confirmButton"), "clicked");
        QTRY_COMPARE(items(), QStringList({"a", "b", "c", "d"}));
        QTRY_VERIFY(!find(view.get(), "valueField"));

        // A tap edits; confirming the entry unchanged is accepted.
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre(find(view.get(), "inputRow1")));
        QTRY_VERIFY(find(view.get(), "valueField"));
        QCOMPARE(find(view.get(), "valueField")->property("text").toString(), QStringLiteral("b"));
        QMetaObject::invokeMethod(find(view.get(), "confirmButton"), "clicked");
        // The addition was the first change. Confirming b as it was makes the second, although the
        // list is the same as before.
        QTRY_COMPARE(root->property("changes").toInt(), 2);
        QTRY_VERIFY(!find(view.get(), "valueField"));
        // Dismissed: nothing is handed back.
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre(find(view.get(), "inputRow1")));
        QTRY_VERIFY(find(view.get(), "valueField"));
        QTest::keyClick(view.get(), Qt::Key_Escape);
        QTRY_VERIFY(!find(view.get(), "valueField"));
        // Still 2, so Escape is different from confirming an unchanged entry, which does report.
        QCOMPARE(root->property("changes").toInt(), 2);

        // The bin deletes at once.
        QTest::mouseClick(view.get(), Qt::LeftButton, {},
                          centre(findIn(find(view.get(), "inputRow3"), "deleteButton")));
        QCOMPARE(items(), QStringList({"a", "b", "c"}));
        // A depth of 0 shows that no route was opened to ask for confirmation and that none is
        // left from the dialogs before.
        QCOMPARE(Navigator::instance()->depth(), 0);

        // Held, then dragged below the last card: the first entry goes to the end.
        const QPoint start = centre(find(view.get(), "inputRow0"));
        const QPoint end = centre(find(view.get(), "inputRow2")) + QPoint(0, 20);
        QTest::mousePress(view.get(), Qt::LeftButton, {}, start);
        // Gives the shortened long press time to fire while the pointer is still; moves that came
        // earlier might not count as a drag of the card.
        QTest::qWait(20);
        // Moves in eight steps and lets events run between them, so the card passes over its
        // neighbours one at a time, as under a hand. The eighth step lands exactly on the end
        // point.
        for (int step = 1; step <= 8; ++step) {
            QTest::mouseMove(view.get(), start + (end - start) * step / 8);
            QTest::qWait(5);
        }
        // The three changes are the addition, the unchanged edit and the deletion; the order
        // previewed by the drag is not among them yet.
        QCOMPARE(root->property("changes").toInt(), 3); // nothing handed back while dragging
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, end);
        QTRY_COMPARE(items(), QStringList({"b", "c", "a"}));
        QTRY_COMPARE(findIn(find(view.get(), "inputRow2"), "rowTitle")->property("text").toString(),
                     QStringLiteral("a"));

        // This time the change comes from the owner and not from the editor, and the page has to
        // follow it as well. The add button stays visible so that an empty list can be filled
        // again.
        root->setProperty("items", QStringList());
        QTRY_VERIFY(find(view.get(), "noData")->isVisible());
        QVERIFY(find(view.get(), "addButton")->isVisible());
    }

    void mapEditorKeepsAnEditedEntryInPlace()
    {
        // Entries are pairs of key and value, kept in order. The leading component only declares
        // key and value; the page has to fill them in for each card, which the last check reads
        // back as "B=20".
        auto view = show(R"(
            Item {
                id: root
                property var entries: [["a", "1"], ["b", "2"], ["c", "3"]]
                MapInputPage {
                    anchors.fill: parent
                    title: "Hosts"; keyLabel: "Domain"; valueLabel: "IP"
                    leadingDelegate: Component {
                        Text { objectName: "lead"; property string key; property string value; text: key + "=" + value }
                    }
                    entries: root.entries
                    onChanged: entries => root.entries = entries
                }
                OverlayHost {}
            })");
        QVERIFY(view);
        auto *root = view->rootObject();
        QTRY_VERIFY(find(view.get(), "inputRow1"));
        // A card shows the key as its title and the value below it, so entry b has "2" here.
        QCOMPARE(findIn(find(view.get(), "inputRow1"), "rowSubtitle")->property("text").toString(),
                 QStringLiteral("2"));
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre(find(view.get(), "inputRow1")));
        QTRY_VERIFY(find(view.get(), "keyField"));
        QCOMPARE(find(view.get(), "keyField")->property("text").toString(), QStringLiteral("b"));
        // Another entry's key is refused, named as a key whatever the field's label.
        find(view.get(), "keyField")->setProperty("text", QStringLiteral("c"));
        QMetaObject::invokeMethod(find(view.get(), "confirmButton"), "clicked");
        QTRY_COMPARE(
            findIn(find(view.get(), "keyField"), "fieldError")->property("text").toString(),
            QStringLiteral("Key already exists"));
        // Key and value change in one confirmation. The entry has to be found by its old key b,
        // since B isn't in the list yet.
        find(view.get(), "keyField")->setProperty("text", QStringLiteral("B"));
        find(view.get(), "valueField")->setProperty("text", QStringLiteral("20"));
        QMetaObject::invokeMethod(find(view.get(), "confirmButton"), "clicked");
        // An edit replaces the entry, so the count is 3 before and after and only rules out an
        // added one. The wait for the new title below is what tells that the edit has arrived.
        QTRY_COMPARE(root->property("entries").toList().size(), 3);
        QTRY_COMPARE(findIn(find(view.get(), "inputRow1"), "rowTitle")->property("text").toString(),
                     QStringLiteral("B"));
        QCOMPARE(findIn(find(view.get(), "inputRow1"), "rowSubtitle")->property("text").toString(),
                 QStringLiteral("20"));
        // The neighbour still sits in row 2, so the renamed entry was not taken out and put back
        // at the end.
        QCOMPARE(findIn(find(view.get(), "inputRow2"), "rowTitle")->property("text").toString(),
                 QStringLiteral("c"));
        // The leading part shows its card's entry.
        QCOMPARE(findIn(find(view.get(), "inputRow1"), "lead")->property("text").toString(),
                 QStringLiteral("B=20"));
    }

    void containerOpensOverTheNavigatorAndComesBack()
    {
        // The closed view carries a count so that the test can tell whether the same item comes
        // back. The page announces that it is finished through its done signal.
        auto view = show(R"(
            Item {
                OpenContainer {
                    objectName: "container"
                    x: 20; y: 100; width: 300; height: 60
                    closedView: Component { Rectangle { objectName: "closedContent"; property int count: 0 } }
                    openView: Component { Item { objectName: "openPage"; signal done(var value) } }
                }
                OverlayHost {}
            })",
                         {400, 600});
        QVERIFY(view);
        // Kept very short for opening, where only the end state matters; it is raised further
        // down, where the way back has to be observed.
        Motion::instance()->setProperty("containerTransform", 1);
        auto *container = find(view.get(), "container");
        auto *closed = find(view.get(), "closedContent");
        // Set on the living item and not in the QML: a closed view built anew on the way back
        // would start at 0 again.
        closed->setProperty("count", 7);
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre(container));
        QTRY_VERIFY(find(view.get(), "openPage"));
        QCOMPARE(Navigator::instance()->top()->kind(), Route::Container);
        auto *surface = find(view.get(), "containerSurface");
        auto *frame = find(view.get(), "routeView")->parentItem();
        // Position and size are compared only after the opening has run to its end; before that
        // the surface is still growing.
        QTRY_COMPARE(frame->property("progress").toReal(), 1.0);
        // Open: the page covers the navigator; the closed view is back in its place, hidden.
        QCOMPARE(surface->mapRectToScene(QRectF(0, 0, surface->width(), surface->height())),
                 QRectF(0, 0, 400, 600));
        QTRY_COMPARE(closed->parentItem(), find(view.get(), "closedPlace"));
        QCOMPARE(closed->opacity(), 0.0);
        QVERIFY(!closed->isEnabled());

        // Part way: the surface lies between the card and the full area, along the curve.
        frame->setProperty("progress", 0.3);
        const QRectF at =
            surface->mapRectToScene(QRectF(0, 0, surface->width(), surface->height()));
        QVERIFY(at.x() > 0 && at.x() < 20 && at.y() > 0 && at.y() < 100);
        QVERIFY(at.width() > 300 && at.width() < 400);
        // Half opaque at progress 0.3: the page's fade doesn't run one to one with the progress.
        QCOMPARE(find(view.get(), "openSlot")->opacity(), 0.5);
        // Puts the route back to fully open, so that closing starts from there and not from the
        // point set by hand.
        frame->setProperty("progress", 1.0);

        // The card moved while the page was open: closing measures it again after the first
        // frame, and the surface shrinks into its new place.
        container->setY(200);
        // Long enough for the waiting check below to catch the closed view while it travels; at 1
        // the closing could be over between two looks.
        Motion::instance()->setProperty("containerTransform", 300);
        QMetaObject::invokeMethod(find(view.get(), "openPage"), "done",
                                  Q_ARG(QVariant, QVariant()));
        // No events have run since done was emitted, so this sees the state before the first
        // frame. A waiting check here could miss it.
        QVERIFY(closed->parentItem() == find(view.get(), "closedPlace")); // not yet measured
        // While closing, the closed view is lent to the moving surface. Its arrival there means
        // that the card has been measured, so beginRect can be read next.
        QTRY_COMPARE(closed->parentItem(), find(view.get(), "closedSlot"));
        const QRectF begin = find(view.get(), "containerRoute")->property("beginRect").toRectF();
        // The y of 200 is where the card is now; a rectangle kept from the opening would still say
        // 100, and the surface would shrink into the wrong place.
        QCOMPARE(begin, QRectF(20, 200, 300, 60));
        QTRY_VERIFY(!find(view.get(), "openPage"));
        // Back in place, shown, with the state it had.
        QCOMPARE(closed->parentItem(), find(view.get(), "closedPlace"));
        QCOMPARE(closed->opacity(), 1.0);
        QVERIFY(closed->isEnabled());
        // The 7 set before opening has survived both changes of parent, so it is the same item and
        // not a new one.
        QCOMPARE(closed->property("count").toInt(), 7);
        QCOMPARE(closed->mapToScene(QPointF(0, 0)), QPointF(20, 200));
        // Motion is shared with the tests that follow, so the long duration must not stay behind.
        Motion::instance()->setProperty("containerTransform", 1);
    }

    void settingCardsReportTaps()
    {
        // Both cards compare one number on the row with their own, so choosing one unselects the
        // other.
        auto view = show(R"(
            Row {
                property int chosen: 0
                SettingTextCard { objectName: "text"; text: "Rule"; isSelected: parent.chosen === 1; onClicked: parent.chosen = 1 }
                SettingInfoCard {
                    objectName: "info"; isSelected: parent.chosen === 2; onClicked: parent.chosen = 2
                    info: Info { label: "Dark"; icon: "dark_mode" }
                }
            })");
        QVERIFY(view);
        auto *text = find(view.get(), "text");
        // The text begins 12 in from the left and 12 down from the top of the card.
        QCOMPARE(findIn(text, "cardText")->mapToItem(text, QPointF(0, 0)), QPointF(12, 12));
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre(text));
        QCOMPARE(view->rootObject()->property("chosen").toInt(), 1);
        auto *info = find(view.get(), "info");
        QCOMPARE(findIn(info, "cardLabel")->property("text").toString(), QStringLiteral("Dark"));
        // The label follows the padding of 12, the icon and a gap of 8; an icon 18 wide would put
        // it at 38. Taking the real width keeps the check independent of the icon's size.
        QCOMPARE(findIn(info, "cardLabel")->mapToItem(info, QPointF(0, 0)).x(),
                 12 + findIn(info, "cardIcon")->width() + 8);
        QTest::mouseClick(view.get(), Qt::LeftButton, {}, centre(info));
        QCOMPARE(view->rootObject()->property("chosen").toInt(), 2);
        // Read from an item inside the card, so it shows that the selection is passed on from the
        // outer card to the part within.
        QVERIFY(findIn(info, "infoCard")->property("isSelected").toBool());
    }
};

// Real windows and mouse events need a GUI application, which this main function creates before it
// runs the tests in the order they are declared.
QTEST_MAIN(TestListRows)
#include "tst_list_rows.moc"
