// What the operation flows ask of the screen, as plain data: the answer to a question and the
// file dialog to open. The screen's message boxes and file dialog take the same types.
#pragma once

#include <string>

enum class Answer { Yes, No, Cancel };

enum class FileButton { Open, OK };

struct FileDialogRequest {
    std::string pattern = "*.dat";
    std::string title;
    FileButton button = FileButton::OK;
    unsigned helpCtx = 0;
    int historyId = 100;
};
