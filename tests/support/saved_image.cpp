/*
 * Turns a SavedSettings into the bytes a save is expected to leave, by walking the device's memory
 * map and finding each setting's value by name. Addresses come from the map alone, and bytes that
 * no setting writes stay erased.
 */
#include "saved_image.h"

#include <gtest/gtest.h>

#include <cstring>

namespace brenvola {

namespace {

// Where each member of SavedSettings goes: the text, word or byte of the
// device setting of that name.
struct Member {
    const char* name;
    // Each row sets exactly one of these three, which selects how the value is stored. They point
    // into the caller's SavedSettings, so rows must not outlive the ImageOf call.
    const std::string* text = nullptr;
    const std::uint16_t* word = nullptr;
    const std::uint8_t* byte = nullptr;
};

} // namespace

ImageBytes ImageOf(const SavedSettings& s) {
    const Member members[] = {
        {"Serv0", &s.serv[0]},
        {"Serv1", &s.serv[1]},
        {"Serv2", &s.serv[2]},
        {"Serv3", &s.serv[3]},
        {"Port0", &s.port[0]},
        {"Port1", &s.port[1]},
        {"Port2", &s.port[2]},
        {"Port3", &s.port[3]},
        {"Dns", &s.dns},
        {"Pin", &s.pin},
        {"User", &s.user},
        {"Senha", &s.senha},
        {"Apn", &s.apn},
        {"Ilive", nullptr, &s.ilive},
        {"TempoPgm", nullptr, &s.tempoPgm},
        {"Pgm", nullptr, nullptr, &s.pgm},
        {"E1", nullptr, nullptr, &s.e1},
        {"E2", nullptr, nullptr, &s.e2},
        {"Band", nullptr, nullptr, &s.band},
        {"Mode", nullptr, nullptr, &s.mode},
    };
    ImageBytes image = ErasedImage();
    for (const DeviceSetting& setting : DeviceSettings) {
        const Member* member = nullptr;
        for (const Member& m : members) {
            member = std::strcmp(m.name, setting.name) == 0 ? &m : member;
        }
        if (member == nullptr && setting.stored == Stored::Text) {
            // A text no case names is saved empty, as a field left empty is.
            PutText(image, setting.address, "");
        } else if (member == nullptr) {
            // Not fatal: the loop goes on, so one run reports each setting that lacks a member.
            ADD_FAILURE() << "tests/support/saved_image.*: SavedSettings has no member for "
                          << setting.name;
        } else if (member->text != nullptr) {
            // Bytes of the field after the terminating zero keep the erased value.
            PutText(image, setting.address, *member->text);
        } else if (member->word != nullptr) {
            // The default ilive of 10 becomes 0x00, 0x0A.
            PutWord(image, setting.address, *member->word);
        } else {
            image[setting.address] = *member->byte;
        }
    }
    return image;
}

} // namespace brenvola
