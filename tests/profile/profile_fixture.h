#pragma once

#include <string>
#include <vector>

#include "profile/profile_check.h"
#include "saved_image.h"
#include "written_texts.h"

namespace brenvola {

// One customer's profile: a server, its port and a password.
inline std::vector<SettingChange> CustomerProfile() {
    const CheckedProfile checked =
        CheckProfileText(R"({"Serv0": "srv.example", "Port0": "5000", "Senha": "s3nha"})");
    return checked.changes;
}

// The image the window saves with that profile's values typed into a blank
// card, written out at the device's addresses.
inline ImageBytes CustomerImage() {
    SavedSettings saved;
    saved.serv[0] = "srv.example";
    saved.port[0] = "5000";
    saved.senha = "s3nha";
    saved.dns = Written::DefaultDns;
    return ImageOf(saved);
}

} // namespace brenvola
