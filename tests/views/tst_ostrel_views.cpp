/*
 * Drives the login form, its rules, the tickets host and the Ostrel pages against fakes, from bare
 * view models up to QML pages loaded in a window. One auth fake, one pages fake and one navigator
 * live in the test object and are registered as process-wide instances, so a page loaded by URL
 * reaches the same objects that the tests script and inspect. A test sets the fake's failure and
 * hold fields, acts through a model or through keys and clicks, then reads the call log, the model
 * or the items. Outcomes that come later are waited for with the QTRY macros, and a held answer
 * waits for release(). Holds have to be set before the call they are meant to catch.
 */
#include "common/desktop/app_navigator.h"
#include "l10n/app_localizations.h"
#include "support/fake_panel_auth.h"
#include "support/fake_panel_pages.h"
#include "support/screen_harness.h"
#include "views/ostrel/login_rules.h"
#include "views/ostrel/login_view_model.h"
#include "views/ostrel/tickets_host_model.h"
#include "widgets/navigation/app_navigator_foreign.h"

#include <QAccessible>
#include <QQuickStyle>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// The QML modules are linked in as static plugins. Naming each one here keeps the linker from
// dropping it, and its types are then there when a page imports the module; a missing one shows up
// only when a page is loaded.
Q_IMPORT_QML_PLUGIN(Tavrix_EnumsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_OstrelPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_AccountPlugin)

class TestOstrelViews : public QObject {
    Q_OBJECT

    FakePanelAuth m_auth;
    // Not touched by init(), unlike m_auth, so a check on its calls has to look for an entry that
    // no earlier test produces.
    FakePanelPages m_pages;
    // Shared by the tests as well: a page request is answered by the id it carries as its first
    // argument.
    AppNavigator m_navigator;

    // A login page over the fake, in a window of the given width.
    std::unique_ptr<ScreenHarness> showLoginPage(int width = 480)
    {
        // The caller owns the window and has to keep the harness alive while it uses items found
        // in it. A failed load is returned as null for the caller to check, since QVERIFY would
        // leave this function without a value.
        auto screen = std::make_unique<ScreenHarness>();
        if (!screen->showFile(QStringLiteral("qrc:/qt/qml/Tavrix/Views/Ostrel/LoginPage.qml"),
                              {width, 800}))
            return nullptr;
        return screen;
    }
    // Reads the page's own view model, so a test can compare what the model holds with what the
    // items show. The result is null when the property is absent or holds another type.
    static LoginViewModel *model(const ScreenHarness &screen)
    {
        return screen.root()->property("model").value<LoginViewModel *>();
    }

private slots:
    // Runs once, before the first page: Qt Quick Controls takes its style only until the controls
    // are first loaded, and the pages need the three instances from the start. Plain addresses
    // will do, as the members live as long as the test object.
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        PanelAuth::setProcessInstance(&m_auth);
        PanelPagesApi::setProcessInstance(&m_pages);
        AppNavigatorForeign::setInstance(&m_navigator);
    }

    // Qt Test calls this before each test function and before each data row. A failed QVERIFY
    // leaves a test at once, so a failure or a hold it had set would otherwise decide the outcome
    // of the next one.
    void init()
    {
        m_auth.saved = {};
        m_auth.token.reset();
        m_auth.userFailure = nullptr;
        m_auth.signInFailure = nullptr;
        m_auth.holdSignIn = false;
        m_auth.holdSaved = false;
        // Tests count entries and check for an empty log, so nothing may be carried over.
        m_auth.calls.clear();
    }

    // Each row gives both inputs and both expected messages; an empty message means that the field
    // passes.
    void formChecks_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("emailError");
        QTest::addColumn<QString>("passwordError");
        QTest::newRow("fine, spaces around the address") << " a@b.c "
                                                         << "secret"
                                                         << ""
                                                         << "";
        // Both fields report at once: a bad address does not hide the password's message.
        QTest::newRow("empty") << ""
                               << ""
                               << "请输入邮箱"
                               << "请输入密码";
        // The address is judged after trimming, so three spaces count as empty and not as an
        // invalid address.
        QTest::newRow("spaces only") << "   "
                                     << "secret"
                                     << "请输入邮箱"
                                     << "";
        QTest::newRow("no at sign") << "ab.c"
                                    << "secret"
                                    << "请输入有效邮箱"
                                    << "";
        // One short of the minimum of six.
        QTest::newRow("five characters") << "a@b.c"
                                         << "12345"
                                         << ""
                                         << "密码至少6位";
        // The password is not trimmed: six spaces are six characters and pass.
        QTest::newRow("six spaces") << "a@b.c"
                                    << "      "
                                    << ""
                                    << "";
        // Counted in UTF-16 code units: two characters outside the BMP are four.
        QTest::newRow("surrogate pairs") << "a@b.c"
                                         << "😀😀"
                                         << ""
                                         << "密码至少6位";
        // Three characters of two units each make six, exactly the minimum.
        QTest::newRow("three surrogate pairs") << "a@b.c"
                                               << "😀😀😀"
                                               << ""
                                               << "";
    }

    // The rules are static functions of the text alone, so no model or fake takes part.
    void formChecks()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, emailError);
        QFETCH(QString, passwordError);
        QCOMPARE(LoginRules::emailError(email), emailError);
        QCOMPARE(LoginRules::passwordError(password), passwordError);
    }

    // The form is checked before anything is sent; the address goes out trimmed, the
    // password as typed, with the remember switch.
    void loginSequence()
    {
        LoginViewModel model;
        model.setAuth(&m_auth);
        QSignalSpy loggedIn(&model, &LoginViewModel::loggedIn);
        model.setEmail(QStringLiteral("nobody"));
        model.setPassword(QStringLiteral("123"));
        model.submit();
        QCOMPARE(model.emailError(), QStringLiteral("请输入有效邮箱"));
        QCOMPARE(model.passwordError(), QStringLiteral("密码至少6位"));
        // The log may already hold the read of the saved login, so it is searched for a sign-in
        // instead of being expected empty.
        QVERIFY(!m_auth.calls.join(' ').contains(QStringLiteral("signIn")));

        // From here the input passes the form's own checks, and the refusal comes from the fake.
        m_auth.signInFailure = FakePanelAuth::message(QStringLiteral("邮箱或密码错误"));
        model.setEmail(QStringLiteral("  demo@tavrix.local "));
        model.setPassword(QStringLiteral(" pass  "));
        model.setRemember(true);
        model.submit();
        QTRY_COMPARE(model.errorText(), QStringLiteral("邮箱或密码错误"));
        QVERIFY(model.emailError().isEmpty() && model.passwordError().isEmpty());
        // The log joins its parts with one space. The password " pass  " brings one space before
        // and two after, hence two spaces in front of "pass" and three behind it; a trimmed
        // password would leave one on each side. The final 1 is the remember switch.
        QCOMPARE(m_auth.calls.last(), QStringLiteral("signIn demo@tavrix.local  pass   1"));
        QVERIFY(!model.busy());
        QCOMPARE(loggedIn.count(), 0);
        // The form keeps its input for the next try; the error goes when it starts.
        QCOMPARE(model.email(), QStringLiteral("  demo@tavrix.local "));
        m_auth.signInFailure = nullptr;
        // With the answer held back, the busy state lasts long enough to be looked at.
        m_auth.holdSignIn = true;
        model.submit();
        QVERIFY(model.busy());
        QVERIFY(model.errorText().isEmpty());
        model.submit(); // a second press while busy sends nothing
        // One entry from the refused try and one from this one; a third would mean that the second
        // press got through.
        QCOMPARE(m_auth.calls.count(QStringLiteral("signIn demo@tavrix.local  pass   1")), 2);
        m_auth.release();
        QTRY_COMPARE(loggedIn.count(), 1);
        // The signal carries the trimmed address, although the field still has its spaces.
        QCOMPARE(loggedIn.first().at(0).toString(), QStringLiteral("demo@tavrix.local"));
        QVERIFY(!model.busy());
    }

    // Without remembering, the store holds an address and no password, and the form has to show
    // just that.
    void savedCredentialsFillTheForm_data()
    {
        QTest::addColumn<bool>("remember");
        QTest::newRow("remembered") << true;
        QTest::newRow("not remembered") << false;
    }

    void savedCredentialsFillTheForm()
    {
        QFETCH(bool, remember);
        m_auth.saved = {QStringLiteral("demo@tavrix.local"),
                        remember ? QStringLiteral("tavrix-demo") : QString(), remember};
        LoginViewModel model;
        // One turn of the event loop, so that a read the constructor had merely queued would show
        // in the log.
        QTest::qWait(0);
        QVERIFY(m_auth.calls.isEmpty()); // nothing before its inputs are set
        model.setAuth(&m_auth);
        // Only the address is waited for: the password and the switch have to be there at the same
        // moment.
        QTRY_COMPARE(model.email(), QStringLiteral("demo@tavrix.local"));
        QCOMPARE(model.password(), m_auth.saved.password);
        QCOMPARE(model.remember(), remember);
    }

    // A slow store answers after the user started: what they typed stays, and the saved
    // password never goes under another address. A null text is a field left alone.
    void slowStoreKeepsWhatTheUserTyped_data()
    {
        // An empty literal gives a text that is empty but not null, which is how "typed and
        // erased" differs from "left alone".
        QTest::addColumn<QString>("typedEmail");
        QTest::addColumn<QString>("typedPassword");
        QTest::addColumn<int>("typedRemember"); // -1: left alone
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("remember");
        const QString saved = QStringLiteral("demo@tavrix.local");
        const QString savedPassword = QStringLiteral("tavrix-demo");
        QTest::newRow("nothing typed")
            << QString() << QString() << -1 << saved << savedPassword << true;
        // The untouched password stays empty, since the saved one belongs to another address. The
        // switch was not touched either and still takes the saved value.
        QTest::newRow("another address") << "me@b.c" << QString() << -1 << "me@b.c"
                                         << "" << true;
        QTest::newRow("address typed and erased") << "" << QString() << -1 << ""
                                                  << "" << true;
        // The addresses are compared without outer spaces, so the saved password fits, while the
        // field keeps the text as typed.
        QTest::newRow("the saved address, spaced")
            << " demo@tavrix.local " << QString() << -1 << " demo@tavrix.local " << savedPassword
            << true;
        // The fields are judged one by one: the typed password stays and the untouched address is
        // still filled in.
        QTest::newRow("a password") << QString() << "mine!!" << -1 << saved << "mine!!" << true;
        QTest::newRow("another address and a password") << "me@b.c"
                                                        << "mine!!" << -1 << "me@b.c"
                                                        << "mine!!" << true;
        // An explicit "off" outlasts a saved "on".
        QTest::newRow("remembering switched off")
            << QString() << QString() << 0 << saved << savedPassword << false;
    }

    void slowStoreKeepsWhatTheUserTyped()
    {
        QFETCH(QString, typedEmail);
        QFETCH(QString, typedPassword);
        QFETCH(int, typedRemember);
        m_auth.saved = {QStringLiteral("demo@tavrix.local"), QStringLiteral("tavrix-demo"), true};
        // Set before setAuth(), which starts the read; set later, it could miss the answer.
        m_auth.holdSaved = true;
        LoginViewModel model;
        model.setAuth(&m_auth);
        // Typing an address and erasing it is an edit, so the erase goes through a non-empty text.
        if (!typedEmail.isNull()) {
            model.setEmail(typedEmail + QStringLiteral("x"));
            model.setEmail(typedEmail);
        }
        if (!typedPassword.isNull())
            model.setPassword(typedPassword);
        if (typedRemember >= 0) {
            // Going through the opposite value makes the second call a real change whatever the
            // switch starts as. For 0 it is set on and then off.
            model.setRemember(!typedRemember);
            model.setRemember(typedRemember);
        }
        // The read has to be under way, or release() would have nothing to let go.
        QVERIFY(m_auth.calls.contains(QStringLiteral("savedCredentials")));
        m_auth.release();
        // Waiting for a field would not do: in the row with another address and a password, both
        // texts look the same before and after the answer. The log entry shows that the answer has
        // come.
        QTRY_VERIFY(m_auth.calls.contains(QStringLiteral("savedCredentials answered")));
        // QTEST compares with the column of that name in the current row.
        QTEST(model.email(), "email");
        QTEST(model.password(), "password");
        QTEST(model.remember(), "remember");
    }

    // The credential store answers late in the run: the form fills what the user left alone
    // with what the store gives now, and the page says whether the user typed meanwhile (the
    // gate then takes the stored login up, or offers it).
    void aStoreAnsweringLateFillsTheFormAndTellsTheGate_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::newRow("nothing typed") << false;
        QTest::newRow("an address typed") << true;
    }

    void aStoreAnsweringLateFillsTheFormAndTellsTheGate()
    {
        QFETCH(bool, typed);
        LoginViewModel model;
        model.setAuth(&m_auth);
        // The first read finds an empty store. It has to be asked for before the store changes, so
        // that the values below can only come from a later read.
        QTRY_VERIFY(m_auth.calls.contains(QStringLiteral("savedCredentials")));
        if (typed)
            model.setEmail(QStringLiteral("me@b.c"));
        QSignalSpy available(&model, &LoginViewModel::storedLoginAvailable);
        m_auth.saved = {QStringLiteral("demo@tavrix.local"), QStringLiteral("tavrix-demo"), true};
        // The signal is expected within this call, before the new read has answered, so the count
        // is checked without waiting.
        m_auth.storedLoginMayBeAvailable();
        QCOMPARE(available.count(), 1);
        // The argument tells whether the user had typed: true in the row with an address, false in
        // the other.
        QCOMPARE(available.front().front().toBool(), typed);
        // The switch is left alone in both rows, so its turning on marks the arrival of the second
        // read. The address could not serve, as it does not change in the typed row.
        QTRY_COMPARE(model.remember(), true);
        QCOMPARE(model.email(), typed ? QStringLiteral("me@b.c") : m_auth.saved.email);
        QCOMPARE(model.password(), typed ? QString() : m_auth.saved.password);
    }

    // The same on the page: an address typed into the field before the store answers stays in
    // the field, with no saved password under it.
    void loginPageKeepsTypingOverASlowStore()
    {
        m_auth.saved = {QStringLiteral("demo@tavrix.local"), QStringLiteral("tavrix-demo"), true};
        m_auth.holdSaved = true;
        auto screen = showLoginPage();
        QVERIFY(screen);
        LoginViewModel *vm = model(*screen);
        QVERIFY(vm);
        // Keys go to the item with focus, so typing has to wait until the page has given it to the
        // address field.
        QTRY_VERIFY(screen->find(QStringLiteral("input"))->hasActiveFocus());
        screen->type(QStringLiteral("me@b.c"));
        m_auth.release();
        QTRY_VERIFY(m_auth.calls.contains(QStringLiteral("savedCredentials answered")));
        QCOMPARE(vm->email(), QStringLiteral("me@b.c"));
        // The model and the visible text are checked separately, since either could be overwritten
        // without the other.
        QCOMPARE(screen->find(QStringLiteral("input"))->property("text").toString(),
                 QStringLiteral("me@b.c"));
        QVERIFY(vm->password().isEmpty());
        // The switch was not touched, so it shows that the saved login did reach the form.
        QVERIFY(vm->remember());
        QVERIFY(screen->clean());
    }

    // The registration page closes with the new user, or with nothing when left.
    void registrationLogsInOnlyWithAUser()
    {
        LoginViewModel model;
        model.setAuth(&m_auth);
        // Set by name, as a QML binding would do it.
        model.setProperty("navigator", QVariant::fromValue(&m_navigator));
        QSignalSpy loggedIn(&model, &LoginViewModel::loggedIn);
        QSignalSpy asked(&m_navigator, &AppNavigator::pageRequested);
        model.openRegister();
        QTRY_COMPARE(asked.count(), 1);
        QCOMPARE(asked.last().at(1).toString(), QStringLiteral("PanelRegisterPage"));
        // Closing without a result stands for a user who went back.
        m_navigator.finish(asked.last().at(0).toInt());
        // Something that must not happen cannot be waited for, so a wrong login gets 10 ms to show
        // itself.
        QTest::qWait(10);
        QCOMPARE(loggedIn.count(), 0);

        model.openRegister();
        QTRY_COMPARE(asked.count(), 2);
        // The address of the new user travels back in the page's result map, and the model passes
        // it on in loggedIn.
        m_navigator.finish(asked.last().at(0).toInt(),
                           QVariantMap{{QStringLiteral("email"), QStringLiteral("new@b.c")}});
        QTRY_COMPARE(loggedIn.count(), 1);
        QCOMPARE(loggedIn.first().at(0).toString(), QStringLiteral("new@b.c"));
    }

    void ticketsHostLoadsTheUserOnce()
    {
        TicketsHostModel host;
        // Connected before setAuth(), which starts the load, so that no change is missed.
        QSignalSpy changed(&host, &TicketsHostModel::userChanged);
        host.setAuth(&m_auth);
        QTRY_VERIFY(host.hasUser());
        QCOMPARE(host.userEmail(), QStringLiteral("demo@tavrix.local"));

        // A second host is used because the first already has its user; this one meets the failure
        // on its first load.
        m_auth.userFailure = FakePanelAuth::unreachable();
        TicketsHostModel offline;
        offline.setAuth(&m_auth);
        QTest::qWait(10);
        QVERIFY(!offline.hasUser());
        // The spy watches the first host: one load made one change, and the extra wait brought no
        // second.
        QCOMPARE(changed.count(), 1);
    }

    // The page alone, with the keyboard: type the address, Tab to the password, Enter.
    void loginPageWithTheKeyboard()
    {
        auto screen = showLoginPage();
        QVERIFY(screen);
        LoginViewModel *vm = model(*screen);
        QVERIFY(vm);
        // The page's signal is declared in QML and has no C++ member to point to, so the spy finds
        // it by its text signature.
        QSignalSpy loggedIn(screen->root(), SIGNAL(loggedIn(QString)));
        QTRY_VERIFY(screen->find(QStringLiteral("input"))->hasActiveFocus());
        screen->type(QStringLiteral("demo@tavrix.local"));
        QTest::keyClick(screen->window(), Qt::Key_Tab);
        screen->type(QStringLiteral("12345"));
        QTest::keyClick(screen->window(), Qt::Key_Return);
        // Five characters, one too few, so Enter brings up the field's message and no request.
        QTRY_VERIFY(screen->findVisible(QStringLiteral("fieldError")));
        QCOMPARE(screen->findVisible(QStringLiteral("fieldError"))->property("text").toString(),
                 QStringLiteral("密码至少6位"));
        QCOMPARE(vm->email(), QStringLiteral("demo@tavrix.local"));

        m_auth.holdSignIn = true;
        // Focus has stayed in the password field, so this makes "123456", just long enough. The
        // next key is the keypad's Enter, where the first try used Return: both have to submit.
        screen->type(QStringLiteral("6"));
        QTest::keyClick(screen->window(), Qt::Key_Enter);
        QTRY_VERIFY(vm->busy());
        // While the request is out, the controls that belong to it are disabled, but registering
        // stays possible.
        QVERIFY(screen->findVisible(QStringLiteral("loginSpinner")));
        QVERIFY(!screen->find(QStringLiteral("rememberBox"))->isEnabled());
        QVERIFY(!screen->find(QStringLiteral("forgotButton"))->isEnabled());
        QVERIFY(!screen->find(QStringLiteral("loginButton"))->isEnabled());
        QVERIFY(screen->find(QStringLiteral("registerButton"))->isEnabled());
        // Set while the request is already held: the fake settles its answer at release().
        m_auth.signInFailure = FakePanelAuth::message(QStringLiteral("邮箱或密码错误"));
        m_auth.release();
        QTRY_VERIFY(screen->findVisible(QStringLiteral("errorBox")));
        QCOMPARE(screen->find(QStringLiteral("errorText"))->property("text").toString(),
                 QStringLiteral("邮箱或密码错误"));
        QVERIFY(!screen->findVisible(QStringLiteral("loginSpinner")));
        QCOMPARE(loggedIn.count(), 0);

        // Both are taken back before the click, so that the same input now goes through without a
        // release().
        m_auth.signInFailure = nullptr;
        m_auth.holdSignIn = false;
        screen->click(QStringLiteral("loginButton"));
        QTRY_COMPARE(loggedIn.count(), 1);
        QVERIFY(screen->clean());
    }

    // A refusal of megabytes (3.5 MiB held the page for minutes in text layout) is drawn cut,
    // at once, and the page goes on answering.
    void aHugeRefusalIsDrawnCut()
    {
        auto screen = showLoginPage();
        QVERIFY(screen);
        // The size is computed as a double and cast to the string's size type: 3,670,016
        // characters.
        m_auth.signInFailure =
            FakePanelAuth::message(QString(qsizetype(3.5 * 1024 * 1024), QLatin1Char('x')));
        QTRY_VERIFY(screen->find(QStringLiteral("input"))->hasActiveFocus());
        screen->type(QStringLiteral("demo@tavrix.local"));
        QTest::keyClick(screen->window(), Qt::Key_Tab);
        screen->type(QStringLiteral("123456"));
        QTest::keyClick(screen->window(), Qt::Key_Return);
        QTRY_VERIFY(screen->findVisible(QStringLiteral("errorBox")));
        // The text property is what goes into text layout, so its length shows whether the cut
        // comes before that costly step.
        const QString drawn =
            screen->find(QStringLiteral("errorText"))->property("text").toString();
        // The limit is 4160 characters, against more than three million sent.
        QVERIFY2(drawn.size() < 4096 + 64, qPrintable(QString::number(drawn.size())));
        // The beginning of the message is what is kept.
        QVERIFY(drawn.startsWith(QStringLiteral("xxxx")));
        m_auth.signInFailure = nullptr;
        QVERIFY(screen->clean());
    }

    // A reader hears each field of the form by its label, in the reader's language as much as
    // the page has one: the password field too, in password mode and with its text masked,
    // the eye beside it as its child. Shown, the password is read as the screen shows it.
    void readerHearsTheFieldsByTheirLabels_data()
    {
        // Only the eye's label changes with the language here; the field labels are expected in
        // Chinese in both rows.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("showPassword");
        QTest::newRow("English") << "en"
                                 << "Show Password";
        QTest::newRow("Chinese") << "zh"
                                 << "显示密码";
    }

    void readerHearsTheFieldsByTheirLabels()
    {
        QFETCH(QString, language);
        QFETCH(QString, showPassword);
        // As the platform's bridge does when a reader runs, before the page loads.
        QAccessible::setActive(true);
        // Loaded before the page, so that its texts are made in the row's language. Chinese is
        // given with its country, English without one.
        AppLocalizations::load(AppLocale{
            language,
            {},
            language == QLatin1String("zh") ? std::optional(QStringLiteral("CN")) : std::nullopt});
        auto screen = showLoginPage();
        QVERIFY(screen);
        // Offscreen, accessibility never reports itself active: tell the controls made since,
        // as a bridge coming up does, so that they set their reading up as they do for it.
        QAccessible::setActive(true);
        // Both fields contain an item named "input", so each search starts inside its own field.
        QQuickItem *email = ScreenHarness::findIn(screen->find(QStringLiteral("emailField")),
                                                  QStringLiteral("input"));
        QQuickItem *password = ScreenHarness::findIn(screen->find(QStringLiteral("passwordField")),
                                                     QStringLiteral("input"));
        QVERIFY(email && password);
        const QString secret = QStringLiteral("s3cret-Pw");
        screen->typeInto(QStringLiteral("input"), QStringLiteral("demo@tavrix.local"));
        // type() sends keys to whatever has focus, so the password field has to take it first.
        password->forceActiveFocus();
        screen->type(secret);
        QCOMPARE(model(*screen)->password(), secret);

        QAccessibleInterface *field = QAccessible::queryAccessibleInterface(password);
        QVERIFY(field);
        QCOMPARE(field->role(), QAccessible::EditableText);
        QCOMPARE(field->text(QAccessible::Name), QStringLiteral("密码"));
        QVERIFY(field->state().passwordEdit);
        QVERIFY(field->state().focused);
        // The masked value has one sign for each typed character, nine here. Each character is
        // looked up by itself, so that a mask showing just the last one typed would fail too.
        const QString value = field->text(QAccessible::Value);
        QCOMPARE(value.size(), secret.size());
        QVERIFY2(std::none_of(secret.cbegin(), secret.cend(),
                              [&value](QChar c) { return value.contains(c); }),
                 qPrintable(value));
        // Nor a text interface, through which Qt Quick's reading gives the typed text.
        QVERIFY(!field->textInterface());

        QQuickItem *eyeButton = ScreenHarness::findIn(password, QStringLiteral("eyeButton"));
        QAccessibleInterface *eye = QAccessible::queryAccessibleInterface(eyeButton);
        QVERIFY(eye);
        QCOMPARE(eye->text(QAccessible::Name), showPassword);
        // The link is checked from both ends, as a reader moves up and down the tree: the eye
        // names the field as its parent, and the field finds the eye among its children.
        QCOMPARE(eye->parent(), field);
        QCOMPARE(field->child(field->indexOfChild(eye)), eye);
        QVERIFY(field->parent()->indexOfChild(field) >= 0);

        screen->click(QStringLiteral("eyeButton"));
        // The same interface is asked again, so its state has to follow the field's mode and not
        // the mode it was created in.
        QTRY_VERIFY(!field->state().passwordEdit);
        QCOMPARE(field->text(QAccessible::Name), QStringLiteral("密码"));
        QCOMPARE(field->text(QAccessible::Value), secret);

        // The e-mail field keeps Qt Quick's own reading: its label and what was typed.
        QAccessibleInterface *mail = QAccessible::queryAccessibleInterface(email);
        QVERIFY(mail);
        QCOMPARE(mail->role(), QAccessible::EditableText);
        QCOMPARE(mail->text(QAccessible::Name), QStringLiteral("邮箱"));
        QVERIFY(!mail->state().passwordEdit);
        QCOMPARE(mail->text(QAccessible::Value), QStringLiteral("demo@tavrix.local"));
        // The language is process-wide and the Chinese row runs last, while
        // hostsLoadInTheScaffold() expects English titles.
        AppLocalizations::load(AppLocale{QStringLiteral("en"), {}, std::nullopt});
        QVERIFY(screen->clean());
    }

    // The file name doubles as the QML type's name in the page URL; the title is read from the
    // loaded root.
    void hostsLoadInTheScaffold_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::newRow("shop") << "ShopHostView"
                              << "Shop";
        QTest::newRow("tickets") << "TicketsHostView"
                                 << "Tickets";
        QTest::newRow("account") << "OstrelPanelHostView"
                                 << "Account";
    }

    void hostsLoadInTheScaffold()
    {
        QFETCH(QString, file);
        QFETCH(QString, title);
        ScreenHarness screen;
        QVERIFY(
            screen.showFile(QStringLiteral("qrc:/qt/qml/Tavrix/Views/Ostrel/%1.qml").arg(file)));
        QCOMPARE(screen.root()->property("title").toString(), title);
        QVERIFY(screen.clean());
    }

    // The account page inside the host: its logout button ends the session.
    void accountLogoutEndsTheSession()
    {
        ScreenHarness screen;
        QVERIFY(screen.showFile(
            QStringLiteral("qrc:/qt/qml/Tavrix/Views/Ostrel/OstrelPanelHostView.qml")));
        // The host is given no auth here, so the signal arrives only if the page uses the
        // process-wide instance.
        QSignalSpy ended(&m_auth, &PanelAuth::sessionEnded);
        QTRY_VERIFY(screen.findVisible(QStringLiteral("logoutButton")));
        // Being visible is not enough: a click on a button that is still disabled would do
        // nothing.
        QTRY_VERIFY(screen.findVisible(QStringLiteral("logoutButton"))->isEnabled());
        screen.click(QStringLiteral("logoutButton"));
        QTRY_COMPARE(ended.count(), 1);
        // Logging out takes both steps, the call to the pages API and the end of the session in
        // the auth object.
        QVERIFY(m_pages.calls.contains(QStringLiteral("logout")));
        QVERIFY(screen.clean());
    }
};

// The application object is created before the test object, so the fakes are constructed with it
// already in place.
QTEST_MAIN(TestOstrelViews)
#include "tst_ostrel_views.moc"
