#pragma once

// The window's texts as the tests expect them: the window's title, each
// field's caption (what a screen reader announces for its control), the
// labels and buttons by name, the items of the relay and input lists and the
// messages its boxes show. Written out in window_texts.json from what the
// user sees, never taken from the program's own tables, so that a slip in
// one of them fails a test; the end-to-end tests read the same file. No Qt:
// the image, brenvola-image and window tests share it.

#include "window_texts_data.h" // WindowText::Caption, Label, Button, List, Message
