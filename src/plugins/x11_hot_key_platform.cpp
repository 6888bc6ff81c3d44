/*
 * Turns key grabs on the X11 root window into handler calls. The constructor opens the connection
 * and watches its socket; registerHotKey() translates a usage code into a key code, grabs it and
 * stores a Grab; readEvents() matches incoming presses against that list. unregisterAll() and the
 * destructor release the keys through ungrab(). Without a display the object still exists, but it
 * refuses registrations.
 */
#include "plugins/x11_hot_key_platform.h"

#include "plugins/hid_key_map.h"
#include "plugins/plugins_log.h"

#include <X11/Xlib.h>

#include <array>
#include <stdexcept>

namespace {
Display *asDisplay(void *display)
{
    return static_cast<Display *>(display);
}

// The masks a key press may carry beside the wanted ones without changing its meaning.
constexpr std::array<unsigned int, 4> kIgnoredMasks{0, LockMask, Mod2Mask, LockMask | Mod2Mask};
// Mod2Mask is left out, so masking an event's state with this drops Num Lock before the
// comparison, along with the pointer-button bits.
constexpr unsigned int kRelevantMasks = ShiftMask | ControlMask | Mod1Mask | Mod4Mask | LockMask;

// Grab errors arrive asynchronously; while a grab is checked they are counted here instead of
// ending the process (Xlib's default).
int g_grabErrors = 0;
int countError(Display *, XErrorEvent *)
{
    ++g_grabErrors;
    return 0;
}
} // namespace

X11HotKeyPlatform::X11HotKeyPlatform(QObject *parent)
    : QObject(parent)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        qCInfo(lcPlugins) << "no X11 display: global hot keys are not available";
        return;
    }
    m_display = display;
    m_root = DefaultRootWindow(display);
    XSelectInput(display, m_root, KeyPressMask);
    m_notifier = new QSocketNotifier(ConnectionNumber(display), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11HotKeyPlatform::readEvents);
}

X11HotKeyPlatform::~X11HotKeyPlatform()
{
    if (!m_display)
        return;
    for (const Grab &grab : m_grabs)
        ungrab(grab);
    // Deleted before the connection closes, so the notifier never watches a closed descriptor.
    delete m_notifier.data();
    XCloseDisplay(asDisplay(m_display));
}

std::optional<unsigned int>
X11HotKeyPlatform::modifierMask(const QList<KeyboardModifier> &modifiers)
{
    // Bits are combined with OR, so order and repeats do not matter: control and shift give 4 | 1
    // = 5, and an empty list gives 0.
    unsigned int mask = 0;
    for (KeyboardModifier modifier : modifiers) {
        switch (modifier) {
        case KeyboardModifier::alt:
            mask |= Mod1Mask;
            break;
        case KeyboardModifier::capsLock:
            mask |= LockMask;
            break;
        case KeyboardModifier::control:
            mask |= ControlMask;
            break;
        case KeyboardModifier::meta:
            mask |= Mod4Mask;
            break;
        case KeyboardModifier::shift:
            mask |= ShiftMask;
            break;
        case KeyboardModifier::fn:
            return std::nullopt;
        }
    }
    return mask;
}

QCoro::Task<> X11HotKeyPlatform::unregisterAll()
{
    for (const Grab &grab : m_grabs)
        ungrab(grab);
    m_grabs.clear();
    if (m_display)
        XFlush(asDisplay(m_display));
    co_return;
}

QCoro::Task<> X11HotKeyPlatform::registerHotKey(SystemHotKey key, Handler onPressed)
{
    if (!m_display)
        throw std::runtime_error("no X11 display");
    const std::optional<unsigned long> keySym = HidKeyMap::x11KeySym(key.usageCode);
    if (!keySym)
        throw std::runtime_error("the key has no X11 counterpart");
    const std::optional<unsigned int> mask = modifierMask(key.modifiers);
    if (!mask)
        throw std::runtime_error("the fn modifier has no X11 counterpart");
    Display *display = asDisplay(m_display);
    const int keyCode = XKeysymToKeycode(display, *keySym);
    if (keyCode == 0)
        throw std::runtime_error("the keyboard has no such key");

    // Delivers the errors of earlier requests to the previous handler, so the count below covers
    // these grabs alone.
    XSync(display, False);
    g_grabErrors = 0;
    XErrorHandler previous = XSetErrorHandler(countError);
    for (unsigned int ignored : kIgnoredMasks) {
        // A mask that already holds Caps Lock would repeat the same grabs; it needs just two, with
        // and without Num Lock.
        if ((*mask & LockMask) && (ignored & LockMask))
            continue;
        XGrabKey(display, keyCode, *mask | ignored, m_root, False, GrabModeAsync, GrabModeAsync);
    }
    // XGrabKey has no reply, so this round trip is what brings its errors to countError before the
    // previous handler is restored.
    XSync(display, False);
    XSetErrorHandler(previous);
    Grab grab{keyCode, *mask, key.identifier, std::move(onPressed)};
    if (g_grabErrors > 0) {
        // One refused combination rejects the whole key, so the combinations that did succeed are
        // released again.
        ungrab(grab);
        XFlush(display);
        throw std::runtime_error("the key is held by another program");
    }
    m_grabs.append(std::move(grab));
    co_return;
}

void X11HotKeyPlatform::ungrab(const Grab &grab)
{
    if (!m_display)
        return;
    for (unsigned int ignored : kIgnoredMasks)
        XUngrabKey(asDisplay(m_display), grab.keyCode, grab.mask | ignored, m_root);
}

void X11HotKeyPlatform::readEvents()
{
    Display *display = asDisplay(m_display);
    // Drains everything pending in one go, because events already moved into Xlib's own queue
    // would not make the socket readable again.
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type != KeyPress)
            continue;
        const unsigned int state = event.xkey.state & kRelevantMasks;
        for (const Grab &grab : std::as_const(m_grabs)) {
            const unsigned int wanted = grab.mask;
            const bool lockIgnored = !(wanted & LockMask);
            // With Caps Lock on, control and shift arrive as 4 | 1 | 2 = 7; clearing LockMask (2)
            // leaves 5, which equals the wanted mask.
            const unsigned int seen =
                lockIgnored ? (state & ~static_cast<unsigned int>(LockMask)) : state;
            if (static_cast<int>(event.xkey.keycode) == grab.keyCode && seen == wanted) {
                // Copied because the handler may change m_grabs, for instance through
                // unregisterAll(), which would destroy the stored function during its own call.
                // The break then avoids touching the list again.
                Handler handler = grab.onPressed;
                handler();
                break;
            }
        }
    }
}
