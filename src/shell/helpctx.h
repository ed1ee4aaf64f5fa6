// Help contexts: the topic number that the help key looks up for the view in use.
#pragma once

namespace finalcut { class FWidget; }

constexpr unsigned hcNoContext = 0;

// Mixed into the program's dialogs, windows and menu entries.
class HelpContext {
public:
    virtual ~HelpContext() = default;
    unsigned helpCtx() const { return context; }
    void setHelpCtx(unsigned ctx) { context = ctx; }
private:
    unsigned context = hcNoContext;
};

// The context of the nearest view, from w up through its owners, that sets one (else 0).
unsigned helpContextOf(const finalcut::FWidget* w);

// The context for the help key now: the highlighted entry of an open menu, the selected
// menu-bar title, or else the focused view.
unsigned currentHelpContext();
