/*
 * Turns a set of settings into the full image expected after a save. It starts from erased bytes,
 * so whatever follows a text's zero stays 0xFF: a first port of 5000 fills 164 to 167, its zero is
 * at 168, and 169 remains erased.
 */
#include "saved_image.h"

namespace brenvola {

ImageBytes ImageOf(const SavedSettings& s) {
    ImageBytes image = ErasedImage();
    const unsigned servers[] = {Address::Serv0, Address::Serv1, Address::Serv2, Address::Serv3};
    const unsigned ports[] = {Address::Port0, Address::Port1, Address::Port2, Address::Port3};
    for (int n = 0; n < 4; ++n) {
        // A server text may have at most 40 characters; with 41 its zero would land on the first
        // byte of the next setting.
        PutText(image, servers[n], s.serv[n]);
        PutText(image, ports[n], s.port[n]);
    }
    PutText(image, Address::Dns, s.dns);
    PutText(image, Address::Pin, s.pin);
    PutText(image, Address::User, s.user);
    PutText(image, Address::Senha, s.senha);
    PutText(image, Address::Apn, s.apn);
    PutWord(image, Address::Ilive, s.ilive);
    PutWord(image, Address::TempoPgm, s.tempoPgm);
    image[Address::Pgm] = s.pgm;
    image[Address::E1] = s.e1;
    image[Address::E2] = s.e2;
    image[Address::Band] = s.band;
    image[Address::Mode] = s.mode;
    return image;
}

} // namespace brenvola
