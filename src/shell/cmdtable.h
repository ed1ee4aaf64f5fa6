// The command table's state: which commands are enabled, the deferred command queue and the
// modal depth that decides when posted commands may run. No screen code here.
#pragma once

#include <cstdint>
#include <functional>

// Enabling and disabling by command number. A disabled command is greyed and unselectable in
// the menu and on the status line, and its key does nothing. Every command starts enabled.
bool isCommandEnabled(int cmd);
void setCommandEnabled(int cmd, bool enabled);
inline void enableCommand(int cmd) { setCommandEnabled(cmd, true); }
inline void disableCommand(int cmd) { setCommandEnabled(cmd, false); }
void enableAllCommands();
// A command's menu text changed: the watchers hear of it with its state as it is.
void announceCommandChange(int cmd);

// Called after every change of a command's state (views that show commands redraw).
// The watch stops when the object is destroyed.
class CommandWatch {
public:
    using Listener = std::function<void(int cmd, bool enabled)>;
    explicit CommandWatch(Listener listener);
    ~CommandWatch();
    CommandWatch(const CommandWatch&) = delete;
    CommandWatch& operator=(const CommandWatch&) = delete;

private:
    int id;
};

// The radio type a command is for.
enum class RadioRule { Any, Z273Only, RT85Only };
// Set once for each command from the application's command table; Any until then.
void setRadioRule(int cmd, RadioRule rule);

// With the RT 85 its option commands are on and the function-code and heading commands off;
// with any other type the reverse.
void applyRadioTypeRule(uint8_t radioType);
// With any radio but the RT 85, Center Frequency is on only for a band and modifier that have
// centre channels.
void applyCentreFrequencyRule(uint8_t radioType, uint8_t band, uint8_t modifier);
// The function-code and heading commands refuse to run for the RT 85 even when they arrive
// by another way than the menu.
bool isRefusedForRadio(int cmd, uint8_t radioType);

// Receives posted commands. A receiver that is destroyed drops its pending commands.
class CommandReceiver {
public:
    virtual ~CommandReceiver();
    virtual void receiveCommand(int cmd) = 0;
};

// Deferred commands: run by the outer event loop after the current handler and every dialog it
// opened have returned. A null target means the application's own dispatcher.
void postCommand(int cmd, CommandReceiver* target = nullptr);
struct PostedCommand {
    int cmd;
    CommandReceiver* target;
};
bool takePostedCommand(PostedCommand& out);  // oldest first; false when none waits
bool hasPostedCommands();
void clearPostedCommands();

// Depth of the program's own modal loops; posted commands wait while it is above zero.
class ModalScope {
public:
    ModalScope();
    ~ModalScope();
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
};
int modalDepth();
