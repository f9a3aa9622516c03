#include "cli/image_view.h"

#include "cli/exit_status.h"
#include "cli/file_error_text.h"
#include "cli/setting_names.h"
#include "cli/shown_argument.h"
#include "cli/terminal_text.h"
#include "common/program_arguments.h"
#include "common/text8bit_utf8.h"
#include "image/image_read.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace brenvola {

const char* const HiddenValue = "(hidden)";

bool ReadForViewing(const std::string& path, ViewedImage& image) {
    image.path = path;
    const ImageError error = ImageReadFile(path.c_str(), image.bytes, image.length);
    if (error.Failed()) {
        ReportError(ShownPath(path) + ": " + FileErrorText(error));
        return false;
    }
    if (image.length == 0) {
        ReportError(ShownPath(path) + ": empty file, no image");
        return false;
    }
    return true;
}

std::string DescribeReplacement(const ReplacedSetting& replaced, bool secrets) {
    const SettingLayout& row = LayoutOf(replaced.id);
    char hex[8];
    switch (replaced.reason) {
    case ReplacedReason::Unterminated: {
        std::string text =
            "unterminated text: no zero byte in its " + std::to_string(row.width) + " bytes";
        // The width is told in either case; only the held bytes depend on secrets. They are raw
        // image content, hence Printable.
        if (secrets || !IsSecret(replaced.id)) {
            text += " \"" + Printable(Utf8FromImageText(replaced.heldBytes)) + "\"";
        }
        return text;
    }
    case ReplacedReason::OutOfRange:
        return "out of range: the image holds " + std::to_string(replaced.held) + ", not " +
               std::to_string(row.lowest) + " to " + std::to_string(row.highest);
    case ReplacedReason::UnknownPosition:
        return "unknown list position: the image holds " + std::to_string(replaced.held) +
               ", the last item is " + std::to_string(row.highest);
    case ReplacedReason::NotAFlag:
        // Two digits at least, so a held 5 reads 0x05; a byte value needs five of the eight chars,
        // terminator included.
        std::snprintf(hex, sizeof hex, "0x%02X", replaced.held);
        return std::string("the Mode byte is ") + hex + ", neither 0x30 nor 0x31";
    }
    return {};
}

} // namespace brenvola
