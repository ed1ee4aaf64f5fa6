// The program's message boxes: three kinds with an OK button, and the questions.
#pragma once

#include <string>

#include "link/hostui.h"

enum class MsgKind { Warning, Error, Information };

// Kind decides the caption ("Warning", "Error", "Information") and the colours.
void showMessage(MsgKind kind, const std::string& text);
inline void showWarning(const std::string& text) { showMessage(MsgKind::Warning, text); }
inline void showError(const std::string& text) { showMessage(MsgKind::Error, text); }
inline void showInformation(const std::string& text) { showMessage(MsgKind::Information, text); }

// Yes and No buttons; ESC answers Cancel.
Answer askYesNo(MsgKind kind, const std::string& text);
// Yes, No and Cancel buttons; ESC answers Cancel.
Answer askYesNoCancel(MsgKind kind, const std::string& text);
