// What the operation flows ask of their host, as plain data: the answer to a question and the
// file to choose, named by what the operation does with it. Each host maps a request onto its
// own means (the screen onto its file dialog, help topics and history lists).
#pragma once

#include <string>
#include <utility>

enum class Answer { Yes, No, Cancel };

enum class FileButton { Open, OK };

// What the chosen file is for.
enum class FileOperation { ReadTarget, ProgramSource, VerifySource, PrintSource };

struct FileDialogRequest {
    FileDialogRequest(std::string pattern, std::string title, FileButton button, FileOperation operation,
                      std::string proposed = {})
        : pattern{std::move(pattern)},
          title{std::move(title)},
          button{button},
          operation{operation},
          proposed{std::move(proposed)} {}

    std::string pattern;
    std::string title;
    FileButton button;
    FileOperation operation;
    // A file to offer: its name stands in the name line and its folder is shown. Without one
    // the dialog shows the folder of the current file, else the working folder.
    std::string proposed;
};
