// Help contexts: the topic number that the help key looks up for the view in use.
#pragma once

#include "shell/helpctxs.h"

namespace finalcut {
class FWidget;
}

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
