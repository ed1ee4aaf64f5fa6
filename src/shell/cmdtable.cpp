/*
 * Holds the program-wide command state: disabled commands, their watchers, radio rules, the posted
 * queue and the modal depth. Changes of state, including those made by the radio rules, pass
 * through setCommandEnabled(), which tells the watchers only when the state really flips. Taking a
 * posted command does not look at the modal depth, so the loop that takes them has to.
 */
#include "shell/cmdtable.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>

#include "data/data.h"
#include "shell/commands.h"

namespace {

// Only disabled commands are stored, so an unknown number counts as enabled. The static is built
// on first use, whatever the order in which source files are initialised.
std::set<int>& disabledCommands() {
    static std::set<int> disabled;
    return disabled;
}

std::map<int, CommandWatch::Listener>& listeners() {
    static std::map<int, CommandWatch::Listener> all;
    return all;
}

std::deque<PostedCommand>& queue() {
    static std::deque<PostedCommand> posted;
    return posted;
}

// Counts nested scopes: a dialog opened from a dialog makes it 2, and closing the inner one leaves
// 1.
int depth = 0;

void notify(int cmd, bool enabled) {
    // Copy first: a listener may add or remove watches.
    const auto current = listeners();
    for (const auto& entry : current) entry.second(cmd, enabled);
}

}  // namespace

bool isCommandEnabled(int cmd) { return disabledCommands().count(cmd) == 0; }

void setCommandEnabled(int cmd, bool enabled) {
    if (isCommandEnabled(cmd) == enabled) return;
    if (enabled)
        disabledCommands().erase(cmd);
    else
        disabledCommands().insert(cmd);
    notify(cmd, enabled);
}

void enableAllCommands() {
    // A copy, because setCommandEnabled() erases from the set itself.
    const std::set<int> was = disabledCommands();
    for (int cmd : was) setCommandEnabled(cmd, true);
}

void announceCommandChange(int cmd) { notify(cmd, isCommandEnabled(cmd)); }

CommandWatch::CommandWatch(Listener listener) {
    static int nextId = 0;
    // Ids rise and the map is sorted, so listeners are called in the order they were created.
    id = ++nextId;
    listeners().emplace(id, std::move(listener));
}

CommandWatch::~CommandWatch() { listeners().erase(id); }

namespace {

std::map<int, RadioRule>& radioRules() {
    static std::map<int, RadioRule> rules;
    return rules;
}

}  // namespace

void setRadioRule(int cmd, RadioRule rule) {
    if (rule == RadioRule::Any)
        radioRules().erase(cmd);
    else
        radioRules()[cmd] = rule;
}

void applyRadioTypeRule(uint8_t radioType) {
    const bool rt85 = radioType == RT85;
    // For the RT 85, an RT85Only command gives true == true and is on, a Z273Only one false ==
    // true and is off. Commands with rule Any are not in the map and keep their state.
    for (const auto& [cmd, rule] : radioRules())
        setCommandEnabled(cmd, (rule == RadioRule::RT85Only) == rt85);
}

void applyCentreFrequencyRule(uint8_t radioType, uint8_t band, uint8_t modifier) {
    if (radioType != RT85) setCommandEnabled(cmCentreFrequency, centreFrequencyAllowed(band, modifier));
}

bool isRefusedForRadio(int cmd, uint8_t radioType) {
    const auto found = radioRules().find(cmd);
    return radioType == RT85 && found != radioRules().end() && found->second == RadioRule::Z273Only;
}

CommandReceiver::~CommandReceiver() {
    auto& posted = queue();
    // Otherwise the queue would later hand out a pointer to a destroyed receiver. The other
    // commands keep their order.
    posted.erase(std::remove_if(posted.begin(), posted.end(),
                                [this](const PostedCommand& p) { return p.target == this; }),
                 posted.end());
}

void postCommand(int cmd, CommandReceiver* target) { queue().push_back({cmd, target}); }

bool takePostedCommand(PostedCommand& out) {
    auto& posted = queue();
    if (posted.empty()) return false;
    out = posted.front();
    posted.pop_front();
    return true;
}

bool hasPostedCommands() { return !queue().empty(); }

void clearPostedCommands() { queue().clear(); }

ModalScope::ModalScope() { ++depth; }

ModalScope::~ModalScope() { --depth; }

int modalDepth() { return depth; }
