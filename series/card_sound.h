#pragma once

namespace brenvola {

// The short sound at the end of each card, one for a card done and checked,
// another for a failure: the desktop's own, never a file of ours.
enum class CardSound { Done, Failed };

// Plays it without waiting for it to end. Linux: the desktop's sound theme
// ("complete", "dialog-error") through canberra-gtk-play when it is there,
// the bell otherwise. Windows: MessageBeep, as the system's sound scheme
// sets it (the default sound, the critical stop).
void PlayCardSound(CardSound sound);

} // namespace brenvola
