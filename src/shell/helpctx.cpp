/*
 * Climbs the parent chain, passing over widgets that lack HelpContext or hold hcNoContext; null
 * yields hcNoContext.
 */
#include "shell/helpctx.h"

#include <final/final.h>

unsigned helpContextOf(const finalcut::FWidget* w) {
    for (; w != nullptr; w = w->getParentWidget()) {
        const auto* holder = dynamic_cast<const HelpContext*>(w);
        if (holder != nullptr && holder->helpCtx() != hcNoContext) return holder->helpCtx();
    }
    return hcNoContext;
}
