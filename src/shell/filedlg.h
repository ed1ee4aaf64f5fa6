// The program's file dialog: a name line that takes a typed name or path, the list of matching
// files and of folders to move through, and Open (or OK) and Cancel.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "link/hostui.h"

// A file dialog as the screen opens it: what it shows, its help topic and its history list.
struct FileDialogSpec {
    FileDialogSpec(std::string pattern, std::string title, FileButton button, unsigned helpCtx, int historyId,
                   std::string proposed = {})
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
    std::string proposed;  // as in FileDialogRequest
};

// Runs the dialog modally. True with the chosen file's full path; false after Cancel.
bool runFileDialog(const FileDialogSpec& request, std::string& path);

// ---- The dialog's rules, without a screen ----
namespace filedlg {

// One row of the list: a folder is shown with a trailing '/'.
struct Entry {
    std::string name;
    bool folder;
};

// The folders of dir (with ".." unless dir is the root), then the files matching pattern,
// each group sorted by name; hidden entries ('.' first) are left out.
std::vector<Entry> listDirectory(const std::string& dir, const std::string& pattern);

// What the typed text asks for, taken relative to dir.
struct Choice {
    enum Kind { File, Folder, Filter } kind;
    std::string dir;      // folder to show next (Folder, Filter) or the file's folder (File)
    std::string path;     // full path of the file (File)
    std::string pattern;  // new pattern (Filter)
};
Choice interpret(const std::string& dir, const std::string& typed);

// dir joined with a relative name, or the name itself when it is absolute, with "." and ".."
// parts resolved and no trailing '/' (except for the root). A relative dir gives a relative
// path ("." when nothing is left).
std::string joinPath(const std::string& dir, const std::string& name);

// The folder the dialog starts in: the working folder's path, or "." when it is too long to
// name, so that relative names stay in it.
std::string workingFolder();

bool matchesPattern(const std::string& name, const std::string& pattern);

// The folder that holds nearFile (taken relative to workingDir); workingDir when there is no
// file or its folder is gone.
std::string startFolder(const std::string& nearFile, const std::string& workingDir);
// The last part of a path ("/a/b.dat" -> "b.dat").
std::string baseName(const std::string& path);

}  // namespace filedlg
