#include "shell/dialogs.h"

#include <algorithm>

#include "shell/commands.h"
#include "shell/mouseopt.h"
#include "shell/screentext.h"

using finalcut::FKey;
using finalcut::FPoint;
using finalcut::FRect;
using finalcut::FSize;
using finalcut::FString;
using finalcut::FWidget;

namespace {

std::vector<TModalDialog*>& modalStack() {
    static std::vector<TModalDialog*> stack;
    return stack;
}

std::vector<TFixedWindow*>& fixedWindows() {
    static std::vector<TFixedWindow*> windows;
    return windows;
}

// The desktop window that was active last: it gets the keyboard back after a modal run.
TFixedWindow*& windowInUse() {
    static TFixedWindow* window = nullptr;
    return window;
}

// Menu-bar accelerators (F10, Alt+title letters) set aside while a modal loop runs: FINAL CUT
// lets them through to the menu bar even then.
FWidget::FAcceleratorList& heldMenuKeys() {
    static FWidget::FAcceleratorList held;
    return held;
}

bool belongsToMenuBar(const FWidget* w) {
    const FWidget* bar = FWidget::getMenuBar();
    for (; w != nullptr; w = w->getParentWidget())
        if (w == bar) return true;
    return false;
}

FWidget* rootWidget() { return finalcut::FApplication::getApplicationObject(); }

void holdMenuKeys() {
    FWidget* root = rootWidget();
    if (root == nullptr) return;
    auto& list = root->setAcceleratorList();
    auto& held = heldMenuKeys();
    auto toMenu = [](const FWidget::FAccelerator& a) { return belongsToMenuBar(a.object); };
    std::copy_if(list.begin(), list.end(), std::back_inserter(held), toMenu);
    list.erase(std::remove_if(list.begin(), list.end(), toMenu), list.end());
}

void releaseMenuKeys() {
    FWidget* root = rootWidget();
    auto& held = heldMenuKeys();
    if (root != nullptr)
        root->setAcceleratorList().insert(root->setAcceleratorList().begin(), held.begin(), held.end());
    held.clear();
}

bool containsWidget(const finalcut::FObject* parent, const FWidget* wanted) {
    for (const auto* child : parent->getChildren()) {
        if (dynamic_cast<const FWidget*>(child) == wanted || containsWidget(child, wanted)) return true;
    }
    return false;
}

// The innermost program dialog that is still running (message boxes in between skipped).
TModalDialog* innermostRunningDialog() {
    const auto& stack = modalStack();
    for (auto at = stack.rbegin(); at != stack.rend(); ++at)
        if (*at != nullptr) return *at;
    return nullptr;
}

// Where the keyboard goes when a modal run ends: the program dialog still running below it,
// else the desktop window last in use.
finalcut::FDialog* handBackWindow() {
    if (TModalDialog* outer = innermostRunningDialog()) return outer;
    return windowInUse();
}

void handBackKeyboard() {
    finalcut::FDialog* window = handBackWindow();
    if (window == nullptr || !window->isShown()) return;
    // The window keeps the control that had its focus, if that one still exists (only live
    // widgets are looked at).
    FWidget* focus = window->getWindowFocusWidget();
    if (!containsWidget(window, focus)) {
        focus = nullptr;
        window->setWindowFocusWidget(nullptr);
    }
    window->activateDialog();
    finalcut::FWindow::raiseWindow(window);
    if (focus != nullptr && focus->isShown() && focus->isEnabled())
        focus->setFocus();
    else
        window->focusFirstChild();
    window->redraw();
}

bool isDigitWindowKey(FKey key) { return key >= FKey::Meta_1 && key <= FKey::Meta_9; }

bool isEnter(FKey key) { return key == FKey::Return || key == FKey::Enter; }

ModalStandIn& modalStandIn() {
    static ModalStandIn standIn;
    return standIn;
}

}  // namespace

// ---- Text and geometry ----

FString screenString(const std::string& text) { return FString{shownWide(text)}; }

int screenColumns() { return static_cast<int>(rootWidget()->getDesktopWidth()); }

int desktopRows() {
    // Menu bar and status line take the first and the last row.
    return static_cast<int>(rootWidget()->getDesktopHeight()) - 2;
}

FString hotText(const std::string& tildeText) {
    std::string out;
    bool marked = false;
    bool inside = false;
    for (char c : tildeText) {
        if (c != '~') {
            out += c;
            continue;
        }
        inside = !inside;
        if (inside && !marked) {
            out += '&';
            marked = true;
        }
    }
    return FString{out};
}

FString dialogHotText(FWidget* parent, const std::string& tildeText) {
    for (FWidget* w = parent; w != nullptr; w = w->getParentWidget())
        if (auto* dialog = dynamic_cast<TFramedDialog*>(w))
            return hotText(dialog->hotLetters().claim(tildeText));
    return hotText(tildeText);
}

FRect controlRect(const Bounds& b) {
    return FRect{FPoint{b.left, b.top},
                 FSize{static_cast<std::size_t>(b.width()), static_cast<std::size_t>(b.height())}};
}

void place(FWidget& w, const Bounds& b) { w.setGeometry(controlRect(b)); }

FRect desktopRect(const Bounds& b) {
    return FRect{FPoint{b.left + 1, b.top + 1},
                 FSize{static_cast<std::size_t>(b.width()), static_cast<std::size_t>(b.height())}};
}

FRect screenRect(const Bounds& b) { return desktopRect(b); }

FPoint centredOnDesktop(int width, int height) {
    const int x = std::max(0, (screenColumns() - width) / 2);
    const int y = std::max(0, (desktopRows() - height) / 2);
    return FPoint{x + 1, y + 1};
}

finalcut::FLabel* addStaticText(FWidget* parent, const std::string& text, const Bounds& b) {
    auto* label = new finalcut::FLabel{screenString(text), parent};
    place(*label, b);
    return label;
}

finalcut::FLabel* addLabel(FWidget* parent, const std::string& tildeText, const Bounds& b, FWidget* link) {
    auto* label = new finalcut::FLabel{dialogHotText(parent, tildeText), parent};
    place(*label, b);
    label->setAccelWidget(link);
    return label;
}

bool takeDigitHotKey(FWidget& window, finalcut::FKeyEvent* ev) {
    const FKey key = ev->key();
    if (!isDigitWindowKey(key)) return false;
    ev->accept();
    const auto& hotKeys = window.getAcceleratorList();
    const auto bound = std::find_if(hotKeys.begin(), hotKeys.end(),
                                    [key](const FWidget::FAccelerator& a) { return a.key == key; });
    if (bound != hotKeys.end()) {
        finalcut::FAccelEvent accel{finalcut::Event::Accelerator, FWidget::getFocusWidget()};
        finalcut::FApplication::sendEvent(bound->object, &accel);
    }
    return true;
}

// ---- Framed dialogs ----

TFramedDialog::TFramedDialog(const std::string& title, FWidget* parent)
    : LeftButtonOnly{screenString(title), parent} {
    unsetTitlebarButtonVisibility();
    setResizeable(false);
    setMinimizable(false);
    // The title goes into the frame's top row, so content starts right below it.
    setTopPadding(1);
}

TFramedDialog::~TFramedDialog() {
    if (isModal()) keepActivationOnClose(*this);
}

void TFramedDialog::keepActivationOnClose(finalcut::FDialog& closing) {
    if (finalcut::FApplication::isQuit()) return;
    finalcut::FDialog* window = handBackWindow();
    if (window == nullptr || window == &closing || !window->isShown()) return;
    if (!window->isWindowActive()) FWindow::setActiveWindow(window);
    // The closing dialog then finds the previous window active and leaves the activation alone.
    FWindow::setPreviousWindow(window);
}

void TFramedDialog::onKeyPress(finalcut::FKeyEvent* ev) {
    if (!takeDigitHotKey(*this, ev)) FDialog::onKeyPress(ev);
}

void TFramedDialog::draw() {
    setColor();
    clearArea();
    finalcut::drawBorder(this, FRect{FPoint{1, 1}, getSize()});
    drawTitleRow();
    if (getFlags().shadow) drawDialogShadow();
}

void TFramedDialog::drawTitleRow() {
    const int width = static_cast<int>(getWidth());
    if (width < 2) return;
    setColor();
    print() << FPoint{1, 1} << finalcut::UniChar::BoxDrawingsDownAndRight
            << FString{static_cast<std::size_t>(width - 2), finalcut::UniChar::BoxDrawingsHorizontal}
            << finalcut::UniChar::BoxDrawingsDownAndLeft;
    const FString title = (" " + getText() + " ").left(static_cast<std::size_t>(width - 2));
    const int column = std::max(2, (width - static_cast<int>(title.getLength())) / 2 + 1);
    const auto& theme = getColorTheme();
    if (isWindowActive()) setColor(theme->titlebar_active_fg, theme->titlebar_active_bg);
    print() << FPoint{column, 1} << title;
    setColor();
}

// FINAL CUT draws its own title bar when a window turns active or inactive.
void TFramedDialog::onWindowActive(finalcut::FEvent* ev) {
    FDialog::onWindowActive(ev);
    if (isShown()) drawTitleRow();
}

void TFramedDialog::onWindowInactive(finalcut::FEvent* ev) {
    FDialog::onWindowInactive(ev);
    if (isShown()) drawTitleRow();
}

// ---- Modal runs ----

void setModalStandIn(ModalStandIn standIn) { modalStandIn() = std::move(standIn); }

std::optional<int> standInRun(finalcut::FDialog& dialog) {
    if (!modalStandIn()) return std::nullopt;
    return modalStandIn()(dialog);
}

ModalRun::ModalRun(TModalDialog* dialog) {
    if (modalDepth() == 1) holdMenuKeys();
    modalStack().push_back(dialog);
}

ModalRun::~ModalRun() {
    modalStack().pop_back();
    if (modalDepth() == 1) releaseMenuKeys();
    handBackKeyboard();
}

TModalDialog::TModalDialog(const std::string& title, int width, int height)
    : TFramedDialog{title, FWidget::getMainWidget()}, opensCentred{true} {
    setUp(width, height);
    setPos(centredOnDesktop(width, height), false);
}

TModalDialog::TModalDialog(const std::string& title, const Bounds& onDesktop)
    : TFramedDialog{title, FWidget::getMainWidget()} {
    setUp(onDesktop.width(), onDesktop.height());
    setPos(desktopRect(onDesktop).getPos(), false);
}

TModalDialog::~TModalDialog() = default;

void TModalDialog::setUp(int width, int height) {
    setModal();
    setSize(FSize{static_cast<std::size_t>(width), static_cast<std::size_t>(height)}, false);
}

int TModalDialog::execute() {
    if (runs++ == 0) connectInputLines(this);
    endCommand = cmCancel;
    if (const std::optional<int> standIn = standInRun(*this)) return *standIn;
    ModalRun run{this};
    exec();
    return endCommand;
}

void TModalDialog::endModal(int cmd) {
    endCommand = cmd;
    done(cmd == cmCancel ? ResultCode::Reject : ResultCode::Accept);
}

finalcut::FButton* TModalDialog::addButton(const std::string& tildeText, int cmd, const Bounds& b,
                                           bool isDefault) {
    auto* button = new TButton{tildeText, this};
    // The layouts count the shadow's column and row in a button's bounds.
    button->setGeometry(FPoint{b.left, b.top},
                        FSize{static_cast<std::size_t>(std::max(1, b.width() - 1)), 1});
    button->addCallback("clicked", [this, cmd] { handleCommand(cmd); });
    if (isDefault) defaultButton = button;
    return button;
}

void TModalDialog::handleCommand(int cmd) {
    if (cmd == cmOK || cmd == cmCancel || cmd == cmYes || cmd == cmNo) endModal(cmd);
}

TModalDialog* TModalDialog::topDialog() { return modalStack().empty() ? nullptr : modalStack().back(); }

void TModalDialog::recentreRunning() {
    for (TModalDialog* dialog : modalStack())
        if (dialog != nullptr && dialog->opensCentred)
            dialog->setPos(
                centredOnDesktop(static_cast<int>(dialog->getWidth()), static_cast<int>(dialog->getHeight())),
                false);
}

void TModalDialog::pressDefault() {
    if (defaultButton == nullptr || !defaultButton->isEnabled()) return;
    defaultButton->emitCallback("clicked");
}

void TModalDialog::connectInputLines(FWidget* w) {
    for (auto* child : w->getChildren()) {
        auto* line = dynamic_cast<finalcut::FLineEdit*>(child);
        if (line != nullptr)
            line->addCallback("activate", [this] { pressDefault(); });
        else if (auto* widget = dynamic_cast<FWidget*>(child))
            connectInputLines(widget);
    }
}

void TModalDialog::onKeyPress(finalcut::FKeyEvent* ev) {
    const FKey key = ev->key();
    if (isEnter(key)) {
        ev->accept();
        pressDefault();
        return;
    }
    if (finalcut::isEscapeKey(key)) {
        ev->accept();
        endModal(cmCancel);
        return;
    }
    if (finalcut::isDialogMenuKey(key)) {
        ev->accept();
        return;
    }
    TFramedDialog::onKeyPress(ev);
}

void TModalDialog::onShow(finalcut::FShowEvent* ev) {
    TFramedDialog::onShow(ev);
    if (runs > 1) resumeRun();
}

// A dialog run again takes back the keyboard that the end of its last run handed on, and
// draws its controls: FINAL CUT skips them, as they still count as shown from the run before.
void TModalDialog::resumeRun() {
    activateDialog();
    if (!containsWidget(this, FWidget::getFocusWidget())) focusFirstChild();
    for (auto* child : getChildren()) {
        auto* control = dynamic_cast<FWidget*>(child);
        if (control != nullptr && !control->isHidden()) control->redraw();
    }
}

// ---- Buttons ----

TButton::TButton(const std::string& tildeText, FWidget* parent)
    : LeftButtonOnly{dialogHotText(parent, tildeText), parent} {}

// FINAL CUT reports the second press of a quick pair as a double click instead of a press.
void TButton::onMouseDoubleClick(finalcut::FMouseEvent* ev) {
    passLeft(ev, [this](finalcut::FMouseEvent* e) {
        finalcut::FMouseEvent press{finalcut::Event::MouseDown, e->getPos(), e->getTermPos(), e->getButton()};
        FButton::onMouseDown(&press);
    });
}

// ---- Fixed windows ----

TFixedWindow::TFixedWindow(const std::string& title, const Bounds& onDesktop, unsigned helpCtx)
    : TFramedDialog{title, FWidget::getMainWidget()} {
    setHelpCtx(helpCtx);
    unsetShadow();
    setGeometry(desktopRect(onDesktop), false);
    placed = true;
    fixedWindows().push_back(this);
}

TFixedWindow::~TFixedWindow() {
    if (windowInUse() == this) windowInUse() = nullptr;
    auto& windows = fixedWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
}

void TFixedWindow::handleCommand(int) {}

// Its controls move with it.
void TFixedWindow::setBounds(const Bounds& onDesktop) { setGeometry(desktopRect(onDesktop)); }

void TFixedWindow::receiveCommand(int cmd) {
    if (cmd == cmRefreshData)
        refreshData();
    else
        handleCommand(cmd);
}

const std::vector<TFixedWindow*>& TFixedWindow::all() { return fixedWindows(); }

TFixedWindow* TFixedWindow::active() { return dynamic_cast<TFixedWindow*>(FWidget::getActiveWindow()); }

void TFixedWindow::activateNext() {
    const auto& windows = fixedWindows();
    if (windows.empty()) return;
    auto at = std::find(windows.begin(), windows.end(), active());
    TFixedWindow* next = (at == windows.end() || at + 1 == windows.end()) ? windows.front() : *(at + 1);
    next->activateDialog();
    // The window keeps the control that had its focus; a window that has none gives it to
    // its first control rather than keeping it itself.
    FWidget* focus = FWidget::getFocusWidget();
    if (focus == nullptr || focus == next || finalcut::FWindow::getWindowWidget(focus) != next)
        next->focusFirstChild();
    FWidget::getMainWidget()->redraw();
}

void TFixedWindow::setPos(const FPoint& pos, bool adjust) {
    if (!placed) FDialog::setPos(pos, adjust);
}

void TFixedWindow::move(const FPoint& delta) {
    if (!placed) FDialog::move(delta);
}

void TFixedWindow::onKeyPress(finalcut::FKeyEvent* ev) {
    const FKey key = ev->key();
    // ESC and the window-menu keys would close or move the window.
    if (finalcut::isEscapeKey(key) || finalcut::isDialogMenuKey(key) || key == FKey::Ctrl_caret) {
        ev->accept();
        return;
    }
    TFramedDialog::onKeyPress(ev);
}

void TFixedWindow::onWindowActive(finalcut::FEvent* ev) {
    TFramedDialog::onWindowActive(ev);
    windowInUse() = this;
}

void TFixedWindow::onClose(finalcut::FCloseEvent* ev) { ev->ignore(); }

void broadcastRefresh() {
    // Copy: a window may rebuild its views while it refreshes.
    const auto windows = fixedWindows();
    for (auto* w : windows) w->receiveCommand(cmRefreshData);
}

// ---- Command bindings ----

CommandBinding::CommandBinding(FWidget& widget, int cmd)
    : watch{[&widget, cmd](int changed, bool enabled) {
          if (changed != cmd) return;
          widget.setEnable(enabled);
          widget.redraw();
      }} {
    widget.setEnable(isCommandEnabled(cmd));
}
