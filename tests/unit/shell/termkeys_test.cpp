#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "shell/termkeys.h"

using finalcut::FKey;

namespace {

// What tmux sends to its panes for the claimed keys, whatever TERM says (arrows in both modes).
const std::vector<TerminalKey> kTmuxSends{
    {FKey::Home, "\033[1~"}, {FKey::End, "\033[4~"}, {FKey::Page_up, "\033[5~"}, {FKey::Page_down, "\033[6~"},
    {FKey::Up, "\033[A"},    {FKey::Up, "\033OA"},   {FKey::Down, "\033[B"},     {FKey::Left, "\033OD"},
    {FKey::Right, "\033[C"}, {FKey::F1, "\033OP"},   {FKey::F4, "\033OS"},       {FKey::F5, "\033[15~"},
    {FKey::F6, "\033[17~"},  {FKey::F10, "\033[21~"}};

// The same keys as some terminal descriptions have them (khome, kend, kpp, knp, kf1, kf5).
const std::map<std::string, std::vector<TerminalKey>> kDescribed{
    {"xterm",
     {{FKey::Home, "\033OH"},
      {FKey::End, "\033OF"},
      {FKey::Page_up, "\033[5~"},
      {FKey::Page_down, "\033[6~"},
      {FKey::F1, "\033OP"},
      {FKey::F5, "\033[15~"}}},
    {"linux",
     {{FKey::Home, "\033[1~"},
      {FKey::End, "\033[4~"},
      {FKey::Page_up, "\033[5~"},
      {FKey::Page_down, "\033[6~"},
      {FKey::F1, "\033[[A"},
      {FKey::F5, "\033[[E"}}},
};

std::vector<std::string> sequences(const std::vector<TerminalKey>& keys) {
    std::vector<std::string> out;
    for (const TerminalKey& key : keys) out.emplace_back(key.sequence);
    return out;
}

// The key a sequence means once the missing ones are added; None when it means nothing.
FKey meaning(const std::vector<TerminalKey>& described, const std::string& sequence) {
    std::vector<TerminalKey> all = described;
    const auto added = missingTerminalKeys(sequences(described));
    all.insert(all.end(), added.begin(), added.end());
    const auto found =
        std::find_if(all.begin(), all.end(), [&](const TerminalKey& k) { return k.sequence == sequence; });
    return found == all.end() ? FKey::None : found->key;
}

}  // namespace

TEST(TerminalKeys, WhatTmuxSendsMeansTheKeyWhateverTheDescription) {
    for (const auto& [term, described] : kDescribed)
        for (const TerminalKey& key : kTmuxSends)
            EXPECT_EQ(meaning(described, key.sequence), key.key) << term << " " << key.sequence + 1;
}

TEST(TerminalKeys, ADescribedSequenceIsNeverAddedAgain) {
    // A description that gives ESC [ 1 ~ to another key (Find) keeps it so.
    const std::vector<TerminalKey> findKey{{FKey::Find, "\033[1~"}};
    EXPECT_EQ(meaning(findKey, "\033[1~"), FKey::Find);
    for (const auto& [term, described] : kDescribed) {
        const auto added = sequences(missingTerminalKeys(sequences(described)));
        for (const std::string& own : sequences(described))
            EXPECT_EQ(std::count(added.begin(), added.end(), own), 0) << term << " " << own.substr(1);
    }
}
