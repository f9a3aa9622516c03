#include "cards/card_list.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "cards/card_file.h"
#include "cards/card_image_read.h"
#include "common/detached_thread.h"

namespace brenvola {

namespace {

#ifdef _WIN32
constexpr char PathSeparator = '\\';
#else
constexpr char PathSeparator = '/';
#endif

// A file written this recently is read again at every look: a file time
// counts in steps (2 s on a FAT card, 1 s on Windows), so a second write in
// the same step with the same size leaves the same stamp.
constexpr std::int64_t UnsettledNs = 4'000'000'000;

std::int64_t ClockNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

std::string ImagePathIn(const std::string& place) {
    std::string path = place;
    if (!path.empty() && path.back() != '/' && path.back() != PathSeparator) {
        path += PathSeparator;
    }
    return path + "BRENVOLA.E2P";
}

std::string WithoutTrailingSeparator(std::string folder) {
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == PathSeparator) &&
           !(folder.size() == 3 && folder[1] == ':')) {
        folder.pop_back();
    }
    return folder;
}

bool SameDifferences(const std::vector<SettingDifference>& a,
                     const std::vector<SettingDifference>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const SettingDifference& x, const SettingDifference& y) {
                          return x.id == y.id && x.secret == y.secret && x.card == y.card &&
                                 x.profile == y.profile;
                      });
}

bool SameState(const CardState& a, const CardState& b) {
    return a.kind == b.kind && a.held == b.held && a.fileExists == b.fileExists &&
           a.size == b.size && a.bytesChange == b.bytesChange && a.error.kind == b.error.kind &&
           a.error.code == b.error.code && a.timedOut == b.timedOut && a.length == b.length &&
           a.image == b.image && a.identity == b.identity &&
           SameDifferences(a.differences, b.differences);
}

// One read in flight, shared with the thread that does it.
struct ReadSlot {
    bool done = false; // under Shared::mutex
    CardImageRead result;
    std::int64_t startedNs = 0;
};

// One card, as the looking thread keeps it.
struct Entry {
    Card card;
    bool seen = false;
    bool gone = false;
    bool stamped = false;
    CardFileStamp stamp;
    bool readAgain = true;
    bool placeReadOnly = false;
    std::uint64_t volume = 0; // a folder's: the volume it lies on
    bool noCard = false;      // a reader's folder with nothing mounted on it
    bool writing = false;     // the caller writes it: not read meanwhile
    // This look's stat of the image, when taken already (a folder's).
    bool stampTaken = false;
    ImageError takenError;
    CardFileStamp taken;
    CardImageRead lastRead;
    std::shared_ptr<ReadSlot> reading;
};

} // namespace

struct CardList::Shared : std::enable_shared_from_this<CardList::Shared> {
    CardListOptions options;

    std::mutex mutex;
    std::condition_variable wake;
    // Under mutex: what the caller asks and what the list publishes.
    bool stop = false;
    bool lookAsked = false;
    bool readsFinished = false;
    bool profileChanged = false;
    bool notifyAsked = false; // a callback set after changes were found
    std::vector<std::string> folders;
    std::optional<std::vector<SettingChange>> profile;
    std::vector<CardId> recheck;
    std::vector<CardId> writing; // between BeginWrite and EndWrite
    std::vector<Card> cards;
    std::vector<CardChange> changes;
    std::function<void()> changesReady;
    bool lookerDone = false;
    std::condition_variable lookerEnded;

    // The looking thread's own, never touched by another thread.
    std::vector<Entry> entries;
    CardId nextId = 1;
    std::unique_ptr<SystemCardSource> source;
    std::optional<std::vector<SettingChange>> lookerProfile;
    std::vector<CardChange> found;
    // What each folder given by hand lies on. One seen with a volume mounted
    // on it and now without one is an empty reader: no card.
    struct FolderVolume {
        bool known = false;
        std::uint64_t volume = 0;
        bool mountPoint = false;
        bool everMounted = false;
    };
    std::map<std::string, FolderVolume> folderMounts;

    std::thread looker;

    void Run();
    void Look(bool full, bool reclassify, const std::vector<std::string>& folders,
              const std::vector<CardId>& recheck, const std::vector<CardId>& writingIds);
    void LookAt(Entry& entry, std::int64_t now);
    void StartRead(Entry& entry, std::int64_t now);
    void FoldFinishedReads();
    void SetState(Entry& entry, CardState state);
    void Settle(Entry& entry, const CardImageRead& read);
    std::vector<CardPlace> SystemPlaces();
};

void CardList::Shared::Run() {
    std::unique_lock<std::mutex> lock(mutex);
    auto interval = std::chrono::milliseconds(options.lookIntervalMs);
    auto nextLook = std::chrono::steady_clock::now(); // the first look at once
    while (!stop) {
        const auto asked = [this] {
            return stop || lookAsked || readsFinished || profileChanged || notifyAsked;
        };
        bool due = false;
        if (options.lookIntervalMs > 0) {
            due = !wake.wait_until(lock, nextLook, asked);
        } else {
            wake.wait(lock, asked);
        }
        if (stop) {
            break;
        }
        bool reclassify = false;
        const bool full = due || lookAsked;
        if (full) {
            nextLook = std::chrono::steady_clock::now() + interval;
        }
        lookAsked = readsFinished = false;
        if (profileChanged) {
            lookerProfile = profile;
            profileChanged = false;
            reclassify = true;
        }
        const std::vector<std::string> folderList = folders;
        std::vector<CardId> recheckList;
        recheckList.swap(recheck);
        const std::vector<CardId> writingList = writing;
        lock.unlock();

        Look(full, reclassify, folderList, recheckList, writingList);

        lock.lock();
        std::vector<Card> now;
        for (const Entry& entry : entries) {
            now.push_back(entry.card);
        }
        cards = std::move(now);
        const bool news = !found.empty() || (notifyAsked && !changes.empty());
        notifyAsked = false;
        for (CardChange& change : found) {
            changes.push_back(std::move(change));
        }
        found.clear();
        if (news && changesReady) {
            const std::function<void()> ready = changesReady;
            lock.unlock();
            ready();
            lock.lock();
        }
    }
    lookerDone = true;
    lookerEnded.notify_all();
}

std::vector<CardPlace> CardList::Shared::SystemPlaces() {
    std::vector<CardPlace> places;
    if (options.systemCards) {
        if (options.listPlaces) {
            places = options.listPlaces();
        } else {
            if (!source) {
                source = std::make_unique<SystemCardSource>();
            }
            places = source->List();
        }
    }
    return places;
}

void CardList::Shared::Look(bool full, bool reclassify, const std::vector<std::string>& folders,
                            const std::vector<CardId>& recheckIds,
                            const std::vector<CardId>& writingIds) {
    const std::int64_t now = ClockNs();
    for (Entry& entry : entries) {
        if (std::find(recheckIds.begin(), recheckIds.end(), entry.card.id) != recheckIds.end()) {
            entry.readAgain = true;
        }
        const bool writing =
            std::find(writingIds.begin(), writingIds.end(), entry.card.id) != writingIds.end();
        if (entry.writing && !writing) {
            entry.readAgain = true; // what the write left
        }
        entry.writing = writing;
    }
    FoldFinishedReads();
    if (reclassify) {
        // A new profile: every state again from what was read, no file read again.
        for (Entry& entry : entries) {
            if (!entry.reading && entry.stamped) {
                Settle(entry, entry.lastRead);
            }
        }
    }
    if (!full) {
        return;
    }
    std::vector<std::pair<CardPlace, CardOrigin>> wanted;
    for (CardPlace& place : SystemPlaces()) {
        wanted.emplace_back(std::move(place), CardOrigin::Removable);
    }
    std::vector<std::pair<std::uint64_t, bool>> folderVolumes;      // volume, no card
    std::vector<std::pair<ImageError, CardFileStamp>> folderStamps; // the image's, taken once
    for (const std::string& folder : folders) {
        wanted.emplace_back(CardPlace{folder, "", "", false}, CardOrigin::Folder);
        std::uint64_t volume = 0;
        bool noCard = false;
        // The image's own stat tells its volume: the folder is looked at
        // only when there is no image.
        CardFileStamp stamp;
        const ImageError error = StampCardFile(ImagePathIn(folder), stamp);
        folderStamps.emplace_back(error, stamp);
        bool found = stamp.exists;
        if (found) {
            volume = stamp.device;
        } else {
            found = CardFolderVolume(folder, volume);
        }
        if (found) {
            // Whether it is a mount point changes only with its volume.
            FolderVolume& seen = folderMounts[folder];
            if (!seen.known || seen.volume != volume) {
                seen = {true, volume, CardFolderIsMountPoint(folder, volume), seen.everMounted};
            }
            noCard = seen.everMounted && !seen.mountPoint;
            seen.everMounted = seen.everMounted || seen.mountPoint;
        }
        folderVolumes.emplace_back(volume, noCard);
    }
    for (Entry& entry : entries) {
        entry.seen = false;
    }
    const std::size_t systemCount = wanted.size() - folders.size();
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const CardPlace& place = wanted[i].first;
        const CardOrigin origin = wanted[i].second;
        const std::uint64_t volume = i < systemCount ? 0 : folderVolumes[i - systemCount].first;
        const bool noCard = i >= systemCount && folderVolumes[i - systemCount].second;
        const std::pair<ImageError, CardFileStamp>* taken =
            i >= systemCount ? &folderStamps[i - systemCount] : nullptr;
        // Another card mounted at the same place between two looks is another
        // card: another volume, serial or label.
        auto known = std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) {
            return entry.card.place == place.place && entry.card.origin == origin &&
                   entry.card.serial == place.serial && entry.card.label == place.label &&
                   entry.volume == volume && entry.noCard == noCard;
        });
        const auto takeStamp = [taken](Entry& entry) {
            entry.stampTaken = taken != nullptr;
            if (taken != nullptr) {
                entry.takenError = taken->first;
                entry.taken = taken->second;
            }
        };
        if (known != entries.end()) {
            known->seen = true;
            known->placeReadOnly = place.readOnly;
            takeStamp(*known);
            continue;
        }
        Entry entry;
        entry.seen = true;
        takeStamp(entry);
        entry.volume = volume;
        entry.noCard = noCard;
        entry.placeReadOnly = place.readOnly;
        entry.card.origin = origin;
        entry.card.place = place.place;
        entry.card.label = place.label;
        entry.card.serial = place.serial;
        entry.card.imagePath = ImagePathIn(place.place);
        entries.push_back(std::move(entry));
    }
    for (Entry& entry : entries) {
        if (entry.seen) {
            LookAt(entry, now);
        }
    }
    // Gone: the system no longer lists it, or its folder went.
    for (auto entry = entries.begin(); entry != entries.end();) {
        if (entry->seen) {
            ++entry;
            continue;
        }
        if (entry->card.id != 0) {
            found.push_back(CardChange{CardChangeKind::Removed, entry->card});
        }
        entry = entries.erase(entry);
    }
}

// One stat; a read only when the file may hold something new.
void CardList::Shared::LookAt(Entry& entry, std::int64_t now) {
    CardFileStamp stamp = entry.taken;
    const ImageError error =
        entry.stampTaken ? entry.takenError : StampCardFile(entry.card.imagePath, stamp);
    entry.stampTaken = false;
    if (!stamp.exists && entry.card.origin == CardOrigin::Folder &&
        !CardFolderExists(entry.card.place)) {
        entry.seen = false; // the folder went: the card leaves
        return;
    }
    if (entry.card.id == 0) {
        entry.card.id = nextId++;
        found.push_back(CardChange{CardChangeKind::Added, entry.card});
    }
    if (entry.noCard) {
        // The folder lies on the computer's own disk: nothing in it is a card's.
        CardState state;
        state.kind = state.held = CardStateKind::NoCard;
        SetState(entry, std::move(state));
        return;
    }
    const bool changed = !entry.stamped || !stamp.SameFile(entry.stamp);
    const std::int64_t age = now - entry.stamp.modifiedNs;
    // A time far ahead (a card written by a device with a wrong clock) is
    // no sign of a write in progress: the next write gives it a new time.
    const bool unsettled =
        entry.stamped && entry.stamp.exists && age < UnsettledNs && age > -UnsettledNs;
    // Another holder lets go and a failing medium may recover without the
    // stamp changing; a refusal (permission, not a file) stays until it does.
    const ImageErrorKind failure = entry.lastRead.error.kind;
    const bool passing = entry.lastRead.inUse || failure == ImageErrorKind::InputOutput ||
                         failure == ImageErrorKind::Gone || failure == ImageErrorKind::System ||
                         failure == ImageErrorKind::InUse;
    if (entry.writing) {
        // The caller's own write: its hold would read as another program's.
        if (changed) {
            entry.readAgain = true;
        }
        return;
    }
    if (entry.reading) {
        if (!entry.card.state.timedOut &&
            now - entry.reading->startedNs > options.readDeadlineMs * 1'000'000LL) {
            CardState state = entry.card.state;
            state.kind = state.held = CardStateKind::Unreadable;
            state.timedOut = true;
            SetState(entry, std::move(state));
        }
        if (changed) {
            entry.readAgain = true;
        }
        entry.stamp = stamp;
        return;
    }
    if (!(changed || unsettled || passing || entry.readAgain)) {
        return;
    }
    entry.stamp = stamp;
    entry.stamped = true;
    entry.readAgain = false;
    if (error.Failed() || !stamp.exists || !stamp.regular) {
        // Told by the stat alone: nothing to open.
        CardImageRead read;
        read.exists = stamp.exists;
        read.error = error;
        if (stamp.exists && !stamp.regular) {
            read.error = stamp.folder ? ImageError{ImageErrorKind::Folder, 0}
                                      : ImageError{ImageErrorKind::NotRegularFile, 0};
        }
        if (!stamp.exists && !error.Failed()) {
            read.writable = CardFolderWritable(entry.card.place);
            if (!read.writable && entry.card.origin == CardOrigin::Folder &&
                !CardFolderExists(entry.card.place)) {
                entry.seen = false; // pulled between the two looks: it leaves
                return;
            }
        }
        Settle(entry, read);
        return;
    }
    StartRead(entry, now);
}

void CardList::Shared::StartRead(Entry& entry, std::int64_t now) {
    auto slot = std::make_shared<ReadSlot>();
    slot->startedNs = now;
    entry.reading = slot;
    std::weak_ptr<Shared> list = weak_from_this();
    auto read = options.readImage ? options.readImage : ReadCardImage;
    StartDetachedThread([list, slot, read, path = entry.card.imagePath] {
        CardImageRead result = read(path);
        if (auto shared = list.lock()) {
            std::lock_guard<std::mutex> guard(shared->mutex);
            slot->result = std::move(result);
            slot->done = true;
            shared->readsFinished = true;
            shared->wake.notify_all();
        }
    });
}

void CardList::Shared::FoldFinishedReads() {
    for (Entry& entry : entries) {
        if (!entry.reading) {
            continue;
        }
        CardImageRead result;
        {
            std::lock_guard<std::mutex> guard(mutex);
            if (!entry.reading->done) {
                continue;
            }
            result = std::move(entry.reading->result);
        }
        entry.reading.reset();
        if (entry.writing) {
            entry.readAgain = true; // read during the caller's write: read again after it
            continue;
        }
        if (!result.exists && !result.writable && entry.card.origin == CardOrigin::Folder &&
            !CardFolderExists(entry.card.place)) {
            entry.gone = true; // its folder went during the read
            continue;
        }
        Settle(entry, result);
    }
    for (auto entry = entries.begin(); entry != entries.end();) {
        if (entry->gone) {
            found.push_back(CardChange{CardChangeKind::Removed, entry->card});
            entry = entries.erase(entry);
        } else {
            ++entry;
        }
    }
}

void CardList::Shared::Settle(Entry& entry, const CardImageRead& read) {
    entry.lastRead = read;
    if (entry.placeReadOnly) {
        entry.lastRead.writable = false;
    }
    CardState state = ClassifyCardRead(entry.lastRead, lookerProfile ? &*lookerProfile : nullptr);
    if (entry.stamp.exists) {
        state.identity = entry.stamp.Identity();
    }
    SetState(entry, std::move(state));
}

void CardList::Shared::SetState(Entry& entry, CardState state) {
    if (SameState(entry.card.state, state)) {
        return;
    }
    entry.card.state = std::move(state);
    if (entry.card.id == 0) {
        return;
    }
    // One pending change per card is enough: the latest state replaces an
    // earlier one not taken yet.
    for (auto change = found.rbegin(); change != found.rend(); ++change) {
        if (change->card.id == entry.card.id) {
            if (change->kind != CardChangeKind::Removed) {
                change->card = entry.card;
                return;
            }
            break;
        }
    }
    found.push_back(CardChange{CardChangeKind::StateChanged, entry.card});
}

CardList::CardList(CardListOptions options) : shared_(std::make_shared<Shared>()) {
    shared_->options = std::move(options);
    shared_->looker = std::thread([shared = shared_] { shared->Run(); });
}

CardList::~CardList() {
    std::unique_lock<std::mutex> lock(shared_->mutex);
    shared_->stop = true;
    shared_->changesReady = nullptr;
    shared_->wake.notify_all();
    // A look stuck in a stat of a medium that hangs is left behind.
    const bool ended = shared_->lookerEnded.wait_for(lock, std::chrono::seconds(1),
                                                     [this] { return shared_->lookerDone; });
    lock.unlock();
    if (ended) {
        shared_->looker.join();
    } else {
        shared_->looker.detach();
    }
}

void CardList::SetChangesReady(std::function<void()> changesReady) {
    std::lock_guard<std::mutex> guard(shared_->mutex);
    shared_->changesReady = std::move(changesReady);
    // Changes found before the callback was set are told too.
    shared_->notifyAsked = true;
    shared_->wake.notify_all();
}

void CardList::SetProfile(std::optional<std::vector<SettingChange>> profile) {
    std::lock_guard<std::mutex> guard(shared_->mutex);
    shared_->profile = std::move(profile);
    shared_->profileChanged = true;
    shared_->wake.notify_all();
}

bool CardList::AddFolder(const std::string& folder) {
    const std::string place = WithoutTrailingSeparator(folder);
    std::lock_guard<std::mutex> guard(shared_->mutex);
    if (place.empty() || std::find(shared_->folders.begin(), shared_->folders.end(), place) !=
                             shared_->folders.end()) {
        return false;
    }
    shared_->folders.push_back(place);
    shared_->lookAsked = true;
    shared_->wake.notify_all();
    return true;
}

void CardList::RemoveFolder(const std::string& folder) {
    const std::string place = WithoutTrailingSeparator(folder);
    std::lock_guard<std::mutex> guard(shared_->mutex);
    auto& folders = shared_->folders;
    folders.erase(std::remove(folders.begin(), folders.end(), place), folders.end());
    shared_->lookAsked = true;
    shared_->wake.notify_all();
}

void CardList::Refresh() {
    std::lock_guard<std::mutex> guard(shared_->mutex);
    shared_->lookAsked = true;
    shared_->wake.notify_all();
}

void CardList::Recheck(CardId id) {
    std::lock_guard<std::mutex> guard(shared_->mutex);
    shared_->recheck.push_back(id);
    shared_->lookAsked = true;
    shared_->wake.notify_all();
}

void CardList::BeginWrite(CardId id) {
    std::lock_guard<std::mutex> guard(shared_->mutex);
    shared_->writing.push_back(id);
}

void CardList::EndWrite(CardId id) {
    std::lock_guard<std::mutex> guard(shared_->mutex);
    auto& writing = shared_->writing;
    writing.erase(std::remove(writing.begin(), writing.end(), id), writing.end());
    shared_->lookAsked = true;
    shared_->wake.notify_all();
}

std::vector<CardChange> CardList::TakeChanges() {
    std::lock_guard<std::mutex> guard(shared_->mutex);
    std::vector<CardChange> changes;
    changes.swap(shared_->changes);
    return changes;
}

std::vector<Card> CardList::Cards() const {
    std::lock_guard<std::mutex> guard(shared_->mutex);
    return shared_->cards;
}

} // namespace brenvola
