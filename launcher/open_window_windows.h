#pragma once

#include <string>

namespace brenvola {

// One window per card folder. The launcher marks each window it starts with a
// named object whose name comes from the folder (by its true path, so that any
// spelling of it, a short name or a \\?\ form, gives the same name) and hands
// the window an inherited handle to it: the object lives exactly as long as
// the window's process, with no help from the window. A second launch on that
// folder finds the object and brings that window to the front instead of
// starting another one whose save would overwrite the first's.
// Where a new window should show so that it is seen beside the windows of
// program (a program file's name, brenvola.exe) already open on other cards: set
// when there are some, a little right of and below the last of them (the
// window's caption is the same for every card).
struct CascadedPlace {
    bool set = false;
    long x = 0;
    long y = 0;
};
CascadedPlace PlaceBesideOpenWindows(const std::wstring& program);

// Moves the main window of the process to the place once it shows (within a
// few seconds; the window centres itself on the screen first, so the place
// cannot be handed to it at its start). False when no window showed.
bool MoveWindowOfProcess(unsigned long processId, const CascadedPlace& place);

class WindowMark {
public:
    // Creates the mark of folder's window, or finds the one that exists.
    explicit WindowMark(const std::wstring& folder);
    ~WindowMark();
    WindowMark(const WindowMark&) = delete;
    WindowMark& operator=(const WindowMark&) = delete;

    // Whether another launch had made the mark: a window works on this
    // folder, or another launch is about to start one or has given up.
    bool AlreadyOpen() const { return alreadyOpen_; }
    // Whether the mark could be made; when not, the window starts unmarked.
    bool Made() const { return handle_ != nullptr; }
    // Records the process that now holds the mark (the started window).
    void RecordWindowProcess(unsigned long processId);
    // Says that this launch starts no window after all (it refuses the
    // image): a launch waiting on the mark takes it over.
    void GiveUp();

    enum class Found {
        Window,   // the folder's window was brought to the front
        GivenUp,  // the launch that made the mark gave up: the mark is ours
        NoWindow, // no window of the marked process showed within a few seconds
    };
    // Waits for the launch that made the mark: brings the marked window (or
    // its message box) to the front, or takes the mark over.
    Found BringWindowToFront();

private:
    void* handle_ = nullptr;
    bool alreadyOpen_ = false;
};

} // namespace brenvola
