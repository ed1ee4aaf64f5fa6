// What the operation flows ask of the screen, as plain data: the answer to a question and the
// file dialog to open. The screen's message boxes and file dialog take the same types.
#pragma once

#include <string>
#include <utility>

enum class Answer { Yes, No, Cancel };

enum class FileButton { Open, OK };

struct FileDialogRequest {
    FileDialogRequest(std::string pattern, std::string title, FileButton button, unsigned helpCtx,
                      int historyId, std::string proposed = {})
        : pattern{std::move(pattern)},
          title{std::move(title)},
          button{button},
          helpCtx{helpCtx},
          historyId{historyId},
          proposed{std::move(proposed)} {}

    std::string pattern;
    std::string title;
    FileButton button;
    unsigned helpCtx;
    int historyId;
    // A file to offer: its name stands in the name line and its folder is shown. Without one
    // the dialog shows the folder of the current file, else the working folder.
    std::string proposed;
};
