#include "shell/helpctx.h"

#include <final/final.h>

#include "shell/menus.h"

unsigned helpContextOf(const finalcut::FWidget* w)
{
    for (; w != nullptr; w = w->getParentWidget()) {
        const auto* holder = dynamic_cast<const HelpContext*>(w);
        if (holder != nullptr && holder->helpCtx() != hcNoContext)
            return holder->helpCtx();
    }
    return hcNoContext;
}

unsigned currentHelpContext()
{
    const unsigned fromMenu = menuHelpContext();
    if (fromMenu != hcNoContext)
        return fromMenu;
    const finalcut::FWidget* focus = finalcut::FWidget::getFocusWidget();
    if (focus == nullptr)
        focus = finalcut::FWidget::getActiveWindow();
    return helpContextOf(focus);
}
