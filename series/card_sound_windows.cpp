#include <windows.h>

#include "series/card_sound.h"

namespace brenvola {

void PlayCardSound(CardSound sound) {
    // Asynchronous: MessageBeep returns at once, the sound plays on.
    MessageBeep(sound == CardSound::Done ? MB_OK : MB_ICONHAND);
}

} // namespace brenvola
