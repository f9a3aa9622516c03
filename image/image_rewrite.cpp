#include "image/image_rewrite.h"

#include "image/image_format.h"

#include <algorithm>
#include <cstring>

namespace brenvola {

namespace {

bool AllErased(const std::uint8_t* bytes, std::size_t count) {
    // Every byte equals the next one and the first is 0xFF.
    return count == 0 || (bytes[0] == 0xFF && std::memcmp(bytes, bytes + 1, count - 1) == 0);
}

// The drop of one setting whose bytes changed.
RewriteDrop DropOf(const SettingLayout& row, const std::uint8_t* before,
                   const std::vector<ReplacedSetting>& replaced) {
    RewriteDrop drop{RewriteDropKind::Rewritten, row.id, {}, {}};
    const auto found = std::find_if(replaced.begin(), replaced.end(),
                                    [&row](const ReplacedSetting& r) { return r.id == row.id; });
    // The first match wins: a setting in replaced keeps that reason even if it is also a DNS field
    // starting with 0x00.
    if (found != replaced.end()) {
        drop.kind = RewriteDropKind::Replaced;
        drop.replaced = *found;
    } else if (row.id == SettingId::Dns && before[row.address] == 0x00) {
        drop.kind = RewriteDropKind::DefaultDns;
    } else if (row.encoding == SettingEncoding::Text) {
        // The text itself is kept (it decoded fine); only what lay after it goes.
        drop.kind = RewriteDropKind::AfterText;
    }
    return drop;
}

} // namespace

std::vector<RewriteDrop> ImageRewriteDrops(const std::uint8_t* before, std::size_t length,
                                           const std::uint8_t* after) {
    std::vector<RewriteDrop> drops;
    const std::size_t held = std::min(length, ImageSize);
    if (held < ImageSize) {
        drops.push_back({RewriteDropKind::ExtendedShort, SettingId::Serv0, {}, {}});
    }
    // A card written again with what it holds: nothing it held is lost.
    if (std::memcmp(before, after, held) == 0) {
        return drops;
    }
    std::vector<ReplacedSetting> replaced;
    bool replacedKnown = false; // decoded only for a setting whose bytes changed
    std::vector<RewriteDrop> byAddress;
    for (const SettingLayout& row : ImageLayout) {
        // Only the bytes the file held count.
        if (row.address >= held) {
            continue;
        }
        const std::size_t width = std::min<std::size_t>(row.width, held - row.address);
        const std::uint8_t* was = before + row.address;
        if (std::memcmp(was, after + row.address, width) == 0 || AllErased(was, width)) {
            continue;
        }
        if (!replacedKnown) {
            replaced = ImageReplacedSettings(before);
            replacedKnown = true;
        }
        byAddress.push_back(DropOf(row, before, replaced));
    }
    for (const ImageByteRange& range : ImageFreeRanges()) {
        unsigned address = range.first;
        const unsigned end = std::min<unsigned>(range.last + 1, static_cast<unsigned>(held));
        if (address >= end || std::memcmp(before + address, after + address, end - address) == 0) {
            continue;
        }
        while (address < end) {
            if (before[address] == after[address]) {
                ++address;
                continue;
            }
            const unsigned first = address;
            while (address < end && before[address] != after[address]) {
                ++address;
            }
            byAddress.push_back(
                {RewriteDropKind::FreeBytes, SettingId::Serv0, {}, {first, address - 1}});
        }
    }
    std::stable_sort(
        byAddress.begin(), byAddress.end(), [](const RewriteDrop& a, const RewriteDrop& b) {
            const unsigned x =
                a.kind == RewriteDropKind::FreeBytes ? a.range.first : LayoutOf(a.id).address;
            const unsigned y =
                b.kind == RewriteDropKind::FreeBytes ? b.range.first : LayoutOf(b.id).address;
            return x < y;
        });
    drops.insert(drops.end(), byAddress.begin(), byAddress.end());
    return drops;
}

} // namespace brenvola
