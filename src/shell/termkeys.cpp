/*
 * Fills the framework's key table with key sequences the terminal's own entries lack.
 * addTerminalKeys collects the sequences in use, asks missingTerminalKeys which common ones are
 * absent, writes those into empty entries, sorts the table again and hands it to the keyboard. The
 * table is shared with the framework, so the terminal's entries must be in it before this runs.
 */
#include "shell/termkeys.h"

#include <algorithm>
#include <cstring>

using finalcut::FKey;
using finalcut::FKeyMap;

const std::vector<TerminalKey>& commonTerminalKeys() {
    static const std::vector<TerminalKey> keys{
        {FKey::Home, "\033[1~"},      {FKey::Home, "\033[H"},         {FKey::Home, "\033OH"},
        {FKey::Home, "\033[7~"},      {FKey::End, "\033[4~"},         {FKey::End, "\033[F"},
        {FKey::End, "\033OF"},        {FKey::End, "\033[8~"},         {FKey::Page_up, "\033[5~"},
        {FKey::Page_down, "\033[6~"}, {FKey::Up, "\033[A"},           {FKey::Up, "\033OA"},
        {FKey::Down, "\033[B"},       {FKey::Down, "\033OB"},         {FKey::Right, "\033[C"},
        {FKey::Right, "\033OC"},      {FKey::Left, "\033[D"},         {FKey::Left, "\033OD"},
        {FKey::F1, "\033OP"},         {FKey::F1, "\033[11~"},         {FKey::F1, "\033[[A"},
        {FKey::F2, "\033OQ"},         {FKey::F2, "\033[12~"},         {FKey::F2, "\033[[B"},
        {FKey::F3, "\033OR"},         {FKey::F3, "\033[13~"},         {FKey::F3, "\033[[C"},
        {FKey::F4, "\033OS"},         {FKey::F4, "\033[14~"},         {FKey::F4, "\033[[D"},
        {FKey::F5, "\033[15~"},       {FKey::F5, "\033[[E"},          {FKey::F6, "\033[17~"},
        {FKey::F7, "\033[18~"},       {FKey::F8, "\033[19~"},         {FKey::F9, "\033[20~"},
        {FKey::F10, "\033[21~"},      {kKeyAltBackspace, "\033\177"},
    };
    return keys;
}

std::vector<TerminalKey> missingTerminalKeys(const std::vector<std::string>& described) {
    std::vector<TerminalKey> missing;
    // The comparison is by sequence alone, whatever key it is described for, so the terminal's own
    // meaning wins. A terminal that describes only ESC O H for Home still gets ESC [ H, ESC [ 1 ~
    // and ESC [ 7 ~.
    for (const TerminalKey& key : commonTerminalKeys())
        if (std::find(described.begin(), described.end(), key.sequence) == described.end())
            missing.push_back(key);
    return missing;
}

namespace {

bool used(const FKeyMap::KeyCapMap& entry) { return entry.string != nullptr && entry.length > 0; }

}  // namespace

void addTerminalKeys() {
    auto& table = FKeyMap::getKeyCapMap();
    std::vector<std::string> described;
    for (const auto& entry : table)
        if (used(entry)) described.emplace_back(entry.string, entry.length);
    // The capabilities this terminal lacks leave empty entries: they take the missing sequences.
    auto free = table.begin();
    for (const TerminalKey& key : missingTerminalKeys(described)) {
        // The search resumes at the entry filled last, which now counts as used and is passed
        // over. When no empty entry is left, the remaining sequences are dropped.
        free = std::find_if(free, table.end(), [](const auto& entry) { return !used(entry); });
        if (free == table.end()) break;
        free->num = key.key;
        // The table keeps a bare pointer; it stays valid because the sequences are string
        // literals, although the vector walked here is temporary.
        free->string = key.sequence;
        free->length = std::strlen(key.sequence);
    }
    // The keyboard looks up to the first empty entry, as the framework sorts the table.
    std::stable_sort(table.begin(), table.end(), [](const auto& lhs, const auto& rhs) {
        // Used entries come before empty ones and shorter sequences before longer ones; two empty
        // entries compare as equal, which the sort needs for a consistent order.
        return used(lhs) && (!used(rhs) || lhs.length < rhs.length);
    });
    finalcut::FKeyboard::getInstance().setTermcapMap();
}
