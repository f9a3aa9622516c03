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
class WindowMark {
public:
    // Creates the mark of folder's window, or finds the one that exists.
    explicit WindowMark(const std::wstring& folder);
    ~WindowMark();
    WindowMark(const WindowMark&) = delete;
    WindowMark& operator=(const WindowMark&) = delete;

    // Whether a window already works on this folder.
    bool AlreadyOpen() const { return alreadyOpen_; }
    // Whether the mark could be made; when not, the window starts unmarked.
    bool Made() const { return handle_ != nullptr; }
    // Records the process that now holds the mark (the started window).
    void RecordWindowProcess(unsigned long processId);
    // Brings the marked window (or its message box) to the front; false when
    // no window of its process shows within a few seconds.
    bool BringWindowToFront() const;

private:
    void* handle_ = nullptr;
    bool alreadyOpen_ = false;
};

} // namespace brenvola
