/*
 * Decides what becomes of each input without touching the file system: the caller passes in what
 * it found out. A name goes through choose_by_name before it is opened and the open file through
 * choose_opened, and skip_note words a skip from either. The caller must ask has_seen before
 * remember_file, which appends without looking for duplicates.
 */
#include "input_choice.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "growing_array.h"

namespace {

constexpr std::size_t FIRST_ROOM = 64;

}  // namespace

InputChoice choose_by_name(NamePlace place, NameKind kind)
{
    switch (kind) {
        case NameNotFound:
        case NameRegular:
            break;
        // Skipped even when given by name, unlike the kinds below, which depend on place.
        case NameDanglingLink:
            return SkipDanglingLink;
        case NameLinkLoop:
            return place == GivenByName ? ReadTheFile : SkipLinkLoop;
        case NameThroughFile:
            return place == GivenByName ? ReadTheFile : SkipThroughFile;
        case NameDirectory:
            return place == GivenByName ? ReadTheDirectory : SkipSubdirectory;
        case NameOther:
            return place == GivenByName ? ReadTheFile : SkipNotRegular;
    }
    return ReadTheFile;
}

InputChoice choose_opened(const OpenedFacts& facts)
{
    // The order picks the note when several facts hold: an output file that was also seen before
    // gives SkipOutput.
    if (facts.is_output) {
        return SkipOutput;
    }
    if (facts.is_index) {
        return SkipIndex;
    }
    return facts.seen_before ? SkipSeenFile : ReadTheFile;
}

const char* skip_note(InputChoice choice)
{
    switch (choice) {
        case ReadTheFile:
        case ReadTheDirectory:
            break;
        case SkipDanglingLink:
            return "skipped: a symbolic link to nothing";
        case SkipLinkLoop:
            return "skipped: a loop of symbolic links";
        case SkipThroughFile:
            return "skipped: a symbolic link through a file";
        case SkipSubdirectory:
            return "skipped: a directory in a directory is read only when named";
        case SkipNotRegular:
            return "skipped: not a regular file";
        case SkipIndex:
            return "skipped: an index of strfile";
        case SkipSeenFile:
            return "skipped: the same file as one read before";
        case SkipOutput:
            return "skipped: the output of this run";
    }
    return "";
}

// An empty name is not hidden: its first byte is the terminator.
bool is_hidden_name(const char* name) { return name[0] == '.'; }

void sort_names(char** names, std::size_t count)
{
    // strcmp compares the bytes as unsigned char.
    std::sort(names, names + count,
              [](const char* left, const char* right) { return std::strcmp(left, right) < 0; });
}

bool has_seen(const SeenFiles& seen, const FileIdentity& file)
{
    // A linear search; with count 0 the range is empty and the answer false, even while files is
    // null.
    return std::find(seen.files, seen.files + seen.count, file) != seen.files + seen.count;
}

bool remember_file(SeenFiles& seen, const FileIdentity& file)
{
    if (!grow_to_hold(seen.files, seen.room, seen.count + 1, FIRST_ROOM)) {
        return false;
    }
    // count rises only once there is room, so a failed growth leaves the list as it was.
    seen.files[seen.count++] = file;
    return true;
}

void forget_files(SeenFiles& seen)
{
    std::free(seen.files);
    // Back to the empty state, so a second call frees null, which does nothing.
    seen = SeenFiles{nullptr, 0, 0};
}
