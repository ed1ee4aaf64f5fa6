#include "shell/filedlg.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

#include "data/data.h"
#include "platform/fileops.h"
#include "shell/commands.h"
#include "shell/dialogs.h"
#include "shell/history.h"

namespace filedlg {

namespace {

// stat follows links, so a link to a folder counts as a folder; a missing path or a dangling link
// gives false.
bool isFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool hasWildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

// A relative path keeps the ".." parts that climb above where it starts.
std::vector<std::string> splitPath(const std::string& path, bool absolute) {
    std::vector<std::string> parts;
    std::string part;
    // The added '/' closes the last part, so nothing is left over after the loop; empty parts, as
    // in "a//b", fall away.
    for (char c : path + "/") {
        if (c != '/') {
            part += c;
            continue;
        }
        if (part == "..") {
            // A ".." takes back the part before it, unless that is itself a kept "..". Relative
            // "a/../../b" becomes "..", "b"; absolute "/../b" becomes just "b".
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!absolute)
                parts.push_back(part);
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        part.clear();
    }
    return parts;
}

}  // namespace

std::string joinPath(const std::string& dir, const std::string& name) {
    const std::string whole = (!name.empty() && name[0] == '/') ? name : dir + "/" + name;
    const bool absolute = whole[0] == '/';
    std::string out;
    // An absolute path gets '/' before each part, a relative one only between parts: "/a/b" with
    // "../c" gives "/a/c", "." with "x" gives "x".
    for (const auto& part : splitPath(whole, absolute)) out += (absolute || !out.empty() ? "/" : "") + part;
    if (out.empty()) return absolute ? "/" : ".";
    return out;
}

bool matchesPattern(const std::string& name, const std::string& pattern) {
    // Image names come from DOS as often as not: case does not count.
    return ::fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

std::vector<Entry> listDirectory(const std::string& dir, const std::string& pattern) {
    std::vector<Entry> folders;
    std::vector<Entry> files;
    // A folder that cannot be opened lists no names but still gets its ".." row below, so the
    // operator can leave it.
    if (DIR* handle = ::opendir(dir.c_str())) {
        while (const dirent* item = ::readdir(handle)) {
            const std::string name = item->d_name;
            if (name.empty() || name[0] == '.') continue;
            // Folders skip the pattern test, or a filter such as "*.dat" would hide the way down.
            if (isFolder(joinPath(dir, name)))
                folders.push_back({name, true});
            else if (matchesPattern(name, pattern))
                files.push_back({name, false});
        }
        ::closedir(handle);
    }
    auto byName = [](const Entry& a, const Entry& b) { return a.name < b.name; };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    std::vector<Entry> all;
    if (dir != "/") all.push_back({"..", true});
    all.insert(all.end(), folders.begin(), folders.end());
    all.insert(all.end(), files.begin(), files.end());
    return all;
}

std::string startFolder(const std::string& nearFile, const std::string& workingDir) {
    if (nearFile.empty()) return workingDir;
    // Works on the text alone: "/home/u" and "img/a.dat" give "/home/u/img/a.dat", and ".." then
    // drops the last part. The folder must exist, the file need not.
    const std::string folder = joinPath(joinPath(workingDir, nearFile), "..");
    return isFolder(folder) ? folder : workingDir;
}

std::string baseName(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

Choice interpret(const std::string& dir, const std::string& typed) {
    // The empty pattern makes acceptTyped keep the one in use, so empty text just lists the folder
    // again.
    if (typed.empty()) return {Choice::Filter, dir, "", ""};
    const std::string path = joinPath(dir, typed);
    if (hasWildcard(typed)) {
        const auto slash = typed.rfind('/');
        const std::string folder =
            slash == std::string::npos ? dir : joinPath(dir, typed.substr(0, slash + 1));
        const std::string pattern = slash == std::string::npos ? typed : typed.substr(slash + 1);
        return {Choice::Filter, folder, "", pattern};
    }
    if (isFolder(path)) return {Choice::Folder, path, "", ""};
    // Whatever is no folder counts as a file, existing or not, since a save may name a new one.
    return {Choice::File, FL_FolderOf(path), path, ""};
}

std::string workingFolder() {
    // A working folder too long for getcwd is still "." to every call.
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) != nullptr ? std::string{buffer} : std::string{"."};
}

}  // namespace filedlg

namespace {

// The end of a long path, so that the folder's own name stays in view.
std::string fitted(const std::string& path, std::size_t width) {
    if (path.size() <= width) return path;
    // Counts bytes and needs a width of at least 3. With 46, a 50-byte path becomes "..." and its
    // last 43 bytes.
    return "..." + path.substr(path.size() - (width - 3));
}

class TFileDialog final : public TModalDialog {
public:
    explicit TFileDialog(const FileDialogSpec& request);
    bool run(std::string& path);
    void handleCommand(int cmd) override;

private:
    void showFolder(const std::string& folder);
    void rowChanged();
    void rowChosen();
    void acceptTyped(const std::string& typed);

    std::string folder;
    std::string pattern;
    // Set just before the dialog ends with cmOK, the one case in which run reads it.
    std::string chosen;
    // List row n shows entries[n - 1]; showFolder refills both together.
    std::vector<filedlg::Entry> entries;
    TInputLine* nameLine;
    TListBox* list;
    finalcut::FLabel* folderText;
};

constexpr int kDialogWidth = 52;
constexpr int kDialogHeight = 18;
constexpr std::size_t kFolderTextWidth = 46;

TFileDialog::TFileDialog(const FileDialogSpec& request)
    : TModalDialog{request.title, kDialogWidth, kDialogHeight},
      folder{filedlg::startFolder(request.proposed.empty() ? currentFileName : request.proposed,
                                  filedlg::workingFolder())},
      pattern{request.pattern} {
    setHelpCtx(request.helpCtx);
    nameLine = new TInputLine{this, request.historyId};
    nameLine->unsetShadow();
    place(*nameLine, {3, 2, 44, 3});
    auto* history = new THistory{this, nameLine};
    place(*history, {44, 2, 47, 3});
    addLabel(this, "~N~ame", {2, 1, 9, 2}, nameLine);

    list = new TListBox{this};
    place(*list, {3, 5, 36, 15});
    addLabel(this, "~F~iles", {2, 4, 9, 5}, list);
    list->addCallback("row-changed", [this] { rowChanged(); });
    list->addCallback("clicked", [this] { rowChosen(); });

    const bool open = request.button == FileButton::Open;
    addButton(open ? "~O~pen" : "O~K~", cmOK, {38, 5, 49, 7}, true);
    addButton("Cancel", cmCancel, {38, 8, 49, 10});
    folderText = addStaticText(this, "", {3, 15, 49, 16});

    showFolder(folder);
    if (!request.proposed.empty()) nameLine->setText(finalcut::FString{filedlg::baseName(request.proposed)});
    nameLine->setFocus();
}

bool TFileDialog::run(std::string& path) {
    if (execute() != cmOK) return false;
    path = chosen;
    return true;
}

void TFileDialog::handleCommand(int cmd) {
    // cmOK does not go to the base class: acceptTyped decides whether the dialog ends or shows
    // another folder.
    if (cmd == cmOK)
        acceptTyped(nameLine->getText().toString());
    else
        TModalDialog::handleCommand(cmd);
}

void TFileDialog::showFolder(const std::string& newFolder) {
    folder = newFolder;
    entries = filedlg::listDirectory(folder, pattern);
    list->clear();
    for (const auto& e : entries) list->insert(screenString(e.folder ? e.name + "/" : e.name));
    folderText->setText(screenString(fitted(filedlg::joinPath(folder, pattern), kFolderTextWidth)));
    redraw();
}

void TFileDialog::rowChanged() {
    const std::size_t row = list->currentItem();
    // Rows count from 1 and 0 means no row, so both ends are checked before indexing.
    if (row == 0 || row > entries.size()) return;
    const auto& e = entries[row - 1];
    nameLine->setText(finalcut::FString{e.folder ? e.name + "/" : e.name});
    nameLine->redraw();
}

void TFileDialog::rowChosen() {
    const std::size_t row = list->currentItem();
    if (row == 0 || row > entries.size()) return;
    const auto& e = entries[row - 1];
    // The conditional yields a new string, so the text outlives the entries that showFolder
    // replaces during the call.
    acceptTyped(e.folder ? e.name + "/" : e.name);
}

void TFileDialog::acceptTyped(const std::string& typed) {
    const filedlg::Choice choice = filedlg::interpret(folder, typed);
    switch (choice.kind) {
    case filedlg::Choice::File:
        chosen = choice.path;
        historyAdd(nameLine->historyId(), typed);
        endModal(cmOK);
        return;
    case filedlg::Choice::Filter:
        // The new pattern stays in force for the folders visited afterwards.
        if (!choice.pattern.empty()) pattern = choice.pattern;
        break;
    case filedlg::Choice::Folder: break;
    }
    showFolder(choice.dir);
    nameLine->clear();
    nameLine->redraw();
}

}  // namespace

bool runFileDialog(const FileDialogSpec& request, std::string& path) {
    TFileDialog dialog{request};
    return dialog.run(path);
}
