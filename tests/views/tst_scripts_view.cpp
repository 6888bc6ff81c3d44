#include "l10n/app_localizations.h"
#include "loopback_http_server.h"
#include "standalone_world.h"
#include "state/message_manager.h"
#include "support/accessibility_walk.h"
#include "support/screen_harness.h"
#include "support/shown_messages.h"
#include "views/scripts/code_folding.h"
#include "views/scripts/javascript_highlighter.h"
#include "views/scripts/script_editor_state.h"
#include "views/scripts/scripts_model.h"
#include "views/scripts/scripts_source.h"
#include "views/scripts/text_finder.h"
#include "widgets/navigation/navigator.h"
#include "widgets/style/app_fonts.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QFontInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQuickStyle>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

#include <QCoro/QCoroNetworkReply>

#include <map>

Q_IMPORT_QML_PLUGIN(Tavrix_EnumsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_ScriptsPlugin)

namespace {

using Kind = JavaScriptHighlighter::Kind;

// "K0+5" for a keyword of 5 characters at 0; C comment, S string, N number.
QString describe(const std::vector<JavaScriptHighlighter::Token> &tokens)
{
    QStringList parts;
    for (const auto &token : tokens) {
        const char kind = token.kind == Kind::Comment   ? 'C'
                          : token.kind == Kind::Keyword ? 'K'
                          : token.kind == Kind::String  ? 'S'
                                                        : 'N';
        parts
            << QStringLiteral("%1%2+%3").arg(QLatin1Char(kind)).arg(token.start).arg(token.length);
    }
    return parts.join(QLatin1Char(' '));
}

Script script(const char *id, const char *label, const char *content, QString url = {})
{
    return Script{QString::fromLatin1(id), QString::fromUtf8(label), QString::fromUtf8(content),
                  url.isEmpty() ? std::nullopt : std::optional(url)};
}

// A script of `lines` lines that each return a value.
QString longScript(int lines)
{
    QString text;
    for (int i = 0; i < lines; ++i)
        text += QStringLiteral("  const v%1 = config['k%1'] || 0; // line %1\n").arg(i);
    return text;
}

// What a code area draws of its code: the part right of its line numbers, 400 wide, from the
// top down to the line that holds the caret (left out, so that its blinking does not count).
QImage drawnCode(QQuickWindow *window, QQuickItem *codeEditor)
{
    auto *flick = codeEditor->property("flickable").value<QQuickItem *>();
    auto *edit = codeEditor->property("edit").value<QQuickItem *>();
    const QRectF caret = edit->property("cursorRectangle").toRectF();
    const QPointF origin = flick->mapToScene({0, 0});
    const QRect area(origin.toPoint(),
                     QSize(400, qRound(edit->mapToItem(flick, caret.topLeft()).y())));
    return window->grabWindow().copy(area).convertToFormat(QImage::Format_RGB32);
}

// Two pictures of text are the same up to the renderer's rounding of glyph edges.
bool samePicture(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 16 || std::abs(qGreen(p) - qGreen(q)) > 16 ||
                std::abs(qBlue(p) - qBlue(q)) > 16)
                return false;
        }
    }
    return true;
}

// How a code area draws each text, with the caret at its end: the pictures a folded text must
// match once the folded lines are taken out.
std::map<QString, QImage> drawnTexts(const QString &fontFamily, const QStringList &texts)
{
    std::map<QString, QImage> drawn;
    ScreenHarness screen;
    if (!screen.showText(R"(
            import QtQuick
            import Tavrix.Views.Scripts
            CodeEditor { objectName: "reference" })",
                         {1280, 800}))
        return drawn;
    QQuickItem *code = screen.find(QStringLiteral("reference"));
    code->setProperty("fontFamily", fontFamily);
    auto *edit = code->property("edit").value<QQuickItem *>();
    for (const QString &text : texts) {
        edit->setProperty("text", text);
        edit->setProperty("cursorPosition", int(text.size()));
        QTest::qWait(20);
        drawn[text] = drawnCode(screen.window(), code);
    }
    return drawn;
}

// The scripts page over a standalone world holding `scripts`; the page's source is the
// process's for as long as the fixture lives (also when a check fails half-way).
struct ScriptsScreen {
    explicit ScriptsScreen(std::vector<Script> scripts)
        : source(world.context)
    {
        source.scripts().setValue(ScriptProps{{}, std::move(scripts)});
        ScriptsSource::setProcessInstance(&source);
    }
    ~ScriptsScreen() { ScriptsSource::setProcessInstance(nullptr); }
    ScriptsScreen(const ScriptsScreen &) = delete;
    ScriptsScreen &operator=(const ScriptsScreen &) = delete;

    // Shows the page at 1280 x 800, with the keyboard's focus ring the window draws.
    bool show()
    {
        return screen.showText(R"(
            import QtQuick
            import Tavrix.Widgets
            import Tavrix.Views.Scripts
            Item {
                ScriptsView { id: page; objectName: "page"; anchors.fill: parent }
                OverlayHost { backdrop: page }
                FocusIndicator {}
            })",
                               {1280, 800});
    }
    // Shows the page and opens the editor on the script `id`, which covers the page as in the
    // window.
    bool showEditorOn(const QString &id)
    {
        if (!show())
            return false;
        QMetaObject::invokeMethod(screen.find(QStringLiteral("page")), "openEditor",
                                  Q_ARG(QVariant, id));
        return QTest::qWaitFor([this] { return screen.findVisible(QStringLiteral("codeEdit")); });
    }

    StandaloneWorld world;
    ScriptsSource source;
    ScreenHarness screen;
};

} // namespace

class TestScriptsView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        AppLocalizations::load(AppLocale{QStringLiteral("en"), {}, std::nullopt});
    }

    void highlighter_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("startState");
        QTest::addColumn<QString>("tokens");
        QTest::addColumn<int>("endState");
        const int normal = JavaScriptHighlighter::Normal;
        const int comment = JavaScriptHighlighter::InBlockComment;
        const int templ = JavaScriptHighlighter::InTemplate;
        QTest::newRow("keywords") << "const main = (config) => {" << normal << "K0+5" << normal;
        QTest::newRow("return") << "  return config;" << normal << "K2+6" << normal;
        QTest::newRow("line comment") << "x = 1; // const" << normal << "N4+1 C7+8" << normal;
        QTest::newRow("strings") << "a = \"it's\" + 'b\\'c'" << normal << "S4+6 S13+6" << normal;
        QTest::newRow("keyword in string") << "'return'" << normal << "S0+8" << normal;
        QTest::newRow("numbers") << "f(0x1F, 1.5e-3, .5, 10n)" << normal << "N2+4 N8+6 N16+2 N20+3"
                                 << normal;
        QTest::newRow("identifier digits") << "v2 = a1" << normal << "" << normal;
        QTest::newRow("member not keyword") << "config.default.new" << normal << "" << normal;
        QTest::newRow("block comment opens") << "a /* start" << normal << "C2+8" << comment;
        QTest::newRow("block comment goes on") << "still */ if" << comment << "C0+8 K9+2" << normal;
        QTest::newRow("block comment stays") << "no end here" << comment << "C0+11" << comment;
        QTest::newRow("template opens") << "s = `a ${b}" << normal << "S4+7" << templ;
        QTest::newRow("template closes") << "c` + 1" << templ << "S0+2 N5+1" << normal;
        QTest::newRow("unclosed string") << "'abc" << normal << "S0+4" << normal;
    }
    void highlighter()
    {
        QFETCH(QString, line);
        QFETCH(int, startState);
        auto state = JavaScriptHighlighter::State(startState);
        QTEST(describe(JavaScriptHighlighter::tokenize(line, state)), "tokens");
        QTEST(int(state), "endState");
    }

    // The colours reach the document; a comment opened on one line colours the next.
    void highlighterColoursDocument()
    {
        QTextDocument document(QStringLiteral("/* a\nb */ const x = 'y';"));
        JavaScriptHighlighter highlighter(&document);
        highlighter.rehighlight();
        const auto formatAt = [&](int block, int column) {
            const QTextLayout *layout = document.findBlockByNumber(block).layout();
            for (const QTextLayout::FormatRange &range : layout->formats()) {
                if (column >= range.start && column < range.start + range.length)
                    return range.format;
            }
            return QTextCharFormat();
        };
        QCOMPARE(formatAt(1, 0).foreground().color().rgba(), JavaScriptHighlighter::kComment);
        QVERIFY(formatAt(1, 0).fontItalic());
        QCOMPARE(formatAt(1, 5).foreground().color().rgba(), JavaScriptHighlighter::kKeyword);
        QCOMPARE(formatAt(1, 15).foreground().color().rgba(), JavaScriptHighlighter::kString);
    }

    // Save is offered after an edit, withdrawn when undo brings the starting text back, and
    // offered for a changed title alone.
    void saveOnlyWhenChanged()
    {
        QTextDocument document(ScriptsModel::kTemplate);
        ScriptEditorState state;
        state.setStartText(ScriptsModel::kTemplate);
        state.setStartTitle(QStringLiteral("Rules"));
        state.setTitle(QStringLiteral("Rules"));
        state.setTextDocument(&document);
        QVERIFY(!state.canSave());

        QTextCursor cursor(&document);
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("\n// more"));
        QVERIFY(state.edited());
        QVERIFY(state.canSave());
        document.undo();
        QVERIFY(!state.edited());
        QVERIFY(!state.canSave());
        // Same length, different text.
        cursor.setPosition(0);
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
        cursor.insertText(QStringLiteral("C"));
        QVERIFY(state.canSave());
        document.undo();
        QVERIFY(!state.canSave());

        state.setTitle(QStringLiteral("Rules 2"));
        QVERIFY(state.canSave());
        QVERIFY(!state.edited());
        state.setTitle(QStringLiteral("Rules"));
        QVERIFY(!state.canSave());
    }

    void selectionMenu_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("caret") << 3 << 3 << QStringList{"paste"};
        QTest::newRow("partial") << 2 << 5 << QStringList{"copy", "paste", "cut", "selectAll"};
        QTest::newRow("backwards") << 5 << 2 << QStringList{"copy", "paste", "cut", "selectAll"};
        QTest::newRow("everything") << 0 << 10 << QStringList{"copy", "paste", "cut"};
    }
    void selectionMenu()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        QTEST(ScriptEditorState::menuEntries(start, end, 10), "entries");
    }

    void find_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("caseSensitive");
        QTest::addColumn<bool>("regex");
        QTest::addColumn<QList<int>>("starts");
        // "Return x; return y; RETURN"
        QTest::newRow("plain, any case") << "return" << false << false << QList<int>{0, 10, 20};
        QTest::newRow("plain, case") << "return" << true << false << QList<int>{10};
        QTest::newRow("plain dot is literal") << "." << false << false << QList<int>{};
        QTest::newRow("regex") << "r\\w+n [xy]" << false << true << QList<int>{0, 10};
        QTest::newRow("regex, case") << "^R\\w+" << true << true << QList<int>{0};
        QTest::newRow("invalid regex") << "(" << false << true << QList<int>{};
        QTest::newRow("empty matches skipped") << "z*" << false << true << QList<int>{};
        QTest::newRow("empty query") << "" << false << false << QList<int>{};
    }
    void find()
    {
        QFETCH(QString, query);
        QFETCH(bool, caseSensitive);
        QFETCH(bool, regex);
        QFETCH(QList<int>, starts);
        QList<int> found;
        for (const auto &match : TextFinder::findAll(QStringLiteral("Return x; return y; RETURN"),
                                                     query, caseSensitive, regex))
            found << match.start;
        QCOMPARE(found, starts);
    }

    // Over a 5,000-line script: every line found by an expression, next and previous wrap,
    // and an edit keeps the current match where it was.
    void findInLargeScript()
    {
        QTextDocument document(longScript(5000));
        TextFinder finder;
        finder.setTextDocument(&document);
        QCOMPARE(finder.resultText(), QStringLiteral("None"));
        finder.setRegex(true);
        finder.setQuery(
            QStringLiteral("^  const v\\d+ = config\\['k\\d+'\\] \\|\\| 0; // line \\d+$"));
        QCOMPARE(finder.count(), 5000);
        QCOMPARE(finder.resultText(), QStringLiteral("1/5000"));
        finder.previous();
        QCOMPARE(finder.resultText(), QStringLiteral("5000/5000"));
        finder.next();
        finder.next();
        QCOMPARE(finder.currentIndex(), 1);
        QTextCursor cursor(&document);
        cursor.insertText(QStringLiteral("  const v9 = config['k9'] || 0; // line 9\n"));
        finder.refresh();
        QCOMPARE(finder.count(), 5001);
        QCOMPARE(finder.resultText(), QStringLiteral("2/5001"));
        finder.setCaseSensitive(true);
        finder.setQuery(QStringLiteral("LINE"));
        QCOMPARE(finder.count(), 0);
    }

    void importUrl_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("error");
        QTest::newRow("https") << "https://example.com/a.js"
                               << "";
        QTest::newRow("empty") << ""
                               << "Value cannot be empty";
        QTest::newRow("no scheme") << "example.com/a.js"
                                   << "Value must be a URL";
        QTest::newRow("capitals") << "HTTP://example.com/a.js"
                                  << "Value must be a URL";
        QTest::newRow("plain http") << "http://example.com/a.js"
                                    << "Scripts are downloaded only over HTTPS";
        QTest::newRow("ftp") << "ftp://example.com/a.js"
                             << "Scripts are downloaded only over HTTPS";
        QTest::newRow("no host") << "https://"
                                 << "Scripts are downloaded only over HTTPS";
    }
    void importUrl()
    {
        QFETCH(QString, url);
        QTEST(ScriptEditorState::urlError(url), "error");
    }

    // A file's bytes are read as UTF-8: a non-ASCII letter stays one letter; bytes that are
    // not UTF-8 are refused.
    void importFile()
    {
        QTemporaryDir dir;
        const auto write = [&](const char *name, const QByteArray &bytes) {
            QFile file(dir.filePath(QLatin1String(name)));
            if (file.open(QIODevice::WriteOnly))
                file.write(bytes);
            return QUrl::fromLocalFile(file.fileName());
        };
        const QUrl good = write("good.js", "const name = 'é';\n");
        const QUrl bad = write("bad.js", "const name = '\xff';\n");
        QCOMPARE(ScriptEditorState::readFile(good).value("text").toString(),
                 QStringLiteral("const name = 'é';\n"));
        QCOMPARE(ScriptEditorState::readFile(bad).value("error").toString(),
                 QStringLiteral("The file is not UTF-8 text"));
        QVERIFY(!ScriptEditorState::readFile(bad).contains(QStringLiteral("text")));
        QVERIFY(ScriptEditorState::readFile(QUrl::fromLocalFile(dir.filePath("missing")))
                    .contains(QStringLiteral("error")));
    }

    void nameRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("scriptId");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << ""
                               << ""
                               << "Name cannot be empty";
        QTest::newRow("free") << "New"
                              << ""
                              << "";
        QTest::newRow("taken, new script") << "Rules"
                                           << ""
                                           << "Name already exists";
        QTest::newRow("own name") << "Rules"
                                  << "a"
                                  << "";
        QTest::newRow("other's name") << "Ads"
                                      << "a"
                                      << "Name already exists";
        QTest::newRow("compared exactly") << "rules"
                                          << ""
                                          << "";
    }
    void nameRules()
    {
        QFETCH(QString, name);
        QFETCH(QString, scriptId);
        StandaloneWorld world;
        ScriptsSource source(world.context);
        source.scripts().setValue(
            ScriptProps{{}, {script("a", "Rules", "x"), script("b", "Ads", "y")}});
        ScriptsModel model;
        model.setSource(&source);
        QTEST(model.nameError(name, scriptId), "error");
    }

    // Fetching a script for the editor and syncing a stored one each download over the
    // loopback and report back; a failed download reports nothing.
    void fetchAndSyncDownload()
    {
        using namespace std::chrono_literals;
        using Reply = LoopbackHttpServer::Reply;
        LoopbackHttpServer server;
        server.route("/rules.js", Reply::text(200, "const main = (config) => config;", 30ms));
        server.route("/gone.js", Reply::text(404, "no", 30ms));
        QNetworkAccessManager network;
        StandaloneWorld world;
        // The scripts' https addresses are served by the loopback server.
        world.scripts.setDownload([&network, &server](QString url) -> QCoro::Task<QByteArray> {
            const QUrl local(server.url(QUrl(url).path()));
            std::unique_ptr<QNetworkReply> reply(network.get(QNetworkRequest(local)));
            co_await reply.get();
            if (reply->error() != QNetworkReply::NoError)
                throw std::runtime_error("download failed");
            co_return reply->readAll();
        });
        ScriptsSource source(world.context);
        const QString rules = QStringLiteral("https://scripts.test/rules.js");
        source.scripts().setValue(ScriptProps{{}, {script("a", "Rules", "old", rules)}});
        ScriptsModel model;
        model.setSource(&source);
        QSignalSpy fetched(&model, &ScriptsModel::fetched);
        QSignalSpy synced(&model, &ScriptsModel::synced);

        model.fetch(rules);
        QTRY_COMPARE(fetched.count(), 1);
        QCOMPARE(fetched.at(0).at(0).toString(), rules);
        QCOMPARE(fetched.at(0).at(1).toString(),
                 QStringLiteral("const main = (config) => config;"));

        model.fetch(QStringLiteral("https://scripts.test/gone.js"));
        QTRY_COMPARE(world.commands.failures.size(), 1);
        QCOMPARE(fetched.count(), 1);

        model.sync(QStringLiteral("a"));
        QTRY_COMPARE(synced.count(), 1);
        QCOMPARE(synced.at(0).at(0).toString(), QStringLiteral("a"));
        QCOMPARE(source.scripts().value().scripts.front().content,
                 QStringLiteral("const main = (config) => config;"));
        QCOMPARE(server.hits("/rules.js"), 2);
    }

    // The rows follow the stored scripts; choosing again clears the choice; deleting the
    // current script leaves none current; saving refuses a missing or taken name, keeps the
    // id of an edited script and carries the URL.
    void rowsChoiceDeleteAndSave()
    {
        StandaloneWorld world;
        ScriptsSource source(world.context);
        source.scripts().setValue(
            ScriptProps{{},
                        {script("a", "Rules", "x"),
                         script("b", "Ads", "y", QStringLiteral("https://s/b.js"))}});
        ScriptsModel model;
        QAbstractItemModelTester tester(&model);
        model.setSource(&source);
        QCOMPARE(model.rowCount(), 2);
        QVERIFY(!model.index(0).data(ScriptsModel::HasUrlRole).toBool());
        QVERIFY(model.index(1).data(ScriptsModel::HasUrlRole).toBool());

        model.choose(QStringLiteral("a"));
        QVERIFY(model.index(0).data(ScriptsModel::CurrentRole).toBool());
        model.choose(QStringLiteral("a"));
        QCOMPARE(source.scripts().value().currentId, std::nullopt);
        model.choose(QStringLiteral("a"));
        model.remove(QStringLiteral("Rules"));
        QCOMPARE(source.scripts().value().currentId, std::nullopt);
        QCOMPARE(model.rowCount(), 1);
        model.remove(QStringLiteral("nobody"));
        QCOMPARE(model.rowCount(), 1);

        const QVariantMap fresh = model.editorProperties({});
        QCOMPARE(fresh.value("text").toString(),
                 QStringLiteral("const main = (config) => {\n  return config;\n}"));
        QCOMPARE(fresh.value("title").toString(), QString());
        QCOMPARE(model.save({}, {}, QStringLiteral("t"), {}), ScriptsModel::NeedsName);
        QCOMPARE(model.save({}, QStringLiteral("Ads"), QStringLiteral("t"), {}),
                 ScriptsModel::NameExists);
        QCOMPARE(model.save({}, QStringLiteral("New"), QStringLiteral("t"),
                            QStringLiteral("https://s/n.js")),
                 ScriptsModel::Saved);
        QCOMPARE(model.rowCount(), 2);
        QVERIFY(model.index(1).data(ScriptsModel::HasUrlRole).toBool());
        QCOMPARE(model.save(QStringLiteral("b"), QStringLiteral("Ads"), QStringLiteral("z"), {}),
                 ScriptsModel::Saved);
        const Script &edited = source.scripts().value().scripts.front();
        QCOMPARE(edited.id, QStringLiteral("b"));
        QCOMPARE(edited.content, QStringLiteral("z"));
        QCOMPARE(source.scripts().value().currentId, std::nullopt);
    }

    // "Success" is shown only when the script was synced: not when the user declined to
    // replace the script in use, nor when the download failed.
    void syncReportsSuccessOnlyWhenSynced_data()
    {
        QTest::addColumn<int>("outcome"); // 1 synced, 0 declined, -1 failed
        QTest::addColumn<QString>("notice");
        QTest::newRow("synced") << 1 << "Success";
        QTest::newRow("declined") << 0 << "";
        QTest::newRow("failed") << -1 << "";
    }
    void syncReportsSuccessOnlyWhenSynced()
    {
        QFETCH(int, outcome);
        StandaloneWorld world;
        // The script in use asks before it is replaced; the question is dismissed.
        ShownMessages questions(world.state);
        world.scripts.setDownload([outcome](QString) -> QCoro::Task<QByteArray> {
            if (outcome < 0)
                throw std::runtime_error("offline");
            co_return QByteArray("changed");
        });
        ScriptsSource source(world.context);
        const std::optional<QString> current =
            outcome == 0 ? std::optional(QStringLiteral("a")) : std::nullopt;
        source.scripts().setValue(
            ScriptProps{current, {script("a", "Rules", "x", QStringLiteral("https://s/a.js"))}});
        ScriptsModel model;
        model.setSource(&source);
        QSignalSpy synced(&model, &ScriptsModel::synced);
        model.sync(QStringLiteral("a"));
        QTest::qWait(20);
        QTEST(world.state.messages()->currentText(), "notice");
        QCOMPARE(synced.size(), outcome > 0 ? 1 : 0);
        QCOMPARE(questions.texts.size(), outcome == 0 ? 1 : 0);
    }

    // The page: the empty text, then one card per script; the radio chooses; the editor
    // opens, offers save after typing and saves a new script under the typed name.
    void page()
    {
        Navigator::instance()->setViewWidth(480);
        StandaloneWorld world;
        ScriptsSource source(world.context);
        ScriptsSource::setProcessInstance(&source);
        ScreenHarness screen;
        QVERIFY(screen.showText(R"(
            import QtQuick
            import Tavrix.Widgets
            import Tavrix.Views.Scripts
            Item {
                ScriptsView { objectName: "page"; anchors.fill: parent }
                OverlayHost {}
            })",
                                {480, 800}));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("emptyText")));
        source.scripts().setValue(ScriptProps{{}, {script("a", "Rules", "x")}});
        QTRY_VERIFY(screen.findVisible(QStringLiteral("scriptRow")));
        screen.click(QStringLiteral("scriptRow"));
        QTRY_COMPARE(source.scripts().value().currentId, std::optional(QStringLiteral("a")));

        screen.click(QStringLiteral("addButton"));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("codeEdit")));
        // The page has slid in.
        QTRY_COMPARE(screen.find(QStringLiteral("editorPage"))->mapToScene({0, 0}).x(), 0.0);
        QQuickItem *save = screen.findVisible(QStringLiteral("saveButton"));
        QVERIFY(!save->isEnabled());
        screen.find(QStringLiteral("codeEdit"))->forceActiveFocus();
        screen.type(QStringLiteral("x"));
        QTRY_VERIFY(save->isEnabled());
        screen.typeInto(QStringLiteral("titleField"), QStringLiteral("Mine"));
        screen.click(QStringLiteral("saveButton"));
        QTRY_COMPARE(source.scripts().value().scripts.size(), std::size_t(2));
        QCOMPARE(source.scripts().value().scripts.back().label, QStringLiteral("Mine"));
        QTRY_VERIFY(!screen.findVisible(QStringLiteral("codeEdit")));

        // Deleting the current script asks first; Cancel keeps it, Delete leaves none current.
        const auto deleteFirst = [&](const char *answer) {
            screen.click(QStringLiteral("scriptMenuButton"));
            QTRY_VERIFY(screen.findVisible(QStringLiteral("menuRow1")));
            screen.click(QStringLiteral("menuRow1"));
            QTRY_VERIFY(screen.findVisible(QLatin1String(answer)));
            QCOMPARE(screen.findVisible(QStringLiteral("confirmButton"))->property("text"),
                     QVariant(QStringLiteral("Delete")));
            QTest::qWait(400); // the dialog's entrance
            screen.click(QLatin1String(answer));
            QTRY_VERIFY(!screen.findVisible(QStringLiteral("messageText")));
        };
        deleteFirst("cancelButton");
        QCOMPARE(source.scripts().value().scripts.size(), std::size_t(2));
        deleteFirst("confirmButton");
        QTRY_COMPARE(source.scripts().value().scripts.size(), std::size_t(1));
        QCOMPARE(source.scripts().value().currentId, std::nullopt);
        QVERIFY(screen.clean());
        ScriptsSource::setProcessInstance(nullptr);
    }

    // Typing after a search inserts at the caret, whether the find bar is still open or was
    // closed; the selection never jumps to a match on an edit, and closing the bar ends the
    // search.
    void typingAfterASearch_data()
    {
        QTest::addColumn<bool>("closeBar");
        QTest::newRow("bar open") << false;
        QTest::newRow("bar closed") << true;
    }
    void typingAfterASearch()
    {
        QFETCH(bool, closeBar);
        Navigator::instance()->setViewWidth(1280);
        ScriptsScreen fixture({script("a", "Two", "return a;\nreturn b;\n")});
        ScreenHarness &screen = fixture.screen;
        QVERIFY(fixture.showEditorOn(QStringLiteral("a")));
        QTRY_COMPARE(screen.find(QStringLiteral("editorPage"))->mapToScene({0, 0}).x(), 0.0);
        QQuickItem *edit = screen.find(QStringLiteral("codeEdit"));

        QMetaObject::invokeMethod(screen.find(QStringLiteral("editorPage")), "openSearch");
        QTRY_VERIFY(screen.findVisible(QStringLiteral("findField")));
        screen.type(QStringLiteral("return"));
        QTRY_COMPARE(screen.find(QStringLiteral("findResult"))->property("text").toString(),
                     QStringLiteral("1/2"));
        if (closeBar) {
            screen.click(QStringLiteral("findClose"));
            QTRY_VERIFY(!screen.findVisible(QStringLiteral("findField")));
        }

        // The caret put between "a" and ";" with a click, then three letters typed.
        QRectF caret;
        QMetaObject::invokeMethod(edit, "positionToRectangle", Q_RETURN_ARG(QRectF, caret),
                                  Q_ARG(int, 8));
        const QPointF at = edit->mapToScene(caret.center());
        QTest::mouseClick(screen.window(), Qt::LeftButton, {}, at.toPoint());
        QTRY_COMPARE(edit->property("cursorPosition").toInt(), 8);
        for (const QChar c : QStringLiteral("xyz")) {
            screen.type(QString(c));
            QTest::qWait(20); // the finder takes edits in after the event
        }
        QCOMPARE(edit->property("text").toString(), QStringLiteral("return axyz;\nreturn b;\n"));
        QCOMPARE(edit->property("selectionStart").toInt(), 11);
        QCOMPARE(edit->property("selectionEnd").toInt(), 11);
        if (closeBar) {
            // Opened again, the bar starts empty.
            QMetaObject::invokeMethod(screen.find(QStringLiteral("editorPage")), "openSearch");
            QTRY_VERIFY(screen.findVisible(QStringLiteral("findField")));
            QCOMPARE(screen.find(QStringLiteral("findField"))->property("text").toString(),
                     QString());
            QCOMPARE(screen.find(QStringLiteral("findResult"))->property("text").toString(),
                     QStringLiteral("None"));
        } else {
            // The count follows the edit.
            QCOMPARE(screen.find(QStringLiteral("findResult"))->property("text").toString(),
                     QStringLiteral("1/2"));
        }
        QVERIFY(screen.clean());
    }

    // Escape belongs to what has the keyboard: in the find bar it closes the bar, in the code
    // it asks whether to save. A dismissed question (Escape, a tap beside the dialog) is no
    // answer: the editor stays open with its text. Only Cancel drops the new script.
    void escapeLeavesTheFindBarBeforeTheEditor()
    {
        Navigator::instance()->setViewWidth(1280);
        ScriptsScreen fixture({});
        ScreenHarness &screen = fixture.screen;
        QVERIFY(fixture.show());
        screen.click(QStringLiteral("addButton"));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("codeEdit")));
        QTRY_COMPARE(screen.find(QStringLiteral("editorPage"))->mapToScene({0, 0}).x(), 0.0);
        QQuickItem *edit = screen.find(QStringLiteral("codeEdit"));
        QTRY_COMPARE(screen.window()->activeFocusItem(), edit);
        screen.type(QStringLiteral("x"));
        const QString typed = edit->property("text").toString();
        QVERIFY(typed.contains(QLatin1Char('x')));
        // The question has come in: a press lands where its buttons are drawn.
        const auto questionShown = [&] {
            for (QQuickItem *at = screen.findVisible(QStringLiteral("messageText")); at;
                 at = at->parentItem()) {
                if (at->property("route").isValid() && at->property("progress").isValid())
                    return at->property("progress").toReal() >= 1;
            }
            return false;
        };
        const auto editorOpenWithText = [&] {
            return screen.findVisible(QStringLiteral("codeEdit")) == edit &&
                   edit->property("text").toString() == typed &&
                   !screen.findVisible(QStringLiteral("messageText"));
        };

        QTest::keySequence(screen.window(), QKeySequence::Find);
        QTRY_VERIFY(screen.findVisible(QStringLiteral("findField")));
        screen.type(QStringLiteral("return"));
        QTRY_COMPARE(screen.find(QStringLiteral("findResult"))->property("text").toString(),
                     QStringLiteral("1/1"));
        screen.key(Qt::Key_Escape);
        QTRY_VERIFY(!screen.findVisible(QStringLiteral("findField")));
        QCOMPARE(screen.window()->activeFocusItem(), edit);
        QTest::qWait(50);
        QVERIFY(editorOpenWithText());
        // With the bar open and the focus back in the code, Escape closes the bar first.
        QTest::keySequence(screen.window(), QKeySequence::Find);
        QTRY_VERIFY(screen.findVisible(QStringLiteral("findField")));
        edit->forceActiveFocus();
        screen.key(Qt::Key_Escape);
        QTRY_VERIFY(!screen.findVisible(QStringLiteral("findField")));
        QCOMPARE(screen.window()->activeFocusItem(), edit);
        QTest::qWait(50);
        QVERIFY(editorOpenWithText());

        // Escape in the code asks; Escape on the question, then a tap beside it, dismiss it.
        screen.key(Qt::Key_Escape);
        QTRY_VERIFY(screen.findVisible(QStringLiteral("messageText")));
        screen.key(Qt::Key_Escape);
        QTRY_VERIFY(!screen.findVisible(QStringLiteral("messageText")));
        QTest::qWait(50);
        QVERIFY(editorOpenWithText());
        screen.key(Qt::Key_Escape);
        QTRY_VERIFY(screen.findVisible(QStringLiteral("messageText")));
        QTest::mouseClick(screen.window(), Qt::LeftButton, {}, QPoint(20, 780));
        QTRY_VERIFY(!screen.findVisible(QStringLiteral("messageText")));
        QTest::qWait(50);
        QVERIFY(editorOpenWithText());
        QTRY_COMPARE(screen.window()->activeFocusItem(), edit);

        // Enter (Cancel has the focus) and Cancel keep it; Discard is the decision to drop it.
        for (const bool byKey : {true, false}) {
            screen.key(Qt::Key_Escape);
            QTRY_VERIFY(questionShown());
            if (byKey)
                screen.key(Qt::Key_Return);
            else
                screen.click(QStringLiteral("cancelButton"));
            QTRY_VERIFY(!screen.findVisible(QStringLiteral("messageText")));
            QTest::qWait(50);
            QVERIFY(editorOpenWithText());
        }
        screen.key(Qt::Key_Escape);
        QTRY_VERIFY(questionShown());
        screen.click(QStringLiteral("discardButton"));
        QTRY_VERIFY(!screen.findVisible(QStringLiteral("codeEdit")));
        QVERIFY(fixture.source.scripts().value().scripts.empty());
        QVERIFY(screen.clean());
    }

    // Once a dialog closes, the focus is back on what opened it, also when that was a dialog or
    // menu on its way out: the name asked for after the save question gives it back to the
    // code, the delete question opened from a card's menu to the menu's button.
    void focusReturnsToWhatOpenedADialog()
    {
        Navigator::instance()->setViewWidth(1280);
        ScriptsScreen fixture({script("a", "Rules", "x")});
        ScreenHarness &screen = fixture.screen;
        QVERIFY(fixture.show());
        const auto questionShown = [&](const QString &name) {
            for (QQuickItem *at = screen.findVisible(name); at; at = at->parentItem()) {
                if (at->property("route").isValid() && at->property("progress").isValid())
                    return at->property("progress").toReal() >= 1;
            }
            return false;
        };

        QQuickItem *menuButton = screen.findVisible(QStringLiteral("scriptMenuButton"));
        QVERIFY(menuButton);
        menuButton->forceActiveFocus(Qt::TabFocusReason);
        screen.key(Qt::Key_Space);
        QTRY_VERIFY(questionShown(QStringLiteral("menuRow1")));
        screen.click(QStringLiteral("menuRow1"));
        QTRY_VERIFY(questionShown(QStringLiteral("messageText")));
        screen.key(Qt::Key_Escape);
        QTRY_VERIFY(!screen.findVisible(QStringLiteral("messageText")));
        QTRY_COMPARE(screen.window()->activeFocusItem(), menuButton);
        QCOMPARE(fixture.source.scripts().value().scripts.size(), std::size_t(1));

        screen.click(QStringLiteral("addButton"));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("codeEdit")));
        QQuickItem *edit = screen.find(QStringLiteral("codeEdit"));
        QTRY_COMPARE(screen.window()->activeFocusItem(), edit);
        screen.type(QStringLiteral("y"));
        screen.key(Qt::Key_Escape);
        QTRY_VERIFY(questionShown(QStringLiteral("messageText")));
        screen.click(QStringLiteral("confirmButton"));
        QTRY_VERIFY(questionShown(QStringLiteral("scriptNameDialog")));
        screen.key(Qt::Key_Escape);
        QTRY_VERIFY(!screen.findVisible(QStringLiteral("scriptNameDialog")));
        QTRY_COMPARE(screen.window()->activeFocusItem(), edit);
        QVERIFY(screen.findVisible(QStringLiteral("codeEdit")));
        QVERIFY(screen.clean());
    }

    // The selection menu stays with the text: a selection made while it is shown changes its
    // entries, and a tap in the editor that leaves only a caret removes it.
    void selectionMenuFollowsTheSelection()
    {
        Navigator::instance()->setViewWidth(1280);
        ScriptsScreen fixture({script("a", "Two", "return a;\nreturn b;\n")});
        ScreenHarness &screen = fixture.screen;
        QVERIFY(fixture.showEditorOn(QStringLiteral("a")));
        QTRY_COMPARE(screen.find(QStringLiteral("editorPage"))->mapToScene({0, 0}).x(), 0.0);
        QQuickItem *edit = screen.find(QStringLiteral("codeEdit"));
        const auto pointAt = [&](int position) {
            QRectF rect;
            QMetaObject::invokeMethod(edit, "positionToRectangle", Q_RETURN_ARG(QRectF, rect),
                                      Q_ARG(int, position));
            return edit->mapToScene(rect.center()).toPoint();
        };
        const auto entries = [&] {
            QStringList shown;
            for (const char *entry : {"copy", "paste", "cut", "selectAll"}) {
                if (screen.findVisible(QStringLiteral("menuEntry_") + QLatin1String(entry)))
                    shown << QLatin1String(entry);
            }
            return shown;
        };

        QTest::mouseClick(screen.window(), Qt::LeftButton, {}, pointAt(0));
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(screen.window(), Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(edit->property("selectedText").toString(), QStringLiteral("return"));
        QTest::mouseClick(screen.window(), Qt::RightButton, {}, pointAt(3));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("selectionMenu")));
        QTRY_COMPARE(entries(), (QStringList{"copy", "paste", "cut", "selectAll"}));
        // Above the selection.
        QVERIFY(screen.findVisible(QStringLiteral("selectionMenu"))->mapToScene({0, 0}).y() <
                pointAt(0).y());

        QTest::keySequence(screen.window(), QKeySequence::SelectAll);
        QTRY_COMPARE(entries(), (QStringList{"copy", "paste", "cut"}));
        QVERIFY(screen.findVisible(QStringLiteral("selectionMenu")));

        QTest::mouseClick(screen.window(), Qt::LeftButton, {}, pointAt(12));
        QTRY_VERIFY(!screen.findVisible(QStringLiteral("selectionMenu")));
        QCOMPARE(edit->property("cursorPosition").toInt(), 12);

        // An entry runs and takes the menu away.
        QTest::keySequence(screen.window(), QKeySequence::SelectAll);
        QTest::mouseClick(screen.window(), Qt::RightButton, {}, pointAt(3));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("menuEntry_cut")));
        screen.click(QStringLiteral("menuEntry_cut"));
        QTRY_VERIFY(!screen.findVisible(QStringLiteral("selectionMenu")));
        QCOMPARE(edit->property("text").toString(), QString());
        QVERIFY(screen.clean());
    }

    // The code keeps Tab for indentation; Control-Tab and Control-Shift-Tab take the keyboard
    // out of it to the next and the previous stop (on a Mac, Qt names the Control key Meta).
    void controlTabLeavesTheCode_data()
    {
        QTest::addColumn<int>("control");
        QTest::newRow("control") << int(Qt::ControlModifier);
        QTest::newRow("meta") << int(Qt::MetaModifier);
    }
    void controlTabLeavesTheCode()
    {
        QFETCH(int, control);
        const auto modifiers = Qt::KeyboardModifiers(control);
        Navigator::instance()->setViewWidth(1280);
        ScriptsScreen fixture({script("a", "Tabs", "x")});
        ScreenHarness &screen = fixture.screen;
        QVERIFY(fixture.showEditorOn(QStringLiteral("a")));
        // The editor has come in over the scripts page.
        QTRY_VERIFY(!screen.find(QStringLiteral("page"))->isVisible());
        QQuickItem *edit = screen.find(QStringLiteral("codeEdit"));
        QTRY_COMPARE(screen.window()->activeFocusItem(), edit);
        edit->setProperty("cursorPosition", 0);

        screen.key(Qt::Key_Tab);
        QCOMPARE(edit->property("text").toString(), QStringLiteral("\tx"));
        QCOMPARE(screen.window()->activeFocusItem(), edit);

        QTest::keyClick(screen.window(), Qt::Key_Tab, modifiers);
        QQuickItem *next = screen.window()->activeFocusItem();
        // Round within the page to its first stop, not to the scripts page beneath it.
        QCOMPARE(next, screen.find(QStringLiteral("editorBack")));
        // The keyboard brought it there: it shows its focus.
        QVERIFY(next->property("visualFocus").toBool());
        screen.key(Qt::Key_Backtab);
        QCOMPARE(screen.window()->activeFocusItem(), edit);

        QTest::keyClick(screen.window(), Qt::Key_Backtab, modifiers | Qt::ShiftModifier);
        QQuickItem *previous = screen.window()->activeFocusItem();
        QCOMPARE(previous, screen.find(QStringLiteral("moreButton")));
        screen.key(Qt::Key_Tab);
        QCOMPARE(screen.window()->activeFocusItem(), edit);
        QCOMPARE(edit->property("text").toString(), QStringLiteral("\tx"));
        QVERIFY(screen.clean());
    }

    // The keyboard leaving the code and coming back leaves the code scrolled where it was: the
    // focus ring goes round the code area as shown, not round the whole text.
    void codeKeepsItsPlaceWhenTheKeyboardComesBack()
    {
        Navigator::instance()->setViewWidth(1280);
        Script lengthy = script("a", "Long", "");
        lengthy.content = longScript(300);
        ScriptsScreen fixture({lengthy});
        ScreenHarness &screen = fixture.screen;
        QVERIFY(fixture.showEditorOn(QStringLiteral("a")));
        // The editor has come in over the scripts page.
        QTRY_VERIFY(!screen.find(QStringLiteral("page"))->isVisible());
        QQuickItem *edit = screen.find(QStringLiteral("codeEdit"));
        QTRY_COMPARE(screen.window()->activeFocusItem(), edit);
        QQuickItem *code = edit->parentItem()->parentItem();
        QVERIFY(code->inherits("QQuickFlickable"));
        // The caret halfway down the script takes the code there.
        edit->setProperty("cursorPosition", edit->property("length").toInt() / 2);
        const qreal scrolled = code->property("contentY").toReal();
        QVERIFY(scrolled > 0);

        QTest::keyClick(screen.window(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(screen.window()->activeFocusItem(), screen.find(QStringLiteral("editorBack")));
        screen.key(Qt::Key_Backtab);
        QCOMPARE(screen.window()->activeFocusItem(), edit);
        QCOMPARE(code->property("contentY").toReal(), scrolled);
        QQuickItem *indicator = screen.find(QStringLiteral("focusIndicator"));
        QVERIFY(indicator);
        QCOMPARE(indicator->property("target").value<QQuickItem *>(), code->parentItem());
        QVERIFY(screen.clean());
    }

    void foldRegions_data()
    {
        using Regions = std::vector<CodeFolding::Region>;
        QTest::addColumn<QString>("text");
        QTest::addColumn<Regions>("regions");
        QTest::newRow("nested blocks")
            << QStringLiteral("function f(c) {\n  if (c) {\n    c.x = 1;\n  }\n  return c;\n}")
            << Regions{{0, 5}, {1, 3}};
        QTest::newRow("brackets in strings and comments")
            << QStringLiteral("const s = \"{\";\n// {\n/* {\n */\nconst t = `{\n`;\nx;")
            << Regions{};
        QTest::newRow("a line that opens two keeps the outer")
            << QStringLiteral("call({\n  a: [\n    1,\n  ],\n  b: 2,\n});")
            << Regions{{0, 5}, {1, 3}};
        QTest::newRow("nothing between") << QStringLiteral("if (x) {\n}\n[\n]") << Regions{};
        QTest::newRow("never closed") << QStringLiteral("f({\n  a,\n  b") << Regions{};
    }
    void foldRegions()
    {
        QFETCH(QString, text);
        QTEST(CodeFolding::regions(text.split(QLatin1Char('\n'))), "regions");
    }

    // A fold marker folds its region on a click and opens it on the next; the text stays as it
    // was, clicks and typing below a fold reach their lines, and a match found in a folded
    // region opens it.
    void foldMarkersFoldAndOpen()
    {
        Navigator::instance()->setViewWidth(1280);
        const QString text = QStringLiteral("function main(config) {\n"
                                            "  const a = 1;\n"
                                            "  if (a) {\n"
                                            "    config.x = \"}\";\n"
                                            "  }\n"
                                            "  return config;\n"
                                            "}\n");
        ScriptsScreen fixture({script("a", "Fold", text.toUtf8().constData())});
        ScreenHarness &screen = fixture.screen;
        QVERIFY(fixture.showEditorOn(QStringLiteral("a")));
        QTRY_COMPARE(screen.find(QStringLiteral("editorPage"))->mapToScene({0, 0}).x(), 0.0);
        QQuickItem *edit = screen.find(QStringLiteral("codeEdit"));
        QQuickItem *gutter = screen.find(QStringLiteral("lineNumbers"));
        const auto lineStart = [&](int line) {
            const QStringList lines = edit->property("text").toString().split(QLatin1Char('\n'));
            int position = 0;
            for (int i = 0; i < line; ++i)
                position += int(lines[i].size()) + 1;
            return position;
        };
        const auto lineTop = [&](int line) {
            QRectF rect;
            QMetaObject::invokeMethod(edit, "positionToRectangle", Q_RETURN_ARG(QRectF, rect),
                                      Q_ARG(int, lineStart(line)));
            return edit->mapToScene(rect.topLeft()).y();
        };
        const auto marker = [&](int line) {
            QRectF rect;
            QMetaObject::invokeMethod(gutter, "markerRect", Q_RETURN_ARG(QRectF, rect),
                                      Q_ARG(int, line));
            return rect;
        };
        // False when the line shows no marker.
        const auto clickMarker = [&](int line) {
            const QRectF box = marker(line);
            if (box.isEmpty())
                return false;
            QTest::mouseClick(screen.window(), Qt::LeftButton, {},
                              gutter->mapToScene(box.center()).toPoint());
            return true;
        };
        for (int line : {1, 3, 4, 5, 6})
            QVERIFY2(marker(line).isEmpty(), qPrintable(QString::number(line)));
        const qreal step = lineTop(1) - lineTop(0);
        QVERIFY(step > 0);
        const qreal top2 = lineTop(2);

        // The inner block: its middle line is hidden, the lines below move up.
        QVERIFY(clickMarker(2));
        QTRY_COMPARE(lineTop(4), top2 + step);
        QCOMPARE(lineTop(5), top2 + 2 * step);
        QCOMPARE(edit->property("text").toString(), text);
        // Clicks below the fold, also on the line right after it, and typing reach their line;
        // the fold stays.
        const auto clickAt = [&](int position) {
            QRectF rect;
            QMetaObject::invokeMethod(edit, "positionToRectangle", Q_RETURN_ARG(QRectF, rect),
                                      Q_ARG(int, position));
            QTest::mouseClick(screen.window(), Qt::LeftButton, {},
                              edit->mapToScene(rect.center()).toPoint());
        };
        clickAt(lineStart(4) + 1);
        QTRY_COMPARE(edit->property("cursorPosition").toInt(), lineStart(4) + 1);
        QCOMPARE(lineTop(4), top2 + step);
        clickAt(lineStart(5) + 2);
        QTRY_COMPARE(edit->property("cursorPosition").toInt(), lineStart(5) + 2);
        screen.type(QStringLiteral("x"));
        QTRY_VERIFY(edit->property("text").toString().contains(QLatin1String("  xreturn")));
        QTest::qWait(20);
        QCOMPARE(lineTop(5), top2 + 2 * step);

        // A match inside the fold opens it.
        QMetaObject::invokeMethod(screen.find(QStringLiteral("editorPage")), "openSearch");
        QTRY_VERIFY(screen.findVisible(QStringLiteral("findField")));
        screen.type(QStringLiteral("config.x"));
        QTRY_COMPARE(screen.find(QStringLiteral("findResult"))->property("text").toString(),
                     QStringLiteral("1/1"));
        QTRY_COMPARE(lineTop(4) - lineTop(2), 2 * step);
        screen.click(QStringLiteral("findClose"));
        QTRY_VERIFY(!screen.findVisible(QStringLiteral("findField")));

        // The outer block: everything between its first and last line; a second click opens it.
        QVERIFY(clickMarker(0));
        QTRY_COMPARE(lineTop(6), lineTop(0) + step);
        QVERIFY(marker(2).isEmpty());
        QVERIFY(clickMarker(0));
        QTRY_COMPARE(lineTop(6), lineTop(0) + 6 * step);
        QVERIFY(!marker(2).isEmpty());
        QVERIFY(screen.clean());
    }

    // Editing around and through folds, as a user would: a selection reaching into a fold
    // opens it; replacing the whole text, undoing, joining the fold's first line to the one
    // above and undoing again keep the text right and draw without fault.
    void foldsSurviveEditing()
    {
        Navigator::instance()->setViewWidth(1280);
        const QString text = QStringLiteral("function main(config) {\n"
                                            "  const a = 1;\n"
                                            "  if (a) {\n"
                                            "    config.x = 2;\n"
                                            "\n"
                                            "  }\n"
                                            "  return config;\n"
                                            "}\n");
        ScriptsScreen fixture({script("a", "Fold", text.toUtf8().constData())});
        ScreenHarness &screen = fixture.screen;
        QVERIFY(fixture.showEditorOn(QStringLiteral("a")));
        QTRY_COMPARE(screen.find(QStringLiteral("editorPage"))->mapToScene({0, 0}).x(), 0.0);
        QQuickItem *edit = screen.find(QStringLiteral("codeEdit"));
        auto *folding = screen.root()->findChild<CodeFolding *>(QStringLiteral("codeFolding"));
        if (!folding) {
            for (QObject *child : screen.window()->contentItem()->findChildren<QObject *>()) {
                if (child->objectName() == QStringLiteral("codeFolding"))
                    folding = qobject_cast<CodeFolding *>(child);
            }
        }
        QVERIFY(folding);
        const auto currentText = [edit] { return edit->property("text").toString(); };
        const auto settle = [] { QTest::qWait(50); };
        const auto keys = [&screen](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
            QTest::keyClick(screen.window(), key, modifiers);
        };
        edit->forceActiveFocus();

        // A selection from line 1 down into the folded lines opens the fold.
        QVERIFY(folding->toggle(2));
        QVERIFY(folding->isFolded(2));
        settle();
        edit->setProperty("cursorPosition", int(text.indexOf(QLatin1String("  const"))));
        keys(Qt::Key_Down, Qt::ShiftModifier);
        keys(Qt::Key_Down, Qt::ShiftModifier);
        QTRY_VERIFY(!folding->isFolded(2));
        QCOMPARE(currentText(), text);

        // The whole text replaced while folded, then the replacement undone.
        QVERIFY(folding->toggle(2));
        settle();
        keys(Qt::Key_A, Qt::ControlModifier);
        screen.type(QStringLiteral("y"));
        QTRY_COMPARE(currentText(), QStringLiteral("y"));
        settle();
        keys(Qt::Key_Z, Qt::ControlModifier);
        QTRY_COMPARE(currentText(), text);
        settle();

        // Joining the fold's first line to the one above ends the fold; undo brings the line.
        QVERIFY(folding->toggle(2));
        settle();
        edit->setProperty("cursorPosition", int(text.indexOf(QLatin1String("  if")) - 1));
        keys(Qt::Key_Delete);
        QTRY_VERIFY(currentText().contains(QLatin1String("1;  if")));
        settle();
        QVERIFY(!folding->isFolded(1));
        QVERIFY(!folding->isFolded(2));
        keys(Qt::Key_Z, Qt::ControlModifier);
        QTRY_COMPARE(currentText(), text);
        settle();

        // Typing on the fold's first line keeps it folded and the text below in place.
        QVERIFY(folding->toggle(0));
        settle();
        keys(Qt::Key_Home, Qt::ControlModifier);
        screen.type(QStringLiteral("async "));
        QTRY_VERIFY(currentText().startsWith(QLatin1String("async function")));
        settle();
        QVERIFY(folding->isFolded(0));
        keys(Qt::Key_End, Qt::ControlModifier);
        screen.type(QStringLiteral("z"));
        QTRY_VERIFY(currentText().endsWith(QLatin1String("}\nz")));
        settle();
        QVERIFY(screen.clean());
    }

    // What is drawn follows the folds: folding an inner and then the outer block, typing a
    // line above a fold and on a folded line, undoing, resizing the window and opening the
    // folds again each draw exactly what the same editor draws of the text without the folded
    // lines.
    void foldsAreDrawnAsFolded()
    {
        Navigator::instance()->setViewWidth(1280);
        const QString text = QStringLiteral("function main(config) {\n"
                                            "  if (config) {\n"
                                            "    return config;\n"
                                            "  }\n"
                                            "  return config;\n"
                                            "}\n"
                                            "const x = 1;\n");
        const QString innerFolded = QString(text).remove(QStringLiteral("    return config;\n"));
        const QString lineAbove = QStringLiteral("// x\n") + innerFolded;
        const QString outerFolded = QStringLiteral("function main(config) {\n}\nconst x = 1;\n");
        const QString typedOnFold = QString(outerFolded).insert(23, QStringLiteral(" // x"));
        const std::map<QString, QImage> drawn =
            drawnTexts(ScriptEditorState::fontFamily(),
                       {text, innerFolded, lineAbove, outerFolded, typedOnFold});
        QCOMPARE(drawn.size(), std::size_t(5));

        ScriptsScreen fixture({script("a", "Fold", text.toUtf8().constData())});
        ScreenHarness &screen = fixture.screen;
        QVERIFY(fixture.showEditorOn(QStringLiteral("a")));
        QTRY_COMPARE(screen.find(QStringLiteral("editorPage"))->mapToScene({0, 0}).x(), 0.0);
        QQuickItem *code = screen.find(QStringLiteral("codeEditor"));
        QQuickItem *edit = screen.find(QStringLiteral("codeEdit"));
        QQuickItem *gutter = screen.find(QStringLiteral("lineNumbers"));
        const auto keys = [&screen](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
            QTest::keyClick(screen.window(), key, modifiers);
        };
        const auto clickMarker = [&](int line) {
            QRectF box;
            QMetaObject::invokeMethod(gutter, "markerRect", Q_RETURN_ARG(QRectF, box),
                                      Q_ARG(int, line));
            QVERIFY2(!box.isEmpty(), qPrintable(QString::number(line)));
            QTest::mouseClick(screen.window(), Qt::LeftButton, {},
                              gutter->mapToScene(box.center()).toPoint());
        };
        const auto undoAll = [&] {
            for (int i = 0; i < 8 && edit->property("text").toString() != text; ++i)
                keys(Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(edit->property("text").toString(), text);
        };
        // Compared with the caret at the end, below what is compared.
        const auto drawnAs = [&](const QString &shown) {
            keys(Qt::Key_End, Qt::ControlModifier);
            return samePicture(drawnCode(screen.window(), code), drawn.at(shown));
        };
        QTRY_COMPARE(screen.window()->activeFocusItem(), edit);
        QTRY_VERIFY(drawnAs(text));

        clickMarker(1);
        QTRY_VERIFY(drawnAs(innerFolded));
        keys(Qt::Key_Home, Qt::ControlModifier);
        screen.type(QStringLiteral("// x"));
        keys(Qt::Key_Return);
        QTRY_VERIFY(drawnAs(lineAbove));
        undoAll();
        QTRY_VERIFY(drawnAs(innerFolded));

        clickMarker(0);
        QTRY_VERIFY(drawnAs(outerFolded));
        screen.resize(900, 700);
        QTRY_COMPARE(edit->width(), code->property("flickable").value<QQuickItem *>()->width());
        QTRY_VERIFY(drawnAs(outerFolded));
        keys(Qt::Key_Home, Qt::ControlModifier);
        keys(Qt::Key_End);
        screen.type(QStringLiteral(" // x"));
        QTRY_VERIFY(drawnAs(typedOnFold));
        undoAll();
        QTRY_VERIFY(drawnAs(outerFolded));

        clickMarker(0);
        QTRY_VERIFY(drawnAs(innerFolded));
        clickMarker(1);
        QTRY_VERIFY(drawnAs(text));
        QVERIFY(screen.clean());
    }

    // A 5,000-line script opens with its line numbers; the find bar counts over it; leaving
    // without a change closes at once.
    void editorWithLargeScript()
    {
        Navigator::instance()->setViewWidth(1280);
        Script big = script("a", "Big", "");
        big.content = longScript(5000);
        ScriptsScreen fixture({big});
        ScreenHarness &screen = fixture.screen;
        QVERIFY(fixture.showEditorOn(QStringLiteral("a")));
        QTRY_COMPARE(screen.find(QStringLiteral("lineNumbers"))->property("lineCount").toInt(),
                     5001);
        QQuickItem *editor = screen.find(QStringLiteral("editorPage"));
        QMetaObject::invokeMethod(editor, "openSearch");
        QTRY_VERIFY(screen.findVisible(QStringLiteral("findField")));
        screen.type(QStringLiteral("line 49"));
        QTRY_COMPARE(screen.find(QStringLiteral("findResult"))->property("text").toString(),
                     QStringLiteral("1/111"));
        screen.click(QStringLiteral("editorBack"));
        QTRY_VERIFY(!screen.findVisible(QStringLiteral("codeEdit")));
        QVERIFY(screen.clean());
    }

    // The editor shows code in JetBrains Mono, regular and bold, from the application's own
    // copy of the font, asked for by the family "JetBrainsMono".
    void editorUsesTheShippedCodeFont()
    {
        QVERIFY(AppFonts::registerShipped());
        ScriptsScreen fixture({script("a", "Mono", "const x = 1;")});
        ScreenHarness &screen = fixture.screen;
        QVERIFY(fixture.showEditorOn(QStringLiteral("a")));
        QFont font = screen.find(QStringLiteral("codeEdit"))->property("font").value<QFont>();
        QCOMPARE(font.family(), QStringLiteral("JetBrainsMono"));
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("JetBrains Mono"));
        QVERIFY(QFontInfo(font).fixedPitch());
        font.setBold(true);
        QCOMPARE(QFontInfo(font).family(), QStringLiteral("JetBrains Mono"));
        QCOMPARE(QFontInfo(font).weight(), int(QFont::Bold));
        QVERIFY(screen.clean());
    }

    // A screen reader reads what the page shows: the empty list's text; the code as text with
    // its caret, also when the reader was up before the editor opened; the find bar's toggles
    // with their state, reached and pressed from the keyboard, and its count.
    void readerReadsTheEditor()
    {
        Navigator::instance()->setViewWidth(1280);
        const QString content = QStringLiteral("return a;\nreturn b;\n");
        ScriptsScreen fixture({});
        ScreenHarness &screen = fixture.screen;
        QVERIFY(fixture.show());
        QTRY_VERIFY(screen.findVisible(QStringLiteral("emptyText")));
        const auto read = [&](const QString &objectName) {
            const QQuickItem *item = screen.find(objectName);
            for (const AccessibleNode &node : accessibleTree(screen.window())) {
                if (item && node.item() == item)
                    return node;
            }
            return AccessibleNode{};
        };
        QCOMPARE(read(QStringLiteral("emptyText")).role, QAccessible::StaticText);
        QCOMPARE(read(QStringLiteral("emptyText")).name, QStringLiteral("No Script"));

        fixture.source.scripts().setValue(ScriptProps{{}, {script("a", "Two", "")}});
        Script two = fixture.source.scripts().value().scripts.front();
        two.content = content;
        fixture.source.scripts().setValue(ScriptProps{{}, {two}});
        QMetaObject::invokeMethod(screen.find(QStringLiteral("page")), "openEditor",
                                  Q_ARG(QVariant, QStringLiteral("a")));
        QTRY_VERIFY(screen.findVisible(QStringLiteral("codeEdit")));
        QQuickItem *edit = screen.find(QStringLiteral("codeEdit"));
        QTRY_COMPARE(screen.window()->activeFocusItem(), edit);
        QRectF caret;
        QMetaObject::invokeMethod(edit, "positionToRectangle", Q_RETURN_ARG(QRectF, caret),
                                  Q_ARG(int, 8));
        QTest::mouseClick(screen.window(), Qt::LeftButton, {},
                          edit->mapToScene(caret.center()).toPoint());
        QTRY_COMPARE(edit->property("cursorPosition").toInt(), 8);
        // Asked as a bridge asks, with no news of a reader since the code was made.
        QAccessibleInterface *code = QAccessible::queryAccessibleInterface(edit);
        QVERIFY(code);
        QCOMPARE(code->role(), QAccessible::EditableText);
        QVERIFY(code->state().multiLine);
        QCOMPARE(code->text(QAccessible::Name), QStringLiteral("Script"));
        QAccessibleTextInterface *text = code->textInterface();
        QVERIFY(text);
        // Lines end as paragraphs do in a reader's text.
        QCOMPARE(text->text(0, text->characterCount()).replace(QChar::ParagraphSeparator, u'\n'),
                 content);
        QCOMPARE(text->cursorPosition(), 8);

        QTest::keySequence(screen.window(), QKeySequence::Find);
        QTRY_VERIFY(screen.findVisible(QStringLiteral("findField")));
        screen.type(QStringLiteral("return"));
        QTRY_COMPARE(read(QStringLiteral("findResult")).name, QStringLiteral("1/2"));
        QCOMPARE(read(QStringLiteral("findResult")).role, QAccessible::StaticText);
        const AccessibleNode matchCase = read(QStringLiteral("caseToggle"));
        QCOMPARE(matchCase.name, QStringLiteral("Match Case"));
        QVERIFY(matchCase.state.checkable && !matchCase.state.checked);
        QCOMPARE(read(QStringLiteral("regexToggle")).name, QStringLiteral("RegExp"));
        screen.key(Qt::Key_Tab);
        QCOMPARE(screen.window()->activeFocusItem(), screen.find(QStringLiteral("caseToggle")));
        screen.key(Qt::Key_Space);
        QTRY_VERIFY(read(QStringLiteral("caseToggle")).state.checked);
        screen.key(Qt::Key_Tab);
        QCOMPARE(screen.window()->activeFocusItem(), screen.find(QStringLiteral("regexToggle")));
        screen.key(Qt::Key_Return);
        QTRY_VERIFY(read(QStringLiteral("regexToggle")).state.checked);
        QCOMPARE(read(QStringLiteral("findResult")).name, QStringLiteral("1/2"));
        const QStringList unnamed = unnamedControls(accessibleTree(screen.window()));
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
        QVERIFY(screen.clean());
    }
};

QTEST_MAIN(TestScriptsView)
#include "tst_scripts_view.moc"
